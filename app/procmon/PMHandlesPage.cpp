/*
 * Shows the watched process's handles as a sortable, name-filtered flat list, and lets the user
 * close one from the row menu or the Delete key. Each refresh copies the engine's handle list into
 * FHandles under the engine lock. Rebuild then makes one node per record, each holding the
 * record's index, and hides handles in FClosed and those the filter rejects. Close is enabled only
 * for a focused row in a process other than this one, whose record has a handle and which is still
 * running. A successful close adds the value to FClosed, so the row disappears at once.
 */
#include "app/procmon/PMHandlesPage.h"
#include "core/procmon/PMPageTexts.h"
#include "core/settings/ShortCut.h"
#include "core/text/FilterText.h"
#include "platform/base/Clipboard.h"
#include "platform/base/ErrorText.h"
#include "platform/handles/FileHandleScan.h"
#include "platform/text/UserLocale.h"
#include "ui/window/Form.h"
#include "ui/window/MessageBoxes.h"

namespace vantora {

namespace {

constexpr wchar_t kCloseQuestion[] =
    L"Do you want to close selected handle?\r\n\r\nClosing handles may cause system instability and data "
    L"corruption.\r\nAre you sure you want to continue?";
constexpr wchar_t kCannotClose[] = L"This handle cannot be closed.\r\n";
// Appended to kCannotClose when the check finds that the value now names another object.
constexpr wchar_t kOutOfDate[] =
    L"The list is out of date: the handle no longer refers to this object. Refresh the list.";

} // namespace

void TPMHandlesPage::Create(TPanel& ACard) {
    HandleList.emplace(&ACard, TControlArgs{.Align = TAlign::alClient, .Name = L"HandleList"});
    TTreeList& list = *HandleList;
    MakeFlatList(list);
    list.AddColumn(L"Type", 110);
    list.AddColumn(L"Name", 380);
    list.AddColumn(L"Handle", 80, TTextAlign::taRightJustify);
    list.AddColumn(L"File Position", 100, TTextAlign::taRightJustify);
    list.SetEmptyText(L"Refreshing...please wait");
    list.SetSort(phcType, 0);
    list.OnGetText = [this](int ANode, int AColumn) -> std::wstring {
        const THandleRecord* h = FHandles.RecordOf(*HandleList, ANode);
        return h ? HandleCellText(*h, AColumn, UserLocale()) : std::wstring();
    };
    list.OnCompare = [this](int A, int B, int AColumn) {
        const THandleRecord *a = FHandles.RecordOf(*HandleList, A), *b = FHandles.RecordOf(*HandleList, B);
        return a && b ? CompareHandles(*a, *b, AColumn) : 0;
    };
    // The focused handle is found again by its value.
    list.OnGetKey = [this](std::uint32_t AValue) -> std::uint64_t {
        // AValue is the index a node holds; an index out of range yields key 0.
        return AValue < FHandles.Items.size() ? std::uint64_t(FHandles.Items[AValue].Handle) : 0;
    };
    list.OnDblClick = [this](int ANode) {
        if (const THandleRecord* h = FHandles.RecordOf(*HandleList, ANode))
            CopyTextToClipboard(FContext.Window ? FContext.Window->Handle() : nullptr, h->Name);
    };
    mmClose = &PopupMenu.Add(L"Close", [this] { mmCloseClick(); });
    mmClose->SetShortCut(TextToShortCut(L"Del"));
    PopupMenu.OnPopup = [this] { PopupMenuPopup(); };
    list.PopupMenu = &PopupMenu;
    // Delete first runs the same enable check as the menu, so the key never closes a handle the
    // menu item would refuse.
    list.OnDeleteKey = [this] {
        PopupMenuPopup();
        if (mmClose->Enabled()) mmCloseClick();
    };
}

const THandleRecord* TPMHandlesPage::FocusedHandle() const {
    return HandleList ? FHandles.RecordOf(*HandleList, HandleList->FocusedNode()) : nullptr;
}

void TPMHandlesPage::PopupMenuPopup() {
    mmClose->SetEnabled(FocusedHandle() && FPID != GetCurrentProcessId() && FReachable && !FEnded);
}

void TPMHandlesPage::mmCloseClick() {
    const THandleRecord* h = FocusedHandle();
    // The menu's conditions, except reachability, are checked again when the click arrives.
    if (!h || FPID == GetCurrentProcessId() || FEnded) return;
    if (!ConfirmBox(kCloseQuestion)) return;
    // The row's record carries the owner's id and the full handle value; the close opens the owner by its
    // id and decodes the handle again first, so a value reused for another object is never closed.
    THandleRecord row = *h;
    // The copy is stamped with the page's PID, whatever the copied record held.
    row.PID = FPID;
    switch (CloseRemoteHandleChecked(row)) {
    case chrClosed:
        FClosed.insert(row.Handle);
        // Rebuild hides the closed value at once, without waiting for the engine's next pass.
        Rebuild();
        break;
    case chrOutdated:
        ErrorBox(std::wstring(kCannotClose) + kOutOfDate);
        break;
    case chrFailed:
        ErrorBox(std::wstring(kCannotClose) + ErrorText(GetLastError()));
        break;
    }
}

// Hidden pages skip the copy; Shown fills the list when the tab opens and the list is still empty.
void TPMHandlesPage::Refresh(const TProcessRecord& ARecord, bool AShown) {
    if (AShown) RefreshHandleList(ARecord);
}

void TPMHandlesPage::Shown(const TProcessRecord& ARecord) {
    if (HandleList && HandleList->Nodes().Count() == 0) RefreshHandleList(ARecord);
}

void TPMHandlesPage::FilterChanged(const std::wstring& AText) {
    // Rebuilds only when StoreFilterText returns true.
    if (StoreFilterText(FFilter, AText) && HandleList) Rebuild();
}

void TPMHandlesPage::RefreshHandleList(const TProcessRecord& ARecord) {
    if (!HandleList) return;
    std::optional<THandleList> handles = CopyEngineList(FContext.ProcMon, ARecord.HandleList);
    // A record without a handle list leaves the list and its "Refreshing" text unchanged.
    if (!handles) return;
    TPMHourglass hourglass;
    FPID = ARecord.PID;
    // A record whose Handle is 0 leaves Close disabled.
    FReachable = ARecord.Handle != 0;
    // A closed handle stays hidden while the engine still lists it; once it is gone its value may be
    // reused by a new handle, which shows.
    std::set<NativeUInt> stillListed;
    // Example: FClosed is {0x40, 0x44} and the engine now lists only 0x44. FClosed becomes {0x44},
    // so a new handle with value 0x40 shows.
    for (const THandleRecord& h : *handles)
        if (FClosed.count(h.Handle)) stillListed.insert(h.Handle);
    FClosed = std::move(stillListed);
    FHandles.Items = std::move(*handles);
    Rebuild();
    // Set after the first fill, so from then on an empty list reads as not retrievable rather than
    // still loading.
    HandleList->SetEmptyText(L"Handles cannot be retrieved for this process");
}

void TPMHandlesPage::Rebuild() {
    // Show takes Items by value and stores it back, so the records survive the rebuild; the filter
    // hides nodes, never records.
    FHandles.Show(*HandleList, std::move(FHandles.Items), [this](const THandleRecord& AHandle) {
        return !FClosed.count(AHandle.Handle) && MatchesFilter(FFilter, AHandle.Name);
    });
}

} // namespace vantora
