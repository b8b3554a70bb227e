/*
 * Keeps a page's index, traits and filter text, and finds its card in the main window by index.
 * Refresh stores the filter before the page's own part runs.
 */
#include "app/main/MainPage.h"
#include "app/main/MainWindow.h"
#include "core/text/FilterText.h"

namespace vantora {

TMainPage::TMainPage(Twnd_kq_Main& AMain, int AIndex, TPageTraits ATraits)
    : FMain(AMain), FIndex(AIndex), FTraits(ATraits) {}

TPanel& TMainPage::Card() const {
    return FMain.pc.Card(static_cast<std::size_t>(FIndex));
}

void TMainPage::Refresh(const std::wstring& AFilterBoxText) {
    // The flag is only set here, never cleared, so a change stays flagged until the page calls
    // FilterUsed.
    if (FTraits.HasFilter && StoreFilterText(FFilter, AFilterBoxText)) FFilterChanged = true;
    Refreshed();
}

} // namespace vantora
