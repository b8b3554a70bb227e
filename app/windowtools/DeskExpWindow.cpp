/*
 * Runs Desktop Explorer, a single tool window that on each timer tick reads the cursor position,
 * the colour under it and the window under it into the property tree. Class, text and hierarchy
 * are read again only when the window under the cursor changes, and the process rows only when its
 * process changes. On the Magnifier card the colour comes from a capture around the cursor that
 * the paint box draws enlarged. The Display card lists the monitors from ReadMonitorFacts merged
 * with the EDID data FEdids reports through OnRead. The layout manager stores the active card,
 * tool panel height, zoom position and each expandable row's state; GDeskExp holds the open window
 * for FindDesktopExplorer and ShowDesktopExplorer.
 */
#include "app/windowtools/DeskExpWindow.h"
#include <commctrl.h>
#include <algorithm>
#include "app/windowtools/MonitorFacts.h"
#include "app/windowtools/WindowTools.h"
#include "core/process/LaunchCommand.h"
#include "core/settings/AppSettings.h"
#include "core/windows/MonitorLayout.h"
#include "core/windows/WindowTexts.h"
#include "engine/ProcessDetails.h"
#include "ui/paint/Theme.h"
#include "ui/window/ClientSize.h"
#include "ui/window/Screen.h"

namespace vantora {

namespace {

// Set by the constructor and cleared by DoDestroy and the destructor when it still points here;
// FindDesktopExplorer also skips a window that is closing.
Twnd_kq_DeskExp* GDeskExp = nullptr;

// Ids of ScreenTree's fixed rows; monitor rows are numbered from 300, so they never meet these.
constexpr int kMonitors = 200, kScreen = 201, kDesktop = 202, kWorkArea = 203;

std::wstring ImageFileName(const std::wstring& APath) {
    // "C:\Tools\app.exe" gives "app.exe"; a path without a separator comes back whole.
    const auto slash = APath.find_last_of(L"\\/");
    return slash == std::wstring::npos ? APath : APath.substr(slash + 1);
}

TWindowRect ToWindowRect(const TRectI& ARect) {
    return {ARect.Left, ARect.Top, ARect.Right, ARect.Bottom};
}

} // namespace

TZoomBar::TZoomBar(TWinControl* AParent)
    : TNativeControl(AParent, {.ClassName = TRACKBAR_CLASSW,
                               .Style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | TBS_VERT | TBS_AUTOTICKS,
                               .Width = 30,
                               .Height = 120}) {
    // Positions 0 to 9, which ZoomFactor turns into 1x to 10x.
    SendMessageW(Handle(), TBM_SETRANGE, FALSE, MAKELPARAM(0, 9));
    SetName(L"Zoom");
}

int TZoomBar::Position() const {
    return static_cast<int>(SendMessageW(Handle(), TBM_GETPOS, 0, 0));
}

void TZoomBar::SetPosition(int APosition) {
    // Out-of-range positions are clamped: 12 becomes 9.
    SendMessageW(Handle(), TBM_SETPOS, TRUE, std::clamp(APosition, 0, 9));
}

void TZoomBar::DeclareProperties(TPropertyList& AList) {
    TNativeControl::DeclareProperties(AList);
    // Declared so the layout manager can store and restore the position, as RegisterControl asks
    // for below.
    AList.Integer(
        L"Position", [this] { return Position(); },
        [this](std::int64_t v) { SetPosition(static_cast<int>(v)); });
}

void TMagnifierBox::Paint(HDC ADC, const RECT&) {
    const RECT client{0, 0, Width(), Height()};
    // Before any capture, or without a buffer, the box is plain black.
    if (!Buffer || !*Buffer) {
        FillSolid(ADC, client, RGB(0, 0, 0));
        return;
    }
    // COLORONCOLOR drops rows and columns instead of blending, so each captured pixel stays a
    // sharp block.
    SetStretchBltMode(ADC, COLORONCOLOR);
    StretchBlt(ADC, 0, 0, client.right, client.bottom, Buffer->DC(), 0, 0, Buffer->Width(), Buffer->Height(),
               SRCCOPY);
    // The cross over the middle pixel, inverted so it shows on any colour.
    const int old = SetROP2(ADC, R2_NOT);
    MoveToEx(ADC, client.right / 2, client.bottom / 4, nullptr);
    LineTo(ADC, client.right / 2, client.bottom * 3 / 4);
    MoveToEx(ADC, client.right / 4, client.bottom / 2, nullptr);
    LineTo(ADC, client.right * 3 / 4, client.bottom / 2);
    SetROP2(ADC, old);
}

Twnd_kq_DeskExp::Twnd_kq_DeskExp(TForm*)
    : TLMForm({.ShortName = L"DeskExpWindow",
               .Caption = L"Desktop Explorer",
               .Width = 377,
               .Height = 692,
               .Kind = TFormKind::fkTool,
               .ClassName = L"Twnd_kq_DeskExp"}),
      Tree(this, {.Height = 300, .Align = TAlign::alTop, .Name = L"Tree"}, 125, 210),
      ToolPanel(this, {.Height = 163, .Align = TAlign::alBottom, .Name = L"ToolPanel"}),
      pTabs(&ToolPanel, {.Height = 28, .Align = TAlign::alTop, .Name = L"obTabs"}),
      obTab1(&pTabs, {.Caption = L"Magnifier", .Width = 80, .Align = TAlign::alLeft, .Name = L"obTab1"}),
      obTab2(&pTabs, {.Caption = L"Display", .Width = 80, .Align = TAlign::alLeft, .Name = L"obTab2"}),
      obTab3(&pTabs,
             {.Caption = L"Monitor Layout", .Width = 110, .Align = TAlign::alLeft, .Name = L"obTab3"}),
      obTab4(&pTabs, {.Caption = L"Refresh", .Width = 80, .Align = TAlign::alLeft, .Name = L"obTab4"}),
      pc(&ToolPanel, {.Align = TAlign::alClient, .Name = L"pc"}),
      WinPanel(this, {.Caption = L"    Hierarchy", .Align = TAlign::alClient, .Name = L"WinPanel"}),
      WinBox(&WinPanel, {.Align = TAlign::alClient, .Name = L"WinBox"}),
      PaintBox(&pc.AddCard(L"Magnifier"), {.Align = TAlign::alClient, .Name = L"PaintBox"}),
      Zoom(&pc.Card(0)),
      ScreenTree(&pc.AddCard(L"Metrics"), {.Align = TAlign::alClient, .Name = L"ScreenTree"}), Timer(100) {
    // Freed on close; DoDestroy clears GDeskExp then.
    CloseAction = TCloseAction::caFree;
    GDeskExp = this;
    SetClientSize(*this, 361, 653);
    Zoom.SetAlign(TAlign::alRight);
    // Position 3 starts at 4x zoom.
    Zoom.SetPosition(3);
    // The paint box draws from the window's capture buffer, which ReadColour fills.
    PaintBox.Buffer = &Buffer;

    Tree.SetShowHeader(false);
    // Expanding or collapsing changes how many rows show, so the tree's height is fitted again.
    Tree.OnExpandedChanged = [this](int, bool) { FitTreeHeight(); };
    WinBox.AddColumn(L"Hierarchy", 1000);
    WinBox.SetShowHeader(false);
    WinBox.ShowTreeLines = false;
    WinBox.ShowButtons = false;
    // A node's value indexes FBoxLines; a value past its end shows empty text.
    WinBox.OnGetText = [this](int ANode, int) -> std::wstring {
        const std::uint32_t line = WinBox.Nodes().Value(ANode);
        return line < FBoxLines.size() ? FBoxLines[line] : std::wstring();
    };
    ScreenTree.SetShowHeader(false);

    obTab1.OnClick = [this] { SelectCard(0); };
    obTab2.OnClick = [this] { SelectCard(1); };
    obTab3.OnClick = [this] { ShowMonitorLayout(nullptr); };
    obTab4.OnClick = [this] { RefreshMonitors(); };
    pc.SetActiveCard(0);
    // A display change lists the monitors again and starts a new EDID read.
    OnDisplayChange = [this](int, int, int) { RefreshMonitors(); };
    Timer.OnTimer = [this] { Tick(); };
    // A finished EDID read rebuilds the monitor list so that it includes the new data.
    FEdids.OnRead = [this] { ShowMonitors(); };

    // The top-right corner of the work area.
    RECT work{};
    // SPI_GETWORKAREA gives the primary monitor's work area.
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    SetBounds(work.right - Width(), work.top, Width(), Height());
    SetLayoutControl(true);
    RegisterControl(pc, {L"ActiveCard"});
    RegisterControl(ToolPanel, {L"Height"});
    RegisterControl(Zoom, {L"Position"});
    // Each expandable row's state is stored as "nd" plus its caption, starting as expanded.
    for (const wchar_t* row :
         {L"ndObject", L"ndDimensions", L"ndProcess", L"ndMouse", L"ndColor", L"ndImageName"})
        LayoutManager().StoredValues().AddItem(row, true);
    LayoutManager().OnAfterRestore = [this](TLayoutManager&) { AfterRestore(); };
    LayoutManager().OnBeforeSave = [this](TLayoutManager&) { StoreExpandedStates(); };
    CreateRows();
    ShowMonitors(); // the EDID reading starts when the window shows
    UpdateCaption();
    SetTheme();
}

void Twnd_kq_DeskExp::AfterRestore() {
    // Set through MinimizeAtShow; minimizing here comes after the saved layout was applied.
    if (FMinimizeAtShow) {
        FMinimizeAtShow = false;
        SetWindowState(TWindowState::wsMinimized);
    }
    // The restored card may be the magnifier, whose capture must fit it.
    SelectCard(pc.ActiveCard());
    UpdateCaption();
    SetTheme();
    RestoreExpandedStates();
    RefreshMonitors();
}

void Twnd_kq_DeskExp::RestoreExpandedStates() {
    Tree.BeginUpdate();
    // The "Object" row reads "ndObject"; a missing value leaves the row expanded.
    for (int node = 0; node < Tree.Nodes().Count(); ++node)
        if (!Tree.Nodes().Children(node).empty())
            Tree.Nodes().SetExpanded(
                node, SettingBool(LayoutManager().StoredValues(), L"nd" + Tree.CellText(node, 0), true));
    Tree.EndUpdate();
    // Restored states change the number of visible rows, so the height is fitted again.
    FitTreeHeight();
}

void Twnd_kq_DeskExp::StoreExpandedStates() {
    for (int node = 0; node < Tree.Nodes().Count(); ++node)
        if (!Tree.Nodes().Children(node).empty())
            LayoutManager().StoredValues().SetValueByName(L"nd" + Tree.CellText(node, 0),
                                                          Tree.Nodes().Expanded(node));
}

Twnd_kq_DeskExp::~Twnd_kq_DeskExp() {
    // The timer goes off first so that no tick runs while the window is torn down.
    Timer.SetEnabled(false);
    Destroy();
    if (GDeskExp == this) GDeskExp = nullptr;
}

void Twnd_kq_DeskExp::DoShow() {
    TLMForm::DoShow();
    // The capture buffer gets the paint box's real size before the first tick uses it.
    ResizeMagnifier();
    Timer.SetEnabled(true);
}

void Twnd_kq_DeskExp::DoDestroy() {
    Timer.SetEnabled(false);
    // A read finishing later would otherwise call ShowMonitors on a destroyed window.
    FEdids.OnRead = nullptr;
    if (GDeskExp == this) GDeskExp = nullptr;
    TLMForm::DoDestroy();
}

bool Twnd_kq_DeskExp::PreTranslateMessage(MSG& AMsg) {
    // Escape without modifier keys closes the window, whichever of its controls has the focus.
    if (AMsg.message == WM_KEYDOWN && AMsg.wParam == VK_ESCAPE && GetKeyState(VK_SHIFT) >= 0 &&
        GetKeyState(VK_CONTROL) >= 0 && GetKeyState(VK_MENU) >= 0 &&
        (AMsg.hwnd == Handle() || IsChild(Handle(), AMsg.hwnd))) {
        Close();
        return true;
    }
    return TLMForm::PreTranslateMessage(AMsg);
}

LRESULT Twnd_kq_DeskExp::WndProc(UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
    // Only when visible; DoShow does the same sizing when the window appears.
    if (AMsg == WM_SIZE && Visible()) {
        FitTreeHeight();
        ResizeMagnifier();
    }
    return TLMForm::WndProc(AMsg, AWParam, ALParam);
}

void Twnd_kq_DeskExp::SelectCard(int ACard) {
    pc.SetActiveCard(ACard);
    ResizeMagnifier();
}

int Twnd_kq_DeskExp::ZoomFactor() const {
    // Positions 0 to 9 give factors 1 to 10.
    return Zoom.Position() + 1;
}

void Twnd_kq_DeskExp::SetZoomPosition(int APosition) {
    Zoom.SetPosition(APosition);
    ResizeMagnifier();
}

void Twnd_kq_DeskExp::ResizeMagnifier() {
    FZoomPos = Zoom.Position();
    const int zoom = FZoomPos + 1;
    // The capture is the paint box divided by the zoom, at least one pixel each way: a 300 by 120
    // box at 4x captures 75 by 30, which Paint stretches back.
    dcx = std::max(1, PaintBox.Width() / zoom);
    dcy = std::max(1, PaintBox.Height() / zoom);
    HDC screen = GetDC(nullptr);
    Buffer.Create(screen, dcx, dcy);
    ReleaseDC(nullptr, screen);
    Zoom.SetHint(L"Zoom: " + std::to_wstring(zoom) + L"x\r\nWidth: " + std::to_wstring(PaintBox.Width()) +
                 L"\r\nHeight: " + std::to_wstring(PaintBox.Height()));
}

void Twnd_kq_DeskExp::CreateRows() {
    Tree.ClearRows();
    // The dr ids are what SetValue and RowById use later; Dimensions, ImageName and Color get
    // children, which makes them expandable rows whose states are stored.
    Tree.AddSection(drObject, L"Object");
    Tree.AddItem(drObject, drClass, L"Class");
    Tree.AddItem(drObject, drText, L"Text");
    Tree.AddItem(drObject, drHandle, L"Handle");
    Tree.AddItem(drObject, drThread, L"Thread");
    Tree.AddItem(drObject, drDimensions, L"Dimensions");
    Tree.AddItem(drDimensions, drWidth, L"Width");
    Tree.AddItem(drDimensions, drHeight, L"Height");
    Tree.AddItem(drObject, drWindowMonitor, L"Monitor");
    Tree.AddItem(drObject, drDpi, L"DPI Awareness");
    Tree.AddSection(drProcess, L"Process");
    Tree.AddItem(drProcess, drPID, L"PID");
    Tree.AddItem(drProcess, drImageName, L"ImageName");
    Tree.AddItem(drImageName, drLocation, L"Location");
    Tree.AddItem(drImageName, drDescription, L"Description");
    Tree.AddItem(drImageName, drCompany, L"Company");
    Tree.AddItem(drImageName, drVersion, L"Version");
    Tree.AddItem(drProcess, drPlatform, L"Platform");
    Tree.AddItem(drProcess, drElevation, L"Elevation");
    Tree.AddRow({.Id = drReputation, .Caption = L"VirusTotal", .CaptionColor = RGB(0, 0, 0x80)}, drProcess);
    Tree.AddSection(drMouse, L"Mouse");
    Tree.AddItem(drMouse, drPosition, L"Position");
    Tree.AddItem(drMouse, drMouseMonitor, L"Monitor");
    Tree.AddItem(drMouse, drColor, L"Color");
    Tree.AddItem(drColor, drColorConstant, L"Constant");
    Tree.AddItem(drColor, drHtml, L"HTML");
    Tree.AddItem(drColor, drBrightness, L"Brightness");
    FitTreeHeight();
}

void Twnd_kq_DeskExp::FitTreeHeight() {
    // The rows that show, so that the tree does not scroll and the hierarchy box takes the rest; on a
    // short screen the hierarchy box keeps room for a few lines.
    const int rows = Tree.Nodes().RowCount() * Tree.RowHeight() + Scale(4);
    const int room = ClientRect().Height() - ToolPanel.Height() - Scale(96);
    Tree.SetHeight(std::max(Scale(60), std::min(rows, room)));
}

void Twnd_kq_DeskExp::RefreshMonitors() {
    // Shown at once with the data at hand; the EDID read updates it later through OnRead.
    ShowMonitors();
    FEdids.Read();
}

void Twnd_kq_DeskExp::ShowMonitors() {
    std::vector<TMonitorFacts> monitors = ReadMonitorFacts();
    // Merges the EDID data read so far into the monitor facts.
    FEdids.Apply(monitors);
    ScreenTree.BeginUpdate();
    ScreenTree.ClearRows();
    ScreenTree.AddSection(kMonitors, L"Monitors");
    for (const TMonitorFacts& m : monitors) {
        // Monitor n gets id 300 + 2n and its Work Area child the next id: monitor 1 uses 302 and
        // 303, so no two monitors share an id.
        const int id = 300 + m.Number * 2;
        ScreenTree.AddRow(
            {.Id = id, .Caption = MonitorRowCaption(m), .Value = MonitorRowValue(m), .Bold = m.Primary},
            kMonitors);
        ScreenTree.AddItem(id, id + 1, L"Work Area", RectText(m.WorkArea));
    }
    ScreenTree.AddSection(kScreen, L"Screen");
    const TWindowRect desktop = ToWindowRect(VirtualDesktop());
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const TWindowRect workArea{work.left, work.top, work.right, work.bottom};
    ScreenTree.AddItem(kScreen, kDesktop, L"Desktop", SizeText(desktop));
    // Leaf rows need no id of their own, so they take -1.
    ScreenTree.AddItem(kDesktop, -1, L"Rectangle", RectText(desktop));
    ScreenTree.AddItem(kScreen, kWorkArea, L"Work Area", SizeText(workArea));
    ScreenTree.AddItem(kWorkArea, -1, L"Rectangle", RectText(workArea));
    ScreenTree.EndUpdate();
}

void Twnd_kq_DeskExp::UpdateCaption() {
    const std::wstring& key = WindowToolsHooks().WinExpHotKeyText;
    // With a hotkey set, the caption names the key that switches to Window Explorer.
    SetCaption(key.empty() ? L"Desktop Explorer" : L"Desktop Explorer - " + key + L" to Window Explorer");
}

void Twnd_kq_DeskExp::SetTheme() {
    ApplyTheme();
}

void Twnd_kq_DeskExp::ApplyTheme() {
    TLMForm::ApplyTheme();
    // Navy is unreadable on the dark style's lists: the link colour stands in for it there.
    if (Tree.RowById(drReputation)) {
        const TThemePalette& palette = TTheme::Instance().Palette();
        Tree.RowById(drReputation)->CaptionColor = palette.Dark ? palette.Link : RGB(0, 0, 0x80);
    }
}

void Twnd_kq_DeskExp::Tick() {
    // Off during the tick so a slow reading is not entered again; turned back on at the end unless
    // the window is closing.
    Timer.SetEnabled(false);
    try {
        POINT at{};
        if (GetCursorPos(&at)) {
            // Catches trackbar moves since the last tick.
            if (Zoom.Position() != FZoomPos) ResizeMagnifier();
            // The colour is read first: the mouse summary below takes the Constant row it sets.
            ReadColour(at);
            const HWND window = WindowFromPoint(at);
            // The same window as before only gets its rectangles refreshed; class, text, hierarchy
            // and process stay.
            if (window == hwin && hwin) {
                RECT r{};
                if (GetWindowRect(window, &r)) wi.Rect = {r.left, r.top, r.right, r.bottom};
                if (GetClientRect(window, &r)) wi.ClientRect = {r.left, r.top, r.right, r.bottom};
            } else if (window) {
                ReadWindow(window);
            }
            // The value in parentheses is the position in the client area of the last window read.
            POINT client = at;
            if (hwin) ScreenToClient(hwin, &client);
            wchar_t buf[160];
            // E.g. "X: 500 (120)   Y: 300 (40)" for a cursor at 500, 300 over a client area whose
            // corner is at 380, 260.
            std::swprintf(buf, 160, L"X: %d (%d)   Y: %d (%d)", at.x, client.x, at.y, client.y);
            Tree.BeginUpdate();
            Tree.SetValue(drPosition, buf);
            Tree.SetValue(drMouse, std::wstring(buf) + L"   C: " + Tree.RowById(drColorConstant)->Value);
            if (const int m = MonitorNumber(MonitorFromPoint(at, MONITOR_DEFAULTTONEAREST)); m >= 0)
                Tree.SetValue(drMouseMonitor, std::to_wstring(m));
            const int w = wi.Rect.Right - wi.Rect.Left, h = wi.Rect.Bottom - wi.Rect.Top;
            const int cw = wi.ClientRect.Right - wi.ClientRect.Left,
                      ch = wi.ClientRect.Bottom - wi.ClientRect.Top;
            Tree.SetValue(drWidth, std::to_wstring(w) + L" (" + std::to_wstring(cw) + L")");
            Tree.SetValue(drHeight, std::to_wstring(h) + L" (" + std::to_wstring(ch) + L")");
            if (const int m = MonitorNumber(MonitorFromWindow(hwin, MONITOR_DEFAULTTONEAREST));
                m >= 0 && hwin)
                Tree.SetValue(drWindowMonitor, std::to_wstring(m));
            Tree.SetValue(drDimensions, RectText(wi.Rect));
            Tree.EndUpdate();
        }
    } catch (...) {
        // A failed reading is skipped; the next tick tries again.
    }
    if (!Closing()) Timer.SetEnabled(true);
}

void Twnd_kq_DeskExp::ReadColour(POINT AAt) {
    TColorRef colour = 0;
    HDC screen = GetDC(nullptr);
    // On the Display card (card 1), or without a buffer, one pixel is read directly; otherwise a
    // square around the cursor is captured.
    if (pc.ActiveCard() == 1 || !Buffer) {
        // Only the low 24 bits are kept.
        colour = GetPixel(screen, AAt.x, AAt.y) & 0xFFFFFF;
    } else {
        // Layered windows included, so the square is what the user sees.
        BitBlt(Buffer.DC(), 0, 0, dcx, dcy, screen, AAt.x - dcx / 2, AAt.y - dcy / 2, SRCCOPY | CAPTUREBLT);
        // GDI may batch drawing, so the flush makes the copy finish before the bits are read.
        GdiFlush();
        // The middle pixel: for a 75 by 30 capture, 15 times 75 plus 37 is 1162, the pixel under
        // the cross Paint draws.
        const std::uint32_t pixel = Buffer.Bits()[(dcy / 2) * dcx + dcx / 2]; // 0x00RRGGBB
        colour = MakeColorRef((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
        // Repaints the paint box without erasing it first.
        InvalidateRect(PaintBox.Handle(), nullptr, FALSE);
    }
    ReleaseDC(nullptr, screen);
    Tree.BeginUpdate();
    Tree.SetValue(drColorConstant, ColorConstantText(colour));
    Tree.SetValue(drHtml, HtmlColorText(colour));
    Tree.SetValue(drColor, RgbText(colour));
    Tree.SetValue(drBrightness, std::to_wstring(ColorBrightness(colour)));
    Tree.EndUpdate();
}

void Twnd_kq_DeskExp::ReadWindow(HWND AWindow) {
    hwin = AWindow;
    // Cleared before filling so no field of the previous window remains.
    wi = {};
    FillWindowRecord(AWindow, wi);
    FillHierarchy(AWindow);
    // Process rows are read again only when the process id changes.
    if (wi.Process != pid) ReadProcess();
    Tree.BeginUpdate();
    Tree.SetValue(drClass, wi.ClassName);
    Tree.SetValue(drText, wi.Text);
    Tree.SetValue(drHandle, HexDecText(static_cast<NativeInt>(wi.Handle)));
    Tree.SetValue(drObject, HexText(wi.Handle) + L": " + wi.ClassName);
    Tree.SetValue(drThread, DecHexText(wi.Thread));
    Tree.SetValue(drDpi,
                  DpiAwarenessName(wi.DPIAwareness != dpiUnavailable ? wi.DPIAwareness : FPR.DpiAwareness));
    Tree.EndUpdate();
}

void Twnd_kq_DeskExp::ReadProcess() {
    const auto& hooks = WindowToolsHooks();
    // Without the hook, or for a process it does not know, the record stays empty apart from the
    // PID.
    std::optional<TProcessRecord> record = hooks.RecordByPID ? hooks.RecordByPID(wi.Process) : std::nullopt;
    FPR = record ? *record : TProcessRecord{};
    if (!record) FPR.PID = wi.Process;
    // A report is looked up only when the reports hook is set and the process has a hash.
    FFR = hooks.Reports && !FPR.SHA1.empty() ? hooks.Reports->GetReport(FPR.SHA1) : TvtFileReport{};
    // Remembered so that ReadWindow skips this for further windows of the same process.
    pid = wi.Process;
    const std::wstring image = ImageFileName(FPR.ImageName);
    Tree.BeginUpdate();
    Tree.SetValue(drImageName, image);
    Tree.SetValue(drLocation, FolderOf(FPR.ImageName));
    Tree.SetValue(drProcess,
                  std::to_wstring(FPR.PID) + L": " + image + L" (" + std::to_wstring(FPR.Platform) + L")");
    Tree.SetValue(drDescription, FPR.VersionInfo.Description);
    Tree.SetValue(drCompany, FPR.VersionInfo.CompanyName);
    Tree.SetValue(drVersion, FPR.VersionInfo.FileVersion);
    Tree.SetValue(drPlatform, std::to_wstring(FPR.Platform));
    Tree.SetValue(drElevation, ElevationText(static_cast<int>(FPR.Elevation)));
    // Shown as positives/total only when response_code is 1, otherwise left empty.
    Tree.SetValue(drReputation, FFR.response_code == 1
                                    ? std::to_wstring(FFR.positives) + L"/" + std::to_wstring(FFR.total)
                                    : std::wstring());
    Tree.SetValue(drPID, DecHexText(FPR.PID));
    Tree.EndUpdate();
}

void Twnd_kq_DeskExp::FillHierarchy(HWND AWindow) {
    FBoxLines.clear();
    auto add = [this](HWND AWnd) {
        // Room for a class name of up to 256 characters plus its terminator.
        wchar_t cls[257];
        const int n = GetClassNameW(AWnd, cls, 257);
        wchar_t text[512];
        const int t = InternalGetWindowText(AWnd, text, 512);
        // A call that fails returns zero or less, which gives an empty view.
        FBoxLines.push_back(WindowBoxLine(reinterpret_cast<NativeUInt>(AWnd),
                                          std::wstring_view(cls, n > 0 ? n : 0),
                                          std::wstring_view(text, t > 0 ? t : 0)));
    };
    HWND top = AWindow;
    add(AWindow);
    // Parents of child windows only: for a top-level window the system's parent is its owner, which comes
    // last.
    auto parentOf = [](HWND AWnd) {
        return GetWindowLongW(AWnd, GWL_STYLE) & WS_CHILD ? GetParent(AWnd) : nullptr;
    };
    // The walk stops at 64 lines, however deep the chain of parents.
    for (HWND parent = parentOf(AWindow); parent && FBoxLines.size() < 64; parent = parentOf(parent)) {
        add(parent);
        top = parent;
    }
    // The owner of the topmost window found comes last.
    if (HWND owner = GetWindow(top, GW_OWNER)) add(owner);
    WinBox.BeginRebuild();
    for (std::uint32_t i = 0; i < FBoxLines.size(); ++i)
        WinBox.AddNode(kNoNode, i);
    WinBox.EndRebuild();
}

Twnd_kq_DeskExp* FindDesktopExplorer() {
    return GDeskExp && !GDeskExp->Closing() ? GDeskExp : nullptr;
}

Twnd_kq_DeskExp* ShowDesktopExplorer(TForm* AOwner, TDeskExpStart AStart) {
    // There is at most one open window; a second request brings back the one open.
    if (Twnd_kq_DeskExp* open = FindDesktopExplorer()) {
        // Left minimized or hidden (by the start or "Minimize all"): asked for, it comes back in its normal
        // state.
        if (!IsWindowVisible(open->Handle()) || IsIconic(open->Handle()))
            open->SetWindowState(TWindowState::wsNormal);
        open->Show();
        return open;
    }
    auto* window = new Twnd_kq_DeskExp(AOwner);
    if (AStart.Hidden) {
        // Only the tray icon shows; the tray's "Restore" shows every window, this one too.
        window->SetWindowState(TWindowState::wsMinimized);
        return window;
    }
    // Minimizing waits for AfterRestore, after the saved layout has been applied.
    if (AStart.Minimized) window->MinimizeAtShow();
    window->Show();
    return window;
}

} // namespace vantora
