#pragma once
// A stack of cards of which one is shown at a time (the pages of a window). The active card is a kept
// property of layouts ("ActiveCard"); OnCardChange follows each change.
#include <memory>
#include <vector>
#include "ui/controls/Panel.h"

namespace vantora {

class TCardPanel : public TWindow {
public:
    TCardPanel(TWinControl* AParent, const TControlArgs& AArgs);

    // Appends a card (a client-aligned panel) and returns it; the first card becomes active.
    TPanel& AddCard(const std::wstring& AName = {}, const std::wstring& ACaption = {});
    size_t CardCount() const noexcept { return FCards.size(); }
    TPanel& Card(size_t AIndex) { return *FCards[AIndex]; }

    // -1 while there is no card.
    int ActiveCard() const noexcept { return FActive; }
    // Shows card AIndex and hides the others; out-of-range indexes are ignored.
    void SetActiveCard(int AIndex);
    std::function<void(int AOld, int ANew)> OnCardChange;
    // Adds "ActiveCard".
    void DeclareProperties(TPropertyList& AList) override;

private:
    std::vector<std::unique_ptr<TPanel>> FCards;
    int FActive = -1;
};

} // namespace vantora
