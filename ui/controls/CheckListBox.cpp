/*
 * A list view with check box state images serves as a check list. Items are appended, their check
 * marks are the items' state images, and OnClickCheck is raised from LVN_ITEMCHANGED whenever an
 * item's state image changes. The subclass procedure keeps the column width in step with the
 * client width on WM_SIZE, divided by the column count, and paints the background itself. The list
 * view's report mode gives one column; its list mode gives several.
 */
#include "ui/controls/CheckListBox.h"
#include <commctrl.h>
#include "ui/paint/Theme.h"

namespace vantora {

namespace {

// One column is a report without a header, which scrolls down; several are a list view's columns, which
// fill top to bottom and then scroll sideways.
constexpr DWORD kViewStyles = LVS_TYPEMASK;
// 1 gives LVS_REPORT; any other count gives LVS_LIST.
DWORD ViewStyle(int AColumns) {
    return AColumns == 1 ? LVS_REPORT : LVS_LIST;
}

} // namespace

TCheckListBox::TCheckListBox(TWinControl* AParent, const TControlArgs& AArgs)
    : TNativeControl(
          AParent,
          {WC_LISTVIEWW,
           WS_VISIBLE | WS_TABSTOP | ViewStyle(1) | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOCOLUMNHEADER,
           WS_EX_CLIENTEDGE, AArgs.Caption, AArgs.X, AArgs.Y, AArgs.Width, AArgs.Height}) {
    SetName(AArgs.Name);
    if (AArgs.Align != TAlign::alNone) SetAlign(AArgs.Align);
    if (FHandle) {
        // LVS_EX_CHECKBOXES gives every item the check box state image that Checked and SetChecked
        // read and write.
        ListView_SetExtendedListViewStyle(FHandle,
                                          LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
        LVCOLUMNW column{};
        column.mask = LVCF_WIDTH;
        ListView_InsertColumn(FHandle, 0, &column); // the report's only column
        UpdateColumnWidth();
        ApplyTheme();
    }
}

int TCheckListBox::AddItem(const std::wstring& AText, bool AChecked) {
    if (!FHandle) return -1;
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    // Inserting at Count() appends after the last item.
    item.iItem = Count();
    item.pszText = const_cast<wchar_t*>(AText.c_str());
    // LVM_INSERTITEMW returns the new index, or -1 on failure; either is passed on.
    const int index =
        static_cast<int>(SendMessageW(FHandle, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
    // Setting the check after insertion changes the state image, so OnClickCheck also runs for an
    // item that is added checked.
    if (index >= 0 && AChecked) SetChecked(index, true);
    return index;
}

void TCheckListBox::Clear() {
    if (FHandle) ListView_DeleteAllItems(FHandle);
}

int TCheckListBox::Count() const {
    return FHandle ? ListView_GetItemCount(FHandle) : 0;
}

std::wstring TCheckListBox::Item(int AIndex) const {
    if (!FHandle || AIndex < 0 || AIndex >= Count()) return {};
    // The text is read into a fixed buffer, so longer texts come back cut to 259 characters.
    wchar_t buf[260] = {};
    LVITEMW item{};
    item.iSubItem = 0;
    item.pszText = buf;
    item.cchTextMax = 260;
    SendMessageW(FHandle, LVM_GETITEMTEXTW, static_cast<WPARAM>(AIndex), reinterpret_cast<LPARAM>(&item));
    return buf;
}

bool TCheckListBox::Checked(int AIndex) const {
    return FHandle && AIndex >= 0 && AIndex < Count() && ListView_GetCheckState(FHandle, AIndex);
}

void TCheckListBox::SetChecked(int AIndex, bool AChecked) {
    if (FHandle && AIndex >= 0 && AIndex < Count()) ListView_SetCheckState(FHandle, AIndex, AChecked);
}

void TCheckListBox::SetAllChecked(bool AChecked) {
    // Each item goes through SetChecked, so OnClickCheck can be raised once per item.
    for (int i = 0, n = Count(); i < n; ++i)
        SetChecked(i, AChecked);
}

int TCheckListBox::ItemIndex() const {
    // Searches from the start (-1) for the first item with the focused state; no window or no such
    // item gives -1.
    return FHandle ? ListView_GetNextItem(FHandle, -1, LVNI_FOCUSED) : -1;
}

void TCheckListBox::SetItemIndex(int AIndex) {
    if (!FHandle || AIndex < 0 || AIndex >= Count()) return;
    // Mask and state are the same, so the item gets both focus and selection; it is then scrolled
    // fully into view.
    ListView_SetItemState(FHandle, AIndex, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
    ListView_EnsureVisible(FHandle, AIndex, FALSE);
}

int TCheckListBox::CheckedCount() const {
    int n = 0;
    for (int i = 0, c = Count(); i < c; ++i)
        n += Checked(i) ? 1 : 0;
    return n;
}

void TCheckListBox::SetColumns(int AColumns) {
    // Values below 1 are clamped to 1.
    FColumns = AColumns < 1 ? 1 : AColumns;
    if (FHandle) {
        const LONG_PTR style = GetWindowLongPtrW(FHandle, GWL_STYLE);
        // Only the view type bits are replaced; every other style bit is kept.
        SetWindowLongPtrW(FHandle, GWL_STYLE, (style & ~LONG_PTR(kViewStyles)) | ViewStyle(FColumns));
    }
    UpdateColumnWidth();
}

void TCheckListBox::UpdateColumnWidth() {
    if (!FHandle) return;
    RECT rc;
    GetClientRect(FHandle, &rc);
    // In report mode this sets the single column; in list mode it sets the width of every column.
    // For example, a 300-pixel client area with 3 columns gives 100 pixels each. A zero width,
    // before layout, leaves the width as it was.
    if (rc.right > 0) ListView_SetColumnWidth(FHandle, 0, rc.right / FColumns);
}

bool TCheckListBox::HandleNotify(NMHDR& AHeader, LRESULT&) {
    if (AHeader.code != LVN_ITEMCHANGED) return false;
    // Selection and focus changes arrive as LVN_ITEMCHANGED too; only a difference in the state
    // image bits counts as a check change, and iItem -1, meaning all items, is skipped.
    const auto& change = reinterpret_cast<NMLISTVIEW&>(AHeader);
    // The check box is the item's state image.
    if ((change.uChanged & LVIF_STATE) && ((change.uNewState ^ change.uOldState) & LVIS_STATEIMAGEMASK) &&
        change.iItem >= 0 && OnClickCheck)
        OnClickCheck(change.iItem);
    // Returns false so the notification still gets its default handling.
    return false;
}

void TCheckListBox::ApplyTheme() {
    TNativeControl::ApplyTheme();
    if (!FHandle) return;
    const auto& p = TTheme::Instance().Palette();
    ListView_SetBkColor(FHandle, p.Window);
    ListView_SetTextBkColor(FHandle, p.Window);
    ListView_SetTextColor(FHandle, p.WindowText);
    InvalidateRect(FHandle, nullptr, TRUE);
}

LRESULT TCheckListBox::SubclassProc(UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
    if (AMsg == WM_ERASEBKGND) {
        // The whole client area in the list's colour: the strip below the last full row is not always
        // painted by the list itself.
        RECT rc;
        GetClientRect(FHandle, &rc);
        FillRect(reinterpret_cast<HDC>(AWParam), &rc, TTheme::Instance().Brush(ListView_GetBkColor(FHandle)));
        // Returning 1 tells the system that the background has been erased.
        return 1;
    }
    const LRESULT r = TNativeControl::SubclassProc(AMsg, AWParam, ALParam);
    // Runs after the default procedure has handled WM_SIZE, so the client width read in
    // UpdateColumnWidth is the new one.
    if (AMsg == WM_SIZE) UpdateColumnWidth();
    return r;
}

} // namespace vantora
