#pragma once
// The Windows Updates window: the available updates and the update history of the shared scan component,
// "Refresh" (a scan of its own, never a second one while a scan runs) and "Run system update".
#include <memory>
#include <string>
#include <vector>
#include "core/updates/MUS.h"
#include "ui/commands/Menu.h"
#include "ui/controls/Button.h"
#include "ui/controls/CardPanel.h"
#include "ui/controls/OmniBar.h"
#include "ui/controls/Panel.h"
#include "ui/layout/LMForm.h"
#include "ui/lists/TreeList.h"
#include "ui/paint/ImageList.h"

namespace vantora {

class TTask;
class TUISynchronizer;

class Twnd_kq_MU : public TLMForm {
public:
    Twnd_kq_MU(TForm* AOwner, TQalix_MUS& AMUS);
    ~Twnd_kq_MU() override;

    // Scans again (nothing while a scan runs); the lists fill once it has finished.
    void Refresh();
    bool Refreshing() const noexcept { return FTask != nullptr; }
    void SelectPage(int APage);
    // What "Run system update" opens (a test records it instead of opening the settings).
    std::function<void(const std::wstring& ATarget)> OnRunSystemUpdate;

    TPanel pTabs;
    TOmniBar obAU, obUH;
    TCardPanel pc;
    TTreeList vtAU, vtUH;
    TPanel pBottom;
    TButton bRunUpdate, bRefresh, bOK;
    TPopupMenu pmHeader;

protected:
    void DoDestroy() override;

private:
    void CreateLists();
    void Fill();
    void RunSystemUpdate();

    TQalix_MUS& FMUS;
    TImageList FImages;
    std::vector<TUpdateEntryRecord> FAvailable;
    std::vector<TUpdateHistoryRecord> FHistory;
    std::shared_ptr<TUISynchronizer> FSync;
    std::shared_ptr<TTask> FTask;
};

// The images of both lists' first column: severities 0 to 3, results 4 to 9.
TImageList MakeUpdateImages();

// Runs AWork on the updates' task pool ("TTask.MUS") and ADone on the UI thread through ASync.
std::shared_ptr<TTask> RunUpdateTask(std::shared_ptr<TUISynchronizer> ASync, std::function<void()> AWork,
                                     std::function<void()> ADone);

} // namespace vantora
