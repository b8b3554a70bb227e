#pragma once
// The opened/locked files window: every file some process holds open, one row per named file handle, found
// by a scan of the whole system on a background task. The rows are filtered by name without a new scan,
// sorted by any column, copied by a double click, and a row's handle can be closed inside its owner after a
// warning (and only once the handle is found still to be that file). OK hides the window and keeps its
// list; closing it from the title bar destroys it. There is at most one.
#include <memory>
#include <vector>
#include "core/handles/HandleRecord.h"
#include "ui/commands/Action.h"
#include "ui/commands/Menu.h"
#include "ui/controls/Button.h"
#include "ui/controls/Panel.h"
#include "ui/controls/StdControls.h"
#include "ui/controls/TabBar.h"
#include "ui/layout/LMForm.h"
#include "ui/lists/ListBehaviours.h"
#include "ui/lists/TreeList.h"
#include "ui/tasks/Timer.h"

namespace vantora {

class TTask;
class TUISynchronizer;

class Twnd_kq_OLF : public TLMForm {
public:
    // ADebug names the scan's thread "TTask.FileHandles".
    explicit Twnd_kq_OLF(TForm* AOwner, bool ADebug = false);
    ~Twnd_kq_OLF() override;

    // Starts a new scan (the list empties until it is done).
    void cmRefresh();
    bool Scanning() const noexcept { return FScanning; }
    // The scan's records and the records the rows show, in row order as they were added.
    const std::vector<THandleRecord>& List() const noexcept { return FList; }
    const std::vector<std::uint32_t>& Rows() const noexcept { return FRows; }
    // The record of a tree node.
    const THandleRecord* RecordOf(int ANode) const;
    // Closes the handle of the focused row after the warning (mmCloseHandle, Delete).
    void mmCloseHandleClick();

    // Panels dock their controls edge to edge: the blank panels keep the filter box and the buttons at their
    // own height, with a margin.
    TPanel pTop, sFilterTop, sFilterBottom, pFilterRow;
    TButton obClearFilter;
    TEdit eFilter;
    TPanel ButtonPanel, sButtonsTop, sButtonsBottom, pButtonRow, sButtonsLeft, sButtonsRight;
    TButton bRefresh;
    TButton bOK;
    TTabBar tb;
    TTreeList Tree;
    TPopupMenu PopupMenu;
    TMenuItem* mmCloseHandle = nullptr;
    TTimer FilterTimer;
    TListBehaviours FListBehaviours;

protected:
    void DoShow() override;
    void DoDestroy() override;

private:
    // The nodes of FRows and the item count; Fill filters the list into FRows first.
    void ShowRows();
    void Fill();
    void eFilterInvokeSearch();
    void obClearFilterClick();
    void TreeDblClick(int ANode);
    void PopupMenuPopup();
    void StopScan();

    bool FDebug;
    bool FHide = false;
    bool FScanning = false;
    std::wstring FFilter;
    std::vector<THandleRecord> FList;
    std::vector<std::uint32_t> FRows; // the node values: indexes into FList
    std::shared_ptr<TUISynchronizer> FSync;
    std::shared_ptr<TTask> FScan;
};

// Shows the window (creating it, owned by AOwner, when none is open) and returns it.
Twnd_kq_OLF* ShowOpenedFilesWindow(TForm* AOwner, bool ADebug = false);

} // namespace vantora
