/*
 * Base tool window with one list. RefreshList empties the list, shows the refreshing text, hides
 * Refresh and calls the derived StartCollection. Collect's completion runs the derived fill and
 * then Filled, which restores these controls.
 */
#include "app/journals/ToolListWindow.h"
#include "app/main/MainPage.h"
#include "ui/window/Application.h"

namespace vantora {

TToolListWindow::TToolListWindow(const TFormArgs& AArgs, TForm* ACentreOn)
    : TLMForm(AArgs), Tree(this, {.Align = TAlign::alClient, .Name = L"Tree"}),
      pBottom(this, {.Height = 64, .Align = TAlign::alBottom, .Name = L"pBottom"}),
      tb(&pBottom, {.Caption = L"0 item(s)", .Height = 24, .Align = TAlign::alTop, .Name = L"tb"}),
      bRefresh(&pBottom,
               {.Caption = L"Refresh", .X = 8, .Y = 32, .Width = 90, .Height = 25, .Name = L"bRefresh"}),
      bOK(&pBottom, {.Caption = L"OK", .X = 104, .Y = 32, .Width = 90, .Height = 25, .Name = L"bOK"}),
      FBehaviours(*this), FSync(std::make_shared<TUISynchronizer>()) {
    tb.TabPosition = TTabPosition::tpBottom;
    bRefresh.OnClick = [this] { RefreshList(); };
    bOK.OnClick = [this] { Hide(); };
    if (ACentreOn) CenterTo(ACentreOn);
}

TToolListWindow::~TToolListWindow() = default;

void TToolListWindow::DoDestroy() {
    // A collection still running delivers to nothing once the window goes.
    FPool.reset();
    TLMForm::DoDestroy();
}

void TToolListWindow::RefreshList() {
    // Ignored while a collection is running or after DoDestroy has released the pool.
    if (FLoading || !FPool) return;
    FLoading = true;
    // An empty begin/end pair clears every node.
    Tree.BeginRebuild();
    Tree.EndRebuild();
    Tree.SetEmptyText(kRefreshingText);
    bRefresh.SetVisible(false);
    StartCollection();
}

void TToolListWindow::SetItemCount(std::size_t ACount) {
    tb.SetCaption(std::to_wstring(ACount) + L" item(s)");
}

void TToolListWindow::Filled() {
    FLoading = false;
    Tree.SetEmptyText(L"");
    bRefresh.SetVisible(true);
}

} // namespace vantora
