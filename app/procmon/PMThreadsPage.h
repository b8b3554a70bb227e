#pragma once
// The Threads page of the process monitor window: the process's threads, copied from the engine's list
// under its lock each refresh while the page shows, with the thread actions and the debug-info line.
#include <memory>
#include <vector>
#include "app/procmon/PMPage.h"
#include "ui/controls/Button.h"
#include "ui/controls/Panel.h"
#include "ui/controls/StdControls.h"
#include "ui/lists/TreeList.h"

namespace vantora {

class TPMThreadsPage : public TPMPage {
public:
    explicit TPMThreadsPage(const TPMContext& AContext) : FContext(AContext) {}
    std::wstring Caption() const override;
    void Create(TPanel& ACard) override;
    void Refresh(const TProcessRecord& ARecord, bool AShown) override;
    void Shown(const TProcessRecord& ARecord) override;
    TTreeList* ShownList() override { return ThreadList.get(); }
    void ProcessEnded() override;

    // The thread copies the rows show, and the thread of the focused row.
    const std::vector<TThreadRecord>& Threads() const noexcept { return FThreads; }
    const TThreadRecord* FocusedThread() const;
    // The thread actions on the focused thread (Terminate asks first).
    void TerminateThreadClick();
    void SuspendThreadClick(bool ASuspend);
    void CopyDebugInfoClick();

    std::unique_ptr<TPanel> pActions;
    std::unique_ptr<TButton> bTerminate, bSuspend, bResume, bCopy;
    std::unique_ptr<TEdit> eDebug;
    std::unique_ptr<TTreeList> ThreadList;

private:
    void RefreshThreadList(const TProcessRecord& ARecord);
    // Takes FNewThreads when it holds the threads of the list in its order, repainting only the changed
    // rows (or sorting again when the sort column changed); false: the list needs a rebuild.
    bool UpdateChangedRows();
    void FocusChanged();

    TPMContext FContext;
    std::uint32_t FPID = 0;
    std::uint32_t FThreadCount = 0;
    bool FEnded = false;
    int FActionsEnabled = -1; // unknown until first set
    std::wstring FDebugLine;
    std::vector<TThreadRecord> FThreads;
    std::vector<TThreadRecord> FNewThreads; // the copy before last, whose buffers the next copy reuses
    std::vector<bool> FChangedRows;         // by index into FThreads, in UpdateChangedRows
};

} // namespace vantora
