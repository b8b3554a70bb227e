/*
 * Implements the window explorer of one process. The constructor builds the controls, wires the
 * filter timer, the tree's callbacks and the actions, and adds the form to a static list that
 * FindWindowExplorer searches. RefreshWindows refills FWL and rebuilds WinTree so that each node's
 * value is an index into FWL, then applies the stored filter and restores the focus. Every focus
 * change rebuilds the property tree and the action captions from the focused entry. Nodes must be
 * cleared before FWL is refilled, since WindowOf reads FWL through the node values.
 */
#include "app/windowtools/WinExpWindow.h"
#include <windows.h>
#include <commctrl.h>
#include <algorithm>
#include <cstdio>
#include "app/main/ProcessWindows.h"
#include "app/windowtools/WindowTools.h"
#include "app/windowtools/WindowActions.h"
#include "core/text/FilterText.h"
#include "core/windows/WindowHierarchy.h"
#include "core/windows/WindowTexts.h"
#include "engine/ProcessDetails.h"
#include "ui/window/ClientSize.h"
#include "ui/window/MessageBoxes.h"
#include "ui/window/Screen.h"

namespace vantora {

namespace {

// Holds the living explorers. Each one adds itself in its constructor and removes itself in both
// DoDestroy and the destructor; a second std::erase finds nothing and does nothing.
std::vector<Twnd_kq_PW*>& OpenWindowExplorers() {
    static std::vector<Twnd_kq_PW*> open;
    return open;
}

// Column indices in the order the columns are added below. OnGetText and OnGetCellStyle switch on
// them.
enum TWinTreeColumn { wcHandle, wcThread, wcClassname, wcText };

// Section ids of the property tree, kept above every TWinExpRow value (the last, wrHierarchy, is
// 20). The Styles and Hierarchy sections use their row ids as section ids.
constexpr int kGeneral = 100, kDimensions = 101;
constexpr COLORREF kHiddenGrey = RGB(0x80, 0x80, 0x80);

} // namespace

// Builds and wires the form but lists no windows. The caller shows it and then calls
// RefreshWindows, as ShowWindowExplorer does.
Twnd_kq_PW::Twnd_kq_PW(TForm*, const TProcessRecord& ARecord)
    : TLMForm({.ShortName = L"WinExpWindow",
               .Caption = L"Window Explorer",
               .Width = 1024,
               .Height = 830,
               .Kind = TFormKind::fkTool,
               .ClassName = L"Twnd_kq_PW"}),
      pHeader(this, {.Height = 48, .Align = TAlign::alTop, .Name = L"pHeader"}),
      ProcIcon(&pHeader, {.Width = 48, .Align = TAlign::alLeft, .Name = L"ProcIcon"}),
      lProcDesc(&pHeader, {.X = 52, .Y = 6, .Width = 400, .Height = 17, .Name = L"lProcDesc"}),
      lProcCompany(&pHeader, {.X = 52, .Y = 26, .Width = 400, .Height = 17, .Name = L"lProcCompany"}),
      pFilter(&pHeader, {.Width = 560, .Align = TAlign::alRight, .Name = L"pFilter"}),
      eFilter(&pFilter, {.X = 0, .Y = 12, .Width = 180, .Height = 23, .Name = L"eFilter"}),
      obClearFilter(
          &pFilter,
          {.Caption = L"X", .X = 182, .Y = 12, .Width = 23, .Height = 23, .Name = L"obClearFilter"}),
      cbFilter(&pFilter, {.X = 210, .Y = 12, .Width = 100, .Height = 200, .Name = L"cbFilter"}),
      lWinSwitch(&pFilter, {.X = 320, .Y = 16, .Width = 110, .Height = 17, .Name = L"lWinSwitch"}),
      WinSwitch(&pFilter, {.X = 434, .Y = 14, .Width = 120, .Height = 20, .Name = L"WinSwitch"}),
      pButtons(this, {.Height = 41, .Align = TAlign::alBottom, .Name = L"pButtons"}),
      bOK(&pButtons, {.Caption = L"OK", .Width = 80, .Align = TAlign::alRight, .Name = L"bOK"}),
      bRefresh(&pButtons,
               {.Caption = L"Refresh", .Width = 80, .Align = TAlign::alRight, .Name = L"bRefresh"}),
      Tree(this, {.Width = 343, .Align = TAlign::alLeft, .Name = L"Tree"}),
      Splitter(this, {.Width = 4, .Align = TAlign::alLeft, .Name = L"Splitter"}),
      WinTree(this, {.Align = TAlign::alClient, .Name = L"WinTree"}), FilterTimer(500, true),
      FLargeImages(TImageList::SystemList(true)), FRecord(ARecord),
      FSync(std::make_shared<TUISynchronizer>()) {
    // Closing frees the form, which is why every destroy path must take it out of
    // OpenWindowExplorers.
    CloseAction = TCloseAction::caFree;
    OpenWindowExplorers().push_back(this);
    // For example, PID 1234 named "app.exe" gives "Window Explorer [1234:app.exe]". RefreshWindows
    // later appends the window count to this title.
    FTitle = L"Window Explorer [" + std::to_wstring(FRecord.PID) + L":" + FRecord.Name + L"]";
    SetCaption(FTitle);

    ProcIcon.Images = &FLargeImages;
    ProcIcon.SetImageIndex(FRecord._ImageIndex);
    lProcDesc.SetCaption(FRecord.VersionInfo.Description.empty() ? FRecord.Name
                                                                 : FRecord.VersionInfo.Description);
    lProcDesc.OnClick = [this] { lProcDescClick(); };
    // The company check runs only when there is an image path. It is handed FSync, which is shut
    // down when the form is destroyed.
    if (!FRecord.ImageName.empty())
        lProcCompany.Check(FRecord.ImageName, FRecord.VersionInfo.CompanyName, FSync.get());

    eFilter.SetHint(L"Filter");
    // A wParam of TRUE keeps the cue text visible even while the edit has focus.
    SendMessageW(eFilter.Handle(), EM_SETCUEBANNER, TRUE, reinterpret_cast<LPARAM>(L"Filter"));
    obClearFilter.SetHint(L"Clear filter");
    cbFilter.AddItem(L"Text");
    cbFilter.AddItem(L"Classname");
    cbFilter.SetItemIndex(0);
    // Each edit or mode change restarts the 500 ms timer, so the filter runs once input pauses.
    // ApplyFilter stops the timer again.
    eFilter.OnChange = [this] { FilterTimer.Restart(); };
    cbFilter.OnChange = [this] { FilterTimer.Restart(); };
    FilterTimer.SetEnabled(false);
    FilterTimer.OnTimer = [this] { ApplyFilter(); };
    // Clearing filters at once rather than waiting for the timer. Focus moves only when the edit
    // is enabled and visible.
    obClearFilter.OnClick = [this] {
        eFilter.SetText(L"");
        if (IsWindowEnabled(eFilter.Handle()) && IsWindowVisible(eFilter.Handle())) eFilter.SetFocus();
        ApplyFilter();
    };
    WinSwitch.SetCaption(L"");
    WinSwitch.OnClick = [this] { SetAllWindows(WinSwitch.Checked()); };
    lWinSwitch.SetCaption(StateCaption());

    CreateProperties();
    WinTree.AddColumn(L"Handle", 80, TTextAlign::taRightJustify);
    WinTree.AddColumn(L"Thread", 60, TTextAlign::taRightJustify);
    WinTree.AddColumn(L"Classname", 335);
    WinTree.AddColumn(L"Text", 200);
    WinTree.MainColumn = wcClassname;
    // Cell text comes from the FWL entry behind the node. A node without an entry shows empty
    // text, and any column past Classname shows the window's text.
    WinTree.OnGetText = [this](int ANode, int AColumn) -> std::wstring {
        const TWindowRecord* w = WindowOf(ANode);
        if (!w) return {};
        switch (AColumn) {
        case wcHandle:
            return HexText(w->Handle);
        case wcThread:
            return std::to_wstring(w->Thread);
        case wcClassname:
            return w->ClassName;
        default:
            return w->Text;
        }
    };
    // Hidden windows are drawn grey unless selected. Handle and Thread are bold when the text has
    // a non-blank character, so a text of "  " is not bold.
    WinTree.OnGetCellStyle = [this](int ANode, int AColumn, TCellStyle& AStyle) {
        const TWindowRecord* w = WindowOf(ANode);
        if (!w) return;
        if (!w->Visible && !WinTree.Nodes().Selected(ANode)) AStyle.Text = kHiddenGrey;
        const bool titled = w->Text.find_first_not_of(L" \t\r\n") != std::wstring::npos;
        if ((AColumn == wcHandle || AColumn == wcThread) && titled) AStyle.Bold = true;
    };
    // Maps a node value (an FWL index) to that window's handle, or to 0 when the value is out of
    // range.
    WinTree.OnGetKey = [this](std::uint32_t AValue) -> std::uint64_t {
        return AValue < FWL.size() ? FWL[AValue].Handle : 0;
    };
    WinTree.OnFocusChanged = [this](int ANode) { WinTreeFocusChanged(ANode); };
    CreateActions();
    // "Grid" switches both grid lines together; it shows checked while the horizontal ones are on.
    TMenuItem& grid = pmHeader.Add(L"Grid", [this] {
        // The toggle reads only the horizontal lines and sets both kinds to the opposite.
        const bool on = !WinTree.HorzGridLines();
        WinTree.SetGridLines(on, on);
        SaveLayout(WinTree);
    });
    // The check mark is set each time the menu opens, so it matches the restored or toggled state.
    pmHeader.OnPopup = [this, item = &grid] { item->SetChecked(WinTree.HorzGridLines()); };
    WinTree.HeaderPopupMenu = &pmHeader;

    // Refresh lists the windows again with the switch as it is.
    bRefresh.OnClick = [this] { WinSwitchClick(); };
    bOK.OnClick = [this] { Close(); };
    CancelButton = &bOK;
    SetLayoutControl(true);
    // Kept between openings: the placement, the property tree's width, the switch and the list's columns.
    RegisterControl(Tree, {L"Width"});
    RegisterControl(WinSwitch, {L"Checked"});
    RegisterList(WinTree);
    LayoutManager().OnAfterRestore = [this](TLayoutManager&) { AfterRestore(); };
    PlaceOnWorkArea();
}

// Also drops vertical-only grid lines and brings the switch caption in line with the restored
// state.
void Twnd_kq_PW::AfterRestore() {
    // Vertical grid lines only together with horizontal ones, as "Grid" sets them.
    if (!WinTree.HorzGridLines() && WinTree.VertGridLines()) WinTree.SetGridLines(false, false);
    FAllWindows = WinSwitch.Checked();
    lWinSwitch.SetCaption(StateCaption());
}

// The synchronizer is shut down before Destroy, since lProcCompany's check was given FSync.
Twnd_kq_PW::~Twnd_kq_PW() {
    FSync->Shutdown();
    Destroy();
    std::erase(OpenWindowExplorers(), this);
}

// The same unregistering as the destructor, for forms destroyed through the framework's path.
void Twnd_kq_PW::DoDestroy() {
    FSync->Shutdown();
    std::erase(OpenWindowExplorers(), this);
    TLMForm::DoDestroy();
}

void Twnd_kq_PW::PlaceOnWorkArea() {
    // The bottom-right corner of the work area, never beyond any of its edges (the work area need not start
    // at the screen's origin: a task bar at the left or top moves it).
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const int workWidth = work.right - work.left, workHeight = work.bottom - work.top;
    // Worked example: a 1920x1080 screen with work area 0,0–1920,1040 gives width 1024 and height
    // 830, placed at 896,210. A screen of 600 rows or fewer takes the whole work height instead.
    const int width = std::min<int>(GetSystemMetrics(SM_CXSCREEN) <= 800 ? 800 : 1024, workWidth);
    const int height = std::min<int>(GetSystemMetrics(SM_CYSCREEN) > 600 ? 830 : workHeight, workHeight);
    SetBounds(work.left + workWidth - width, work.top + workHeight - height, width, height);
}

// ClearRows drops every earlier value. Styles and Hierarchy are left empty; ShowProperties adds
// their rows.
void Twnd_kq_PW::CreateProperties() {
    Tree.ClearRows();
    Tree.AddSection(kGeneral, L"General");
    const std::pair<int, const wchar_t*> general[] = {{wrHandle, L"Handle"},
                                                      {wrText, L"Text"},
                                                      {wrClass, L"Class"},
                                                      {wrProcess, L"Process"},
                                                      {wrThread, L"Thread"},
                                                      {wrEnabled, L"Enabled"},
                                                      {wrMaximized, L"Maximized"},
                                                      {wrMinimized, L"Minimized"},
                                                      {wrTopmost, L"Topmost"},
                                                      {wrParent, L"Parent window"},
                                                      {wrWndProc, L"Window procedure"},
                                                      {wrInstance, L"Instance handle"},
                                                      {wrIdentifier, L"Identifier"},
                                                      {wrMonitor, L"Monitor"},
                                                      {wrAffinity, L"Display Affinity"},
                                                      {wrDpi, L"DPI awareness"}};
    // Rows appear in this array's order, not in TWinExpRow's order.
    for (const auto& [id, caption] : general)
        Tree.AddItem(kGeneral, id, caption);
    Tree.AddSection(kDimensions, L"Dimensions");
    Tree.AddItem(kDimensions, wrRectangle, L"Rectangle");
    Tree.AddItem(kDimensions, wrWidth, L"Width");
    Tree.AddItem(kDimensions, wrHeight, L"Height");
    Tree.AddSection(wrStyles, L"Styles");
    Tree.AddSection(wrHierarchy, L"Hierarchy");
}

void Twnd_kq_PW::CreateActions() {
    // One action per tag from 0 to waCount - 1, stored at FAction[tag]. waCaption stays in
    // FAction, so UpdateActions and ShowContent still update it.
    for (int tag = 0; tag < waCount; ++tag) {
        TAction& action = FActions.Add(WindowActionCaption(static_cast<TWindowAction>(tag), {}),
                                       [this, tag] { RunAction(tag); });
        FAction[tag] = &action;
        if (tag == waCaption) continue; // no button or menu item
        // Buttons are owned by FActionButtons and lined up left to right in tag order.
        auto button = std::make_unique<TButton>(
            &pButtons,
            TControlArgs{.Width = 80, .Align = TAlign::alLeft, .Name = L"bAction" + std::to_wstring(tag)});
        button->SetAction(&action);
        FActionButtons.push_back(std::move(button));
        pmWinTree.Add(action);
    }
    WinTree.PopupMenu = &pmWinTree;
    // Starts disabled, with the captions for "no window".
    UpdateActions(kNoNode);
}

// Returns null both for an invalid node and for a value past FWL's end.
const TWindowRecord* Twnd_kq_PW::WindowOf(int ANode) const {
    if (!WinTree.Nodes().Valid(ANode)) return nullptr;
    const std::uint32_t index = WinTree.Nodes().Value(ANode);
    return index < FWL.size() ? &FWL[index] : nullptr;
}

int Twnd_kq_PW::NodeOfWindow(HWND AHandle) const {
    const auto handle = reinterpret_cast<NativeUInt>(AHandle);
    // A linear scan over all nodes, comparing each entry's handle.
    for (int node = 0; node < WinTree.Nodes().Count(); ++node)
        if (const TWindowRecord* w = WindowOf(node); w && w->Handle == handle) return node;
    return kNoNode;
}

// The focus target (AHandle first, else the focused window's handle) and the top row are taken
// before Clear, because clearing invalidates the nodes and GetProcessWindows replaces FWL.
void Twnd_kq_PW::RefreshWindows(std::uint32_t APID, HWND AHandle) {
    const TWindowRecord* focused = WindowOf(WinTree.FocusedNode());
    const HWND focus = AHandle ? AHandle : focused ? reinterpret_cast<HWND>(focused->Handle) : nullptr;
    const int topRow = WinTree.Nodes().TopRow();

    WinTree.BeginUpdate();
    WinTree.Nodes().Clear();
    // The second argument asks for visible windows only unless "All Windows" is on.
    GetProcessWindows(APID, !FAllWindows, FWL);
    // One pass over the list: each window under its parent, the others at the top (see WindowHierarchy.h).
    const auto tree = BuildWindowHierarchy(FWL);
    // Maps each hierarchy row to its tree node. The single pass relies on a parent's row coming
    // before its children's, so nodes[Parent] is already set.
    std::vector<int> nodes(tree.size());
    for (std::size_t row = 0; row < tree.size(); ++row) {
        const int parent = tree[row].Parent < 0 ? kNoNode : nodes[static_cast<size_t>(tree[row].Parent)];
        nodes[row] = WinTree.AddNode(parent, tree[row].Index);
        // Every node is expanded, so the whole hierarchy shows.
        WinTree.Nodes().SetExpanded(nodes[row], true);
    }
    WinTree.EndUpdate();

    if (!FWL.empty()) {
        WinTree.BeginUpdate();
        // The stored filter text and mode are applied again, so a refresh keeps the filter.
        for (int node = 0; node < WinTree.Nodes().Count(); ++node)
            WinTree.Nodes().SetHidden(
                node, WindowFilteredOut(*WindowOf(node), FFilterText,
                                        static_cast<TWindowFilterMode>(cbFilter.ItemIndex())));
        int target = focus ? NodeOfWindow(focus) : kNoNode;
        // When the earlier window is no longer listed (closed, say), the first top-level node is
        // chosen.
        if (target == kNoNode) target = WinTree.Nodes().Children(kNoNode).front();
        WinTree.Nodes().ClearSelection();
        WinTree.Nodes().SetSelected(target, true);
        WinTree.EndUpdate();
        // A named window is focused with the second argument true. Otherwise the earlier top row
        // is restored, so the view does not jump.
        WinTree.SetFocusedNode(target, AHandle != nullptr);
        if (!AHandle) WinTree.Nodes().SetTopRow(topRow);
    } else {
        WinTree.SetFocusedNode(kNoNode);
    }
    WinTree.Changed();
    // For example, 12 windows give the caption "... (12)".
    SetCaption(FTitle + L" (" + std::to_wstring(FWL.size()) + L")");
    // Without windows the panes and every action are hidden.
    ShowContent(!FWL.empty());
    // Called directly so the properties are rebuilt even when the focused node number did not
    // change.
    WinTreeFocusChanged(WinTree.FocusedNode());
}

void Twnd_kq_PW::ShowContent(bool AAny) {
    Tree.SetVisible(AAny);
    Splitter.SetVisible(AAny);
    WinTree.SetVisible(AAny);
    for (TAction* action : FAction)
        action->SetVisible(AAny);
    // The property tree stays at the left edge when the tree shows again.
    Tree.SetLeft(0);
    Realign();
}

void Twnd_kq_PW::ApplyFilter() {
    // Stopping the timer makes a pause in typing filter only once.
    FilterTimer.SetEnabled(false);
    StoreFilterText(FFilterText, eFilter.Text());
    // No selection (-1) is treated as mode 0, Text.
    const auto mode = static_cast<TWindowFilterMode>(std::max(0, cbFilter.ItemIndex()));
    WinTree.BeginUpdate();
    for (int node = 0; node < WinTree.Nodes().Count(); ++node)
        if (const TWindowRecord* w = WindowOf(node))
            WinTree.Nodes().SetHidden(node, WindowFilteredOut(*w, FFilterText, mode));
    WinTree.EndUpdate();
    WinTree.Changed();
}

void Twnd_kq_PW::SetAllWindows(bool AOn) {
    FAllWindows = AOn;
    // The checkbox is set too, so a programmatic call looks the same as a click.
    WinSwitch.SetChecked(AOn);
    WinSwitchClick();
}

void Twnd_kq_PW::WinSwitchClick() {
    lWinSwitch.SetCaption(StateCaption());
    // The wait cursor shows while the list is rebuilt and is restored afterwards.
    const HCURSOR old = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    RefreshWindows(PID(), nullptr);
    SetCursor(old);
}

void Twnd_kq_PW::UpdateActions(int ANode) {
    const TWindowRecord* w = WindowOf(ANode);
    const auto wnd = w ? reinterpret_cast<HWND>(w->Handle) : nullptr;
    // Actions are enabled only while the window still exists.
    const bool live = wnd && IsWindow(wnd);
    // The captions follow the window as it is now, not as it was listed.
    TWindowRecord state;
    // Only Visible, Enabled and ExStyle are read live, and the other fields keep their defaults. A
    // gone window uses its listed record, and no node uses an empty record.
    if (live) {
        state.Visible = IsWindowVisible(wnd);
        state.Enabled = IsWindowEnabled(wnd);
        state.ExStyle = static_cast<std::int32_t>(GetWindowLongW(wnd, GWL_EXSTYLE));
    } else if (w) {
        state = *w;
    }
    for (int tag = 0; tag < waCount; ++tag) {
        FAction[tag]->SetEnabled(live);
        FAction[tag]->SetCaption(WindowActionCaption(static_cast<TWindowAction>(tag), state));
    }
}

void Twnd_kq_PW::WinTreeFocusChanged(int ANode) {
    UpdateActions(ANode);
    Tree.BeginUpdate();
    CreateProperties();
    // The rows are rebuilt first, then filled only when the node has an entry.
    if (const TWindowRecord* w = WindowOf(ANode)) ShowProperties(*w, ANode);
    Tree.EndUpdate();
}

// Values come from the record as listed at the last refresh. Only the monitor is looked up now,
// from the listed rectangle.
void Twnd_kq_PW::ShowProperties(const TWindowRecord& AWindow, int ANode) {
    Tree.SetValue(wrHandle, HexDecText(static_cast<NativeInt>(AWindow.Handle)));
    Tree.SetValue(wrText, AWindow.Text);
    Tree.SetValue(wrClass, AWindow.ClassName);
    Tree.SetValue(wrProcess, HexDecText(AWindow.Process));
    Tree.SetValue(wrThread, HexDecText(AWindow.Thread));
    Tree.SetValue(wrParent, HexDecText(AWindow.ParentWin));
    Tree.SetValue(wrWndProc, HexDecText(AWindow.WndProc));
    Tree.SetValue(wrInstance, HexDecText(AWindow.Instance));
    Tree.SetValue(wrIdentifier, HexDecText(AWindow.ID));
    Tree.SetValue(wrEnabled, AWindow.Enabled ? L"1" : L"0");
    // These bits are tested on the listed Style and ExStyle, not on the window as it is now.
    Tree.SetValue(wrMaximized, AWindow.Style & 0x01000000 ? L"1" : L"0");
    Tree.SetValue(wrMinimized, AWindow.Style & 0x20000000 ? L"1" : L"0");
    Tree.SetValue(wrTopmost, AWindow.ExStyle & 8 ? L"1" : L"0");
    // The point is one pixel inside the top-left corner. MONITOR_DEFAULTTONEAREST gives an
    // off-screen window the nearest monitor, and an unknown monitor (-1) shows as empty.
    const int monitor = MonitorNumber(
        MonitorFromPoint({AWindow.Rect.Left + 1, AWindow.Rect.Top + 1}, MONITOR_DEFAULTTONEAREST));
    Tree.SetValue(wrMonitor, monitor < 0 ? std::wstring() : std::to_wstring(monitor));
    Tree.SetValue(wrRectangle, RectText(AWindow.Rect));
    // For example, Left 100 and Right 900 give a width of 800.
    Tree.SetValue(wrWidth, std::to_wstring(AWindow.Rect.Right - AWindow.Rect.Left));
    Tree.SetValue(wrHeight, std::to_wstring(AWindow.Rect.Bottom - AWindow.Rect.Top));
    Tree.SetValue(wrAffinity, DisplayAffinityText(AWindow.WindowAffinity));
    Tree.SetValue(wrDpi, DpiAwarenessName(AWindow.DPIAwareness));
    const std::pair<const std::vector<std::wstring>*, const wchar_t*> styles[] = {
        {&AWindow.Styles, L"Normal"}, {&AWindow.ExStyles, L"Extended"}, {&AWindow.ClassStyles, L"Class"}};
    // Each style name becomes one row under Styles, captioned Normal, Extended or Class by its
    // group.
    for (const auto& [names, caption] : styles)
        for (const std::wstring& name : *names)
            Tree.AddRow({.Caption = caption, .Value = name}, wrStyles);
    // Walks from the focused node up to its root, so the focused window comes first and its
    // top-level ancestor last.
    for (int node = ANode; WinTree.Nodes().Valid(node); node = WinTree.Nodes().Parent(node)) {
        const TWindowRecord* w = WindowOf(node);
        Tree.AddRow({.Caption = w->ClassName + L": " + HexText(w->Handle), .Value = w->Text}, wrHierarchy);
    }
}

void Twnd_kq_PW::RunAction(int ATag) {
    const TWindowRecord* w = WindowOf(WinTree.FocusedNode());
    if (!w || ATag < 0 || ATag >= waCount) return;
    const auto wnd = reinterpret_cast<HWND>(w->Handle);
    if (!IsWindow(wnd)) {
        ErrorBox(L"Window no longer exists.");
        return;
    }
    // Asked for every window, ours and other processes' alike: hiding or closing the wrong one loses work.
    const std::wstring question = WindowActionQuestion(FAction[ATag]->Caption(), w->Handle, w->ClassName);
    if (!(OnConfirm ? OnConfirm(question) : ConfirmBox(question))) return;
    ApplyWindowAction(wnd, static_cast<TWindowAction>(ATag));
    // After the action the whole list is refreshed to show its effect.
    WinSwitchClick();
}

void Twnd_kq_PW::lProcDescClick() {
    // Goes through the hooks, which report the process as gone when it has ended.
    ShowProcessMonitorFor(PID());
}

// Returns the first explorer of the PID that is not closing, so a new one can open while an old
// one is closing. Returns null when there is none.
Twnd_kq_PW* FindWindowExplorer(std::uint32_t APID) {
    for (Twnd_kq_PW* w : OpenWindowExplorers())
        if (w->PID() == APID && !w->Closing()) return w;
    return nullptr;
}

} // namespace vantora
