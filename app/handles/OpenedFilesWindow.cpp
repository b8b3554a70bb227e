/*
 * Runs the opened/locked files window. cmRefresh empties the list and starts a scan of file
 * handles on a shared one-thread pool. The completion stores the records in FList, and Fill
 * filters them into FRows, whose values become the tree's node values. The filter box refilters
 * FList without scanning once typing pauses, and closing a handle removes its record from both
 * vectors. GWindow points at the single window while it lives and is cleared when that window is
 * destroyed.
 */
#include "app/handles/OpenedFilesWindow.h"
#include <commctrl.h>
#include "core/handles/OpenedFiles.h"
#include "core/text/FilterText.h"
#include "core/text/Trim.h"
#include "platform/base/Clipboard.h"
#include "platform/base/ErrorText.h"
#include "platform/handles/FileHandleScan.h"
#include "ui/window/ClientSize.h"
#include "ui/window/MessageBoxes.h"
#include "ui/tasks/TaskPool.h"
#include "ui/tasks/UISynchronizer.h"

namespace vantora {

namespace {

constexpr wchar_t kRefreshing[] = L"Refreshing...please wait";
constexpr wchar_t kCloseQuestion[] =
    L"Do you want to close selected handle?\r\n\r\nClosing handles may cause system instability and data "
    L"corruption.\r\nAre you sure you want to continue?";
constexpr wchar_t kCannotClose[] = L"This handle cannot be closed.\r\n";
constexpr wchar_t kOutOfDate[] =
    L"The list is out of date: the handle no longer refers to this file. Refresh the list.";

// The one open window, created by ShowOpenedFilesWindow and cleared by the destructor or
// DoDestroy.
Twnd_kq_OLF* GWindow = nullptr;

// The scans. Never destroyed: a scan still running when the program ends must not hold up its exit, and a
// window that closes does not wait for its scan either.
TTaskPool& ScanTasks(bool ADebug) {
    static TTaskPool* pool = new TTaskPool(1);
    // Thread naming is applied on every call made with ADebug, not only when the pool is created.
    if (ADebug) pool->SetThreadNamer(TTaskPool::NameCurrentThread);
    return *pool;
}

} // namespace

Twnd_kq_OLF::Twnd_kq_OLF(TForm* AOwner, bool ADebug)
    : TLMForm({.ShortName = L"OLFWindow",
               .Caption = L"Opened/locked files",
               .Width = 727,
               .Height = 511,
               .Kind = TFormKind::fkTool,
               .ClassName = L"Twnd_kq_OLF"}),
      pTop(this, {.Height = 31, .Align = TAlign::alTop, .Name = L"pTop"}),
      sFilterTop(&pTop, {.Height = 4, .Align = TAlign::alTop, .Name = L"sFilterTop"}),
      sFilterBottom(&pTop, {.Height = 4, .Align = TAlign::alBottom, .Name = L"sFilterBottom"}),
      pFilterRow(&pTop, {.Align = TAlign::alClient, .Name = L"pFilterRow"}),
      obClearFilter(&pFilterRow,
                    {.Caption = L"X", .Width = 23, .Align = TAlign::alRight, .Name = L"obClearFilter"}),
      eFilter(&pFilterRow, {.Align = TAlign::alClient, .Name = L"eFilter"}),
      ButtonPanel(this, {.Height = 41, .Align = TAlign::alBottom, .Name = L"ButtonPanel"}),
      sButtonsTop(&ButtonPanel, {.Height = 8, .Align = TAlign::alTop, .Name = L"sButtonsTop"}),
      sButtonsBottom(&ButtonPanel, {.Height = 8, .Align = TAlign::alBottom, .Name = L"sButtonsBottom"}),
      pButtonRow(&ButtonPanel, {.Align = TAlign::alClient, .Name = L"pButtonRow"}),
      sButtonsLeft(&pButtonRow, {.Width = 8, .Align = TAlign::alLeft, .Name = L"sButtonsLeft"}),
      sButtonsRight(&pButtonRow, {.Width = 8, .Align = TAlign::alRight, .Name = L"sButtonsRight"}),
      bRefresh(&pButtonRow,
               {.Caption = L"Refresh", .Width = 80, .Align = TAlign::alLeft, .Name = L"bRefresh"}),
      bOK(&pButtonRow, {.Caption = L"OK", .Width = 80, .Align = TAlign::alRight, .Name = L"bOK"}),
      tb(this, {.Caption = L"0 item(s)", .Height = 24, .Align = TAlign::alBottom, .Name = L"tb"}),
      Tree(this, {.Align = TAlign::alClient, .Name = L"Tree"}), FilterTimer(500, true),
      FListBehaviours(*this), FDebug(ADebug), FSync(std::make_shared<TUISynchronizer>()) {
    SetClientSize(*this, 711, 472);
    CloseAction = TCloseAction::caFree;

    eFilter.SetHint(L"Name filter");
    // EM_SETCUEBANNER shows grey hint text while the box is empty; TRUE keeps it shown while the
    // box has focus.
    SendMessageW(eFilter.Handle(), EM_SETCUEBANNER, TRUE, reinterpret_cast<LPARAM>(L"Name filter"));
    obClearFilter.SetHint(L"Clear filter");
    // Each keystroke restarts FilterTimer, so the list is refiltered once, after a full interval
    // with no typing, rather than on every character.
    eFilter.OnChange = [this] { FilterTimer.Restart(); };
    FilterTimer.OnTimer = [this] { eFilterInvokeSearch(); };
    obClearFilter.OnClick = [this] { obClearFilterClick(); };

    Tree.AddColumn(L"PID", 60, TTextAlign::taRightJustify);
    Tree.AddColumn(L"Process Name", 200);
    Tree.AddColumn(L"Handle", 75, TTextAlign::taRightJustify);
    Tree.AddColumn(L"Filename", 300);
    Tree.ShowTreeLines = false;
    Tree.ShowButtons = false;
    Tree.SetSort(ofcPID, 0);
    Tree.OnGetText = [this](int ANode, int AColumn) -> std::wstring {
        const THandleRecord* r = RecordOf(ANode);
        return r ? OpenedFileCellText(*r, AColumn) : std::wstring();
    };
    // A row is found again after a rebuild by its owner and handle value.
    Tree.OnGetKey = [this](std::uint32_t AValue) -> std::uint64_t {
        if (AValue >= FList.size()) return 0;
        // The PID is shifted to bit 40 so that handle values below 2^40 cannot collide with it:
        // PID 4 and handle 0x1A0 give 0x400000001A0.
        return (std::uint64_t(FList[AValue].PID) << 40) ^ FList[AValue].Handle;
    };
    Tree.OnDblClick = [this](int ANode) { TreeDblClick(ANode); };
    mmCloseHandle = &PopupMenu.Add(L"Close", [this] { mmCloseHandleClick(); });
    mmCloseHandle->SetShortCut(TextToShortCut(L"Del"));
    PopupMenu.OnPopup = [this] { PopupMenuPopup(); };
    Tree.PopupMenu = &PopupMenu;
    FListBehaviours.Attach(Tree, {.OnDelete =
                                      [this] {
                                          // Delete recomputes the Close item's enabled state
                                          // first, so it obeys the same rule as the menu.
                                          PopupMenuPopup();
                                          if (mmCloseHandle->Enabled()) mmCloseHandleClick();
                                      },
                                  .ExportName = L"OpenedFiles"});

    bRefresh.OnClick = [this] { cmRefresh(); };
    bOK.OnClick = [this] {
        // FHide makes OnClose hide the window and keep its list. DoShow clears it again, so a
        // later title-bar close frees the window.
        FHide = true;
        Close();
    };
    CancelButton = &bOK;
    OnClose = [this](TCloseAction& AAction) {
        AAction = FHide ? TCloseAction::caHide : TCloseAction::caFree;
    };
    tb.TabPosition = TTabPosition::tpBottom;
    SetLayoutControl(true);

    CenterTo(AOwner);
    cmRefresh();
}

Twnd_kq_OLF::~Twnd_kq_OLF() {
    // The scan is cancelled and the synchronizer shut down before the window goes, since the
    // completion captures this.
    StopScan();
    Destroy();
    if (GWindow == this) GWindow = nullptr;
}

void Twnd_kq_OLF::DoShow() {
    FHide = false;
    TLMForm::DoShow();
}

void Twnd_kq_OLF::DoDestroy() {
    StopScan();
    if (GWindow == this) GWindow = nullptr;
    TLMForm::DoDestroy();
}

void Twnd_kq_OLF::StopScan() {
    // A scan still running finishes on its own; its list is dropped.
    if (FScan) FScan->Cancel();
    // Shutting the synchronizer down after the cancel keeps the completion, which writes FList and
    // calls Fill, from reaching this window.
    FSync->Shutdown();
}

// Returns nullptr for no node and for values past FList, such as nodes left over after FList
// changed.
const THandleRecord* Twnd_kq_OLF::RecordOf(int ANode) const {
    if (ANode == kNoNode) return nullptr;
    const std::uint32_t index = Tree.Nodes().Value(ANode);
    return index < FList.size() ? &FList[index] : nullptr;
}

void Twnd_kq_OLF::cmRefresh() {
    if (FScanning) return;
    FScanning = true;
    // FList and the nodes are emptied together, so no node keeps an index into a new list. The
    // filter controls stay disabled until Fill.
    FList.clear();
    FRows.clear();
    Tree.BeginRebuild();
    Tree.EndRebuild();
    Tree.SetEmptyText(kRefreshing);
    bRefresh.SetVisible(false);
    eFilter.SetEnabled(false);
    obClearFilter.SetEnabled(false);
    // The worker captures nothing from the window and builds its own decoder, so it can keep
    // running after the window is gone.
    auto work = [](std::stop_token AStop) {
        std::vector<THandleRecord> list;
        try {
            THandleDecoder decoder;
            ScanFileHandles(list, decoder, AStop);
        } catch (...) {
            // What was found before the error is shown.
        }
        return list;
    };
    // FScan keeps the task so that StopScan can cancel it.
    FScan = ScanTasks(FDebug).Run(L"FileHandles", FSync, std::move(work),
                                  [this](std::vector<THandleRecord> AList) {
                                      FList = std::move(AList);
                                      FScanning = false;
                                      Fill();
                                  });
}

void Twnd_kq_OLF::ShowRows() {
    Tree.BeginRebuild();
    // Every row is a top-level node whose value is its FList index.
    for (const std::uint32_t index : FRows)
        Tree.AddNode(kNoNode, index);
    Tree.EndRebuild();
    tb.SetCaption(std::to_wstring(FRows.size()) + L" item(s)");
}

void Twnd_kq_OLF::Fill() {
    // Filtering always starts from the full FList, so a wider filter brings rows back.
    FRows = FilterOpenedFiles(FList, FFilter);
    ShowRows();
    Tree.SetEmptyText(L"");
    bRefresh.SetVisible(true);
    eFilter.SetEnabled(true);
    obClearFilter.SetEnabled(true);
}

void Twnd_kq_OLF::eFilterInvokeSearch() {
    // Stops the timer so that one pause gives one search, also when the clear button calls this
    // right after SetText.
    FilterTimer.SetEnabled(false);
    FFilter = Trim(eFilter.Text());
    // While a scan runs, only the text is kept; the scan's completion applies it through Fill.
    if (!FScanning) Fill();
}

void Twnd_kq_OLF::obClearFilterClick() {
    eFilter.SetText(L"");
    // Focus moves only when the box can take it, which it cannot during a scan.
    if (IsWindowEnabled(eFilter.Handle()) && IsWindowVisible(eFilter.Handle())) eFilter.SetFocus();
    eFilterInvokeSearch();
}

void Twnd_kq_OLF::TreeDblClick(int ANode) {
    if (const THandleRecord* r = RecordOf(ANode)) CopyTextToClipboard(FHandle, r->Name);
}

void Twnd_kq_OLF::PopupMenuPopup() {
    const THandleRecord* r = RecordOf(Tree.FocusedNode());
    // Handles of this process cannot be closed from here.
    mmCloseHandle->SetEnabled(r && r->PID != GetCurrentProcessId());
}

void Twnd_kq_OLF::mmCloseHandleClick() {
    const int node = Tree.FocusedNode();
    const THandleRecord* r = RecordOf(node);
    if (!r || r->PID == GetCurrentProcessId()) return;
    if (!ConfirmBox(kCloseQuestion)) return;
    // The node value indexes FList directly; RecordOf above already showed it is in range.
    const std::uint32_t index = Tree.Nodes().Value(node);
    // The handle is closed only if it still names the recorded file; chrOutdated means it no
    // longer does.
    switch (CloseRemoteHandleChecked(FList[index])) {
    case chrClosed:
        // The record leaves both FList and FRows, and ShowRows below rebuilds without it. The
        // warning cases return with the list unchanged.
        RemoveOpenedFile(FList, FRows, index);
        break;
    case chrOutdated:
        WarningBox(std::wstring(kCannotClose) + kOutOfDate);
        return;
    case chrFailed:
        // GetLastError is read while the argument is built, before WarningBox runs.
        WarningBox(std::wstring(kCannotClose) + ErrorText(GetLastError()));
        return;
    }
    ShowRows();
}

Twnd_kq_OLF* ShowOpenedFilesWindow(TForm* AOwner, bool ADebug) {
    // AOwner and ADebug matter only when a window is created; an existing window, hidden or not,
    // is just shown again.
    if (!GWindow) GWindow = new Twnd_kq_OLF(AOwner, ADebug);
    GWindow->Show();
    return GWindow;
}

} // namespace vantora
