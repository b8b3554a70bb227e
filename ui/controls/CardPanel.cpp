/*
 * Cards are panels owned by the card panel in the order they were added. AddCard hides each new
 * card and activates the first. SetActiveCard shows the chosen card, hides the previous one and
 * realigns so that the shown card fills the client area.
 */
#include "ui/controls/CardPanel.h"

namespace vantora {

TCardPanel::TCardPanel(TWinControl* AParent, const TControlArgs& AArgs) : TWindow(AParent) {
    CreateChild(L"CardPanel", AArgs, WS_VISIBLE | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT);
}

TPanel& TCardPanel::AddCard(const std::wstring& AName, const std::wstring& ACaption) {
    auto& card = *FCards.emplace_back(
        std::make_unique<TPanel>(this, TControlArgs{.Caption = ACaption, .Name = AName}));
    card.SetVisible(false);
    card.SetAlign(TAlign::alClient);
    // Only the first card triggers activation; later cards stay hidden until they are chosen.
    if (FActive < 0) SetActiveCard(0);
    return card;
}

void TCardPanel::SetActiveCard(int AIndex) {
    if (AIndex < 0 || AIndex >= static_cast<int>(FCards.size()) || AIndex == FActive) return;
    const int old = FActive;
    FActive = AIndex;
    // The new card is shown before the old one is hidden. OnCardChange receives -1 as AOld when no
    // card was active before.
    FCards[static_cast<size_t>(AIndex)]->SetVisible(true);
    if (old >= 0) FCards[static_cast<size_t>(old)]->SetVisible(false);
    Realign();
    if (OnCardChange) OnCardChange(old, AIndex);
}

void TCardPanel::DeclareProperties(TPropertyList& AList) {
    TWindow::DeclareProperties(AList);
    AList.Integer(
        L"ActiveCard", [this] { return FActive; },
        [this](std::int64_t v) { SetActiveCard(static_cast<int>(v)); });
}

} // namespace vantora
