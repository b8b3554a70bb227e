/*
 * Builds the main window, runs its start-up, routes its messages and shuts it down. The
 * constructor lays out the controls, wires the journal, list behaviours, commands and tray, then
 * reads settings, creates the monitors and pages and starts the monitors. Start shows the window
 * and posts kMsgMainStartup; WndProc turns that into StartupSection, which runs once the message
 * loop handles it. Each layout restore calls AfterRestore, which applies the stored options and
 * the active page. Close is refused (every form minimized and hidden) while FQuitAllowed is false;
 * otherwise Shutdown runs, once, before the window goes.
 */
#include "app/main/MainWindow.h"
#include "app/handles/OpenedFilesWindow.h"
#include "app/main/ProcessWindows.h"
#include <cstdio>
#include "Version.h"
#include "core/process/ThreadTexts.h"
#include "core/preferences/PreferenceKeys.h"
#include "core/settings/AppSettings.h"
#include "core/settings/ShortCut.h"
#include "engine/VirusTotalClient.h"
#include "platform/base/Elevation.h"
#include "platform/base/OSVersionInfo.h"
#include "platform/base/SystemLibrary.h"
#include "platform/base/UniqueHandle.h"
#include "platform/performance/PerfCounterSwitch.h"
#include "platform/performance/SystemValues.h"
#include "platform/process/ProcessLauncher.h"
#include "platform/settings/SettingsFolder.h"
#include "ui/tasks/TaskPool.h"
#include "ui/tasks/UISynchronizer.h"
#include "ui/window/Application.h"
#include "ui/controls/HotKeyEdit.h"
#include "ui/paint/Theme.h"

namespace vantora {

namespace {

// Tab captions, indexed by TMainPageIndex, so their order must follow the enum.
const wchar_t* const kPageCaptions[mpCount] = {L"Processes", L"Services",     L"Sessions", L"Autoruns",
                                               L"Network",   L"Disk I/O",     L"GPU",      L"Performance",
                                               L"System",    L"Debug Journal"};
// Card names, in the same enum order; CreateCards adds one card per name.
const wchar_t* const kCardNames[mpCount] = {L"tsProc", L"tsSvc", L"tsSes",  L"tsStartup", L"tsNet",
                                            L"tsIO",   L"tsGPU", L"tsPerf", L"tsSys",     L"tsDebug"};

// EnumThreadWindows callback: keeps only the windows that are TForm objects in the vector passed
// through AList, and returns TRUE so the enumeration goes on.
BOOL CALLBACK CollectForm(HWND AWnd, LPARAM AList) {
    if (auto* form = dynamic_cast<TForm*>(TWinControl::FromHandle(AWnd)))
        reinterpret_cast<std::vector<TForm*>*>(AList)->push_back(form);
    return TRUE;
}

// Every top-level form of the UI thread, in z-order (the last created usually first).
std::vector<TForm*> ThreadForms() {
    std::vector<TForm*> forms;
    EnumThreadWindows(GetCurrentThreadId(), CollectForm, reinterpret_cast<LPARAM>(&forms));
    return forms;
}

// The high bit of GetKeyState is set while the key is down, as of the message being handled.
bool KeyDown(int AKey) {
    return (GetKeyState(AKey) & 0x8000) != 0;
}

// The program's folder, with its final backslash.
std::wstring ExecutableFolder() {
    const std::wstring self = ExecutablePath();
    // With no backslash, find_last_of gives npos, and npos + 1 wraps to 0, so the result is an
    // empty string.
    return self.substr(0, self.find_last_of(L'\\') + 1);
}

} // namespace

// Members are built in their declaration order. mJournal's parent comes from CreateCards, which
// uses pc, obTabs and FTabs, so those must stay declared before mJournal.
Twnd_kq_Main::Twnd_kq_Main(const TMainWindowArgs& AArgs)
    : TLMForm({.ShortName = L"MainWindow",
               .Caption = TEXT(VANTORA_TITLE),
               .Width = 1024,
               .Height = 700,
               .Kind = TFormKind::fkMain,
               .ClassName = L"Twnd_kq_Main"}),
      pHeader(this, {.Height = 66, .Align = TAlign::alTop, .Name = L"pHeader"}),
      PowerGauge(&pHeader, {.Width = 100, .Align = TAlign::alLeft, .Name = L"PowerGauge"}),
      CPUGauge(&pHeader, {.Width = 110, .Align = TAlign::alLeft, .Name = L"CPUGauge"}),
      MemGauge(&pHeader, {.Width = 110, .Align = TAlign::alLeft, .Name = L"MemGauge"}),
      CPGauge(&pHeader, {.Width = 130, .Align = TAlign::alLeft, .Name = L"CPGauge"}),
      MPGauge(&pHeader, {.Width = 130, .Align = TAlign::alLeft, .Name = L"MPGauge"}),
      IOPGauge(&pHeader, {.Width = 130, .Align = TAlign::alLeft, .Name = L"IOPGauge"}),
      TimeGauge(&pHeader, {.Width = 110, .Align = TAlign::alLeft, .Name = L"TimeGauge"}),
      pInfo(&pHeader, {.Align = TAlign::alClient, .Name = L"pInfo"}),
      // One text line each, so that the session label below gets the two lines its text has.
      lOS(&pInfo, {.Height = 14, .Align = TAlign::alTop, .Name = L"lOS"}),
      lStartup1(
          &pInfo,
          {.Caption = L"System started at", .Height = 13, .Align = TAlign::alTop, .Name = L"lStartup1"}),
      lStartup(&pInfo, {.Height = 13, .Align = TAlign::alTop, .Name = L"lStartup"}),
      lSes(&pInfo, {.Align = TAlign::alClient, .Name = L"lSes"}),
      pFilter(this, {.Height = 28, .Align = TAlign::alTop, .Name = L"pFilter"}),
      eFilter(&pFilter, {.Width = 220, .Align = TAlign::alRight, .Name = L"eFilter"}),
      bClearFilter(&pFilter,
                   {.Caption = L"X", .Width = 26, .Align = TAlign::alRight, .Name = L"bClearFilter"}),
      bRefresh(&pFilter, {.Caption = L"Refresh", .Width = 80, .Align = TAlign::alRight, .Name = L"bRefresh"}),
      bRunAsAdmin(
          &pFilter,
          {.Caption = L"Elevate privileges", .Width = 120, .Align = TAlign::alRight, .Name = L"bRunAsAdmin"}),
      obTabs(&pFilter, {.Align = TAlign::alClient, .Name = L"obTabs"}),
      pc(this, {.Align = TAlign::alClient, .Name = L"pc"}),
      mJournal(CreateCards(), {.Align = TAlign::alClient, .Name = L"mJournal"}), FActions(this),
      FilterTimer(500, true), FListBehaviours(*this), ilSmall(TImageList::SystemList(false)),
      ilLarge(TImageList::SystemList(true)), FArgs(AArgs) {
    // Becomes the application's main form only if there is none yet; the destructor clears it only
    // while it is still this window.
    if (!TApplication::Instance().MainForm()) TApplication::Instance().SetMainForm(this);
    CloseAction = TCloseAction::caFree;
    // Created before FReputation, which is handed FSync.get() further down.
    FSync = std::make_unique<TUISynchronizer>();
    // A new memo line is appended when the journal index is past the memo's last line or the memo
    // is empty; otherwise the last line is replaced, as when a write continues the current line.
    // Example: 3 lines, index 3 appends and index 2 replaces. Index 0 is appended when the memo
    // has no text, even if LineCount reports a line.
    FJournal.OnChange = [this](std::size_t AIndex) {
        if (AIndex + 1 > static_cast<std::size_t>(mJournal.LineCount()) || mJournal.LineCount() == 0 ||
            (AIndex == 0 && GetWindowTextLengthW(mJournal.Handle()) == 0))
            mJournal.AppendLine(FJournal.Lines()[AIndex]);
        else
            mJournal.ReplaceLastLine(FJournal.Lines()[AIndex]);
    };
    // The list of the shown page; nullptr when no card is active or before CreatePages has filled
    // FPages.
    FListBehaviours.OnGetActiveList = [this]() -> TTreeList* {
        const int active = pc.ActiveCard();
        return active >= 0 && active < static_cast<int>(FPages.size()) ? Page(active).ShownList() : nullptr;
    };

    CreateHeader();
    CreateCommands();
    CreateTray();
    OnDisplayChange = [this](int AWidth, int AHeight, int ABitsPerPixel) {
        WriteJournal(L"Display resolution changed to " + std::to_wstring(AWidth) + L"x" +
                     std::to_wstring(AHeight) + L"x" + std::to_wstring(ABitsPerPixel));
    };
    // While quitting is not allowed, closing minimizes and hides every form of the thread, so only
    // the tray icon remains; otherwise Shutdown runs before the close proceeds.
    OnCloseQuery = [this](bool& ACanClose) {
        if (!FQuitAllowed) {
            ACanClose = false;
            for (TForm* form : ThreadForms()) {
                ShowWindow(form->Handle(), SW_MINIMIZE);
                form->Hide();
            }
            return;
        }
        Shutdown();
    };
    // Read from the application's value set, because the window's own set is registered only
    // later, in LoadSettings.
    if (FArgs.AppSettings && SettingBool(FArgs.AppSettings->StoredValues(), L"StartMin", false))
        SetWindowState(TWindowState::wsMinimized);

    // Never 0, even if the query returns 0.
    FCPUCount = std::max<std::uint32_t>(1, TSystemValues::LogicalCPUCount());
    if (FArgs.Debug) {
        FJournal.SetLogFile(FArgs.LogFile);
        WriteJournal(L"Log file is saved to " + FArgs.LogFile);
    }
    WriteJournal(L"CPU count = " + std::to_wstring(FCPUCount));
    LARGE_INTEGER freq{};
    QueryPerformanceFrequency(&freq);
    WriteJournal(L"QueryPerformanceFrequency = " + std::to_wstring(freq.QuadPart));
    EnablePrivilege(L"SeDebugPrivilege");
    EnablePrivilege(L"SeSecurityPrivilege");
    ReenablePerformanceCounters();
    // Provisional; AfterRestore sets it again from HideOnClose.
    FQuitAllowed = true;
    SetPriorityClass(GetCurrentProcess(), HIGH_PRIORITY_CLASS);
    // Runs before this instance's own file is named below.
    DeleteStaleThreadDescFiles();

    CreateProcessMonitor();
    LoadSettings();
    // A work-area high window, 1024 wide (800 on small screens), centred horizontally.
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    // Screens narrower than 801 pixels get 800. Example: a 1920-wide work area and width 1024 give
    // a left edge of (1920 - 1024) / 2 = 448.
    const int width = GetSystemMetrics(SM_CXSCREEN) < 801 ? 800 : 1024;
    SetBounds(work.left + (work.right - work.left - width) / 2, work.top, width, work.bottom - work.top);
    // A pointer size of 8 means a 64-bit build, and the caption then gets " 64".
    if (sizeof(void*) == 8) SetCaption(Caption() + L" 64");

    FTDIFile = ThreadDescFileName(ExecutablePath(), TSystemValues::SessionID(), GetCurrentProcessId());
    CreateOtherMonitors();
    FReputation = std::make_unique<TFileReputation>(FSync.get(), SystemHttpTransportFactory());
    JournalSources = SystemJournalSources(FArgs.ComputerName);
    CreatePages();
    ToolWindows.OpenedFiles = [this] { ShowOpenedFilesWindow(this, DebugMode()); };
    ToolWindows.MachineJournal = [this] { ShowMachineJournal(); };
    ToolWindows.UserAccounts = [this] { ShowUserAccounts(); };
    ConnectWindowTools();
    OnProcMonitor = [this](DWORD APid) { ShowProcessMonitorOf(*this, APid); };
    // The monitors run before the first card is activated, so the first page shown finds them
    // started.
    StartMonitors();
    pc.SetActiveCard(0);
    FindSystemIcons();
    // Example: an elevated administrator on Vista or later gets no button.
    FElevationOffered = ElevationOffered(GetOSVersion() >= osVista, IsProgramElevated(), IsAdmin());
    bRunAsAdmin.SetVisible(FElevationOffered);
}

// True for any non-administrator; for an administrator, only on Vista or later without elevation.
// Example: (true, true, true) gives false and (false, false, false) gives true.
bool ElevationOffered(bool AVistaOrLater, bool AElevated, bool AIsAdmin) {
    return (AVistaOrLater && !AElevated) || !AIsAdmin;
}

TWinControl* Twnd_kq_Main::CreateCards() {
    // Cards and their tabs; the journal tab stays hidden until Ctrl+Shift+Alt+D. Returns the journal's card.
    for (int i = 0; i < mpCount; ++i) {
        pc.AddCard(kCardNames[i]);
        auto tab =
            std::make_unique<TOmniBar>(&obTabs, TControlArgs{.Caption = kPageCaptions[i],
                                                             .Width = 96,
                                                             .Align = TAlign::alLeft,
                                                             .Name = L"obTab" + std::to_wstring(i + 1)});
        // Tab i selects page i, and FTabs[i] belongs to page i, which the uses of FTabs[mpDebug]
        // and FTabs[page] rely on.
        tab->MakeTab(1, i, [this, i] { SelectPage(i); });
        FTabs.push_back(std::move(tab));
    }
    // Only ShowDebugPage makes this tab visible again.
    FTabs[mpDebug]->SetVisible(false);
    return &pc.Card(mpDebug);
}

void Twnd_kq_Main::CreateCommands() {
    // F5, the Refresh button and the filter timer all end in DoRefresh.
    acRefresh = &FActions.Add(
        L"Refresh", [this] { DoRefresh(); }, TextToShortCut(L"F5"));
    AddActionList(&FActions);
    bRefresh.OnClick = [this] { DoRefresh(); };
    bRunAsAdmin.OnClick = [this] { RunAsAdministrator(); };
    eFilter.OnChange = [this] { FilterChanged(); };
    // FilterChanged restarts this timer on each edit, so the refresh runs once the typing pauses.
    FilterTimer.OnTimer = [this] { DoRefresh(); };
    // The timer is stopped so the edit's change does not bring a second, delayed refresh after the
    // immediate one.
    bClearFilter.OnClick = [this] {
        eFilter.SetText(L"");
        FilterTimer.SetEnabled(false);
        DoRefresh();
        ::SetFocus(eFilter.Handle());
    };
}

void Twnd_kq_Main::LoadSettings() {
    // The main window's own value set and layout, in the same settings file.
    if (FArgs.AppSettings) LayoutManager().SetStorage(FArgs.AppSettings->Storage());
    TMainSettingsDefaults defaults;
    defaults.ComputerName = FArgs.ComputerName;
    defaults.ExeFolder = ExecutableFolder();
    defaults.SystemDisk = TSystemValues::SystemDisk();
    // The defaults depend on the machine and the program's folder, so they are computed here
    // rather than fixed.
    RegisterMainSettings(LayoutManager().StoredValues(), defaults);
    SetLayoutControl(true);
    // Each restore of the layout applies the stored options through AfterRestore.
    LayoutManager().OnAfterRestore = [this](TLayoutManager&) { AfterRestore(); };
    WriteJournal(L"Layout Manager initialized");
}

void Twnd_kq_Main::FindSystemIcons() {
    // A failed lookup leaves an empty folder, so the paths below then point at the drive root.
    wchar_t windows[MAX_PATH] = {}, system[MAX_PATH] = {}, programs[MAX_PATH] = {};
    if (!GetWindowsDirectoryW(windows, MAX_PATH)) windows[0] = 0;
    if (!GetSystemDirectoryW(system, MAX_PATH)) system[0] = 0;
    if (!GetEnvironmentVariableW(L"ProgramFiles", programs, MAX_PATH)) programs[0] = 0;
    const std::wstring win = std::wstring(windows) + L"\\", sys = std::wstring(system) + L"\\";
    FSystemIcons.Svchost = TImageList::SystemIconIndex(sys + L"svchost.exe");
    FSystemIcons.Regedit = TImageList::SystemIconIndex(win + L"regedit.exe");
    // Looked for first in the Windows folder, then in the system folder; a negative index means no
    // icon was found.
    if (FSystemIcons.Regedit < 0) FSystemIcons.Regedit = TImageList::SystemIconIndex(sys + L"regedit.exe");
    FSystemIcons.IExplore =
        TImageList::SystemIconIndex(std::wstring(programs) + L"\\Internet Explorer\\iexplore.exe");
    FSystemIcons.TaskSchd = TImageList::SystemIconIndex(sys + L"taskschd.msc");
    WriteJournal(L"System images retrieved");
}

void Twnd_kq_Main::RunAsAdministrator() {
    // The mutex is released before the elevated copy starts; on success this instance exits, and
    // on failure the mutex is taken back.
    if (FArgs.ReleaseInstance) FArgs.ReleaseInstance();
    if (RunAsAdmin(Handle(), ExecutablePath(), L"")) {
        ExitProgram();
        return;
    }
    if (FArgs.ReacquireInstance) FArgs.ReacquireInstance();
}

void Twnd_kq_Main::Start() {
    const bool startMin = Setting(L"StartMin", false);
    const bool hideOnMin = Setting(L"HideOnMin", false);
    if (startMin && hideOnMin)
        LayoutManager().Restore(); // stays hidden: only the tray icon shows
    else
        Show();
    // Posted rather than called, so StartupSection runs from the message loop after Show has
    // returned.
    FStartupPosted = true;
    PostMessageW(Handle(), kMsgMainStartup, 0, 0);
    // With StartMin but not HideOnMin, the shown windows are minimized; with both set, the window
    // was never shown.
    if (startMin && !hideOnMin) MinimizeAll();
}

Twnd_kq_Main::~Twnd_kq_Main() {
    // Does nothing if a close already ran it.
    Shutdown();
    DisconnectWindowTools();
    // Pages go before the monitors, whose records their background work uses.
    FPages.clear(); // their background work uses the monitors' records
    FUpdates.reset();
    FReputation.reset();
    FPerfMon.reset();
    FSysProcMon.reset();
    FSvcListMon.reset();
    FNetConMon.reset();
    if (FArgs.Debug) SetMonitorThreadStartHook(nullptr);
    if (TApplication::Instance().MainForm() == this) TApplication::Instance().SetMainForm(nullptr);
}

// The window's set wins only when it holds the name. Example: StartMin absent there but true in
// the application's set gives true.
bool Twnd_kq_Main::Setting(std::wstring_view AName, bool ADefault) {
    if (LayoutManager().StoredValue(AName))
        return SettingBool(LayoutManager().StoredValues(), AName, ADefault);
    return FArgs.AppSettings ? SettingBool(FArgs.AppSettings->StoredValues(), AName, ADefault) : ADefault;
}

std::wstring Twnd_kq_Main::SettingString(std::wstring_view AName) {
    if (LayoutManager().StoredValue(AName)) return SettingText(LayoutManager().StoredValues(), AName);
    return FArgs.AppSettings ? SettingText(FArgs.AppSettings->StoredValues(), AName) : std::wstring();
}

std::int64_t Twnd_kq_Main::SettingInt(std::wstring_view AName, std::int64_t ADefault) {
    if (LayoutManager().StoredValue(AName))
        return vantora::SettingInt(LayoutManager().StoredValues(), AName, ADefault);
    return FArgs.AppSettings ? vantora::SettingInt(FArgs.AppSettings->StoredValues(), AName, ADefault)
                             : ADefault;
}

void Twnd_kq_Main::AfterRestore() {
    // Ignored while SwitchStyle is changing the style.
    if (FCustomStyleChanging) return;
    // The system menu item is added only on the first restore; later restores keep it.
    if (!FAfterRestoreDone) {
        FAfterRestoreDone = true;
        AddSystemMenuItem(kStayOnTopCommand, L"Stay On Top", [this] {
            SetStayOnTop(!StayOnTop());
            SetSystemMenuItemChecked(kStayOnTopCommand, StayOnTop());
        });
        SetSystemMenuItemChecked(kStayOnTopCommand, StayOnTop());
    }
    RestoreActivePage();
    // HideOnClose on makes closing hide the windows instead of quitting.
    FQuitAllowed = !Setting(L"HideOnClose", false);
    RegisterHotKeys();
    ApplySampleSettings();
    // A restored page whose tab is hidden gives way to the nearest shown page before it.
    int page = std::clamp(pc.ActiveCard(), 0, mpCount - 1);
    while (page > 0 && !FTabs[page]->Visible())
        --page;
    for (auto& tab : FTabs)
        if (tab->TabIndex == page) tab->SetSelected(true);
    pc.SetActiveCard(page);
    pcCardChange(page);
    SetTheme();
}

void Twnd_kq_Main::ApplySampleSettings() {
    if (FSysProcMon) {
        // Bounded as the Preferences bound it: a value edited into the file by hand must not overflow.
        const std::int64_t period =
            std::clamp(SettingInt(L"SamplePeriod", 0), kMinSamplePeriod, kMaxSamplePeriod);
        // Seconds to milliseconds: 2 becomes 2000. A missing value (0) is raised to
        // kMinSamplePeriod.
        FSysProcMon->SetSamplePeriod(static_cast<std::uint32_t>(period * 1000));
        // 0 selects the current value; any other number selects the average.
        FSysProcMon->SetSampleMethod(SettingInt(L"SampleMethod", 1) == 0 ? smCurrent : smAverage);
    }
    TSampleSettings sample;
    // Read from the window's set only, without the application fallback.
    sample.FileName = SettingText(LayoutManager().StoredValues(), L"SampleFilename");
    sample.DayFile = Setting(L"SampleDayFile", true);
    sample.ProcFilter =
        ParseSampleProcFilter(SettingText(LayoutManager().StoredValues(), L"SampleProcFilter"));
    SetSampleSettings(std::move(sample));
}

void Twnd_kq_Main::RestoreActivePage() {
    if (Setting(L"RestorePage", false)) {
        RegisterComponent(pc, {L"ActiveCard"});
        RestoreLayout(pc);
    } else {
        // With the option off, the stored page is removed, so turning it on later does not bring
        // back an old page.
        LayoutManager().Delete(TLayoutManagerControl::Key(pc));
    }
}

void Twnd_kq_Main::DpiChanged(int AOldDpi, int ANewDpi) {
    WriteJournal(L"DPI changed from " + std::to_wstring(AOldDpi) + L" to " + std::to_wstring(ANewDpi));
    // The form adjusts itself first, then each page.
    TLMForm::DpiChanged(AOldDpi, ANewDpi);
    for (const auto& page : FPages)
        page->DpiChanged(AOldDpi, ANewDpi);
}

// Ids 1 and 2 are the ones RegisterHotKeys registers. Nothing happens when there is no window
// under the cursor or its process cannot be found.
void Twnd_kq_Main::HotKey(int AId) {
    POINT at;
    if (!GetCursorPos(&at)) return;
    HWND window = WindowFromPoint(at);
    DWORD pid = 0;
    if (!window || !GetWindowThreadProcessId(window, &pid)) return;
    if (AId == 1 && OnWinExplorer) OnWinExplorer(pid, window);
    if (AId == 2 && OnProcMonitor) OnProcMonitor(pid);
}

void Twnd_kq_Main::DeviceChange() {
    if (OnDisksChanged) OnDisksChanged();
    for (const auto& page : FPages)
        page->DevicesChanged();
}

// Each file matching the pattern is deleted; when nothing matches, FindFirstFileW fails and the
// function returns.
void Twnd_kq_Main::DeleteStaleThreadDescFiles() {
    // Files left by instances of this session that ended without cleaning up.
    const std::wstring pattern = ThreadDescFilePattern(ExecutablePath(), TSystemValues::SessionID());
    const std::wstring folder = pattern.substr(0, pattern.find_last_of(L'\\') + 1);
    WIN32_FIND_DATAW found;
    TFindHandle find(FindFirstFileW(pattern.c_str(), &found));
    if (!find) return;
    do {
        DeleteFileW((folder + found.cFileName).c_str());
    } while (FindNextFileW(find.Get(), &found));
}

void Twnd_kq_Main::AttachList(TTreeList& AList, TListBehaviourOptions AOptions) {
    FListBehaviours.Attach(AList, std::move(AOptions));
}

LRESULT Twnd_kq_Main::WndProc(UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
    switch (AMsg) {
    case kMsgMainStartup:
        StartupSection();
        return 0;
    case WM_QUERYENDSESSION:
        // The session is ending, so quitting is allowed and the close query does not just hide the
        // windows.
        FTrayIcon.SetTrayVisible(false);
        FQuitAllowed = true;
        Close();
        break;
    case WM_ENDSESSION:
        FQuitAllowed = true;
        Close();
        break;
    case WM_DEVICECHANGE:
        DeviceChange();
        break;
    case WM_HOTKEY:
        HotKey(static_cast<int>(AWParam));
        return 0;
    case WM_WTSSESSION_CHANGE:
        if (OnSessionChange)
            OnSessionChange(static_cast<std::uint32_t>(AWParam), static_cast<std::uint32_t>(ALParam));
        return 0;
    default:
        break;
    }
    return TLMForm::WndProc(AMsg, AWParam, ALParam);
}

// Each shortcut handled here returns true, so the key goes no further.
bool Twnd_kq_Main::PreTranslateMessage(MSG& AMsg) {
    const bool keyDown = AMsg.message == WM_KEYDOWN || AMsg.message == WM_SYSKEYDOWN;
    // Ctrl+Shift+Alt+D (Alt makes it a system key).
    if (keyDown && (AMsg.wParam == 'D' || AMsg.wParam == 100) && KeyDown(VK_CONTROL) && KeyDown(VK_SHIFT) &&
        (AMsg.message == WM_SYSKEYDOWN || KeyDown(VK_MENU))) {
        ShowDebugPage();
        return true;
    }
    // Ctrl+Tab and Ctrl+Shift+Tab move between the pages, from whichever control has the focus.
    if (AMsg.message == WM_KEYDOWN && AMsg.wParam == VK_TAB && KeyDown(VK_CONTROL) && !KeyDown(VK_MENU) &&
        (AMsg.hwnd == Handle() || IsChild(Handle(), AMsg.hwnd))) {
        SelectNextPage(!KeyDown(VK_SHIFT));
        return true;
    }
    return TLMForm::PreTranslateMessage(AMsg);
}

void Twnd_kq_Main::ShowDebugPage() {
    FTabs[mpDebug]->SetVisible(true);
    SelectPage(mpDebug);
}

TMainPage& Twnd_kq_Main::ActivePage() const {
    // Clamped, so no active card (-1) gives page 0.
    return Page(std::clamp(pc.ActiveCard(), 0, mpCount - 1));
}

void Twnd_kq_Main::SelectPage(int APage) {
    if (APage < 0 || APage >= mpCount) return;
    for (auto& tab : FTabs)
        if (tab->TabIndex == APage) tab->SetSelected(true);
    // The card change runs only for a real switch, so selecting the shown page does nothing more
    // than mark its tab.
    if (pc.ActiveCard() != APage) {
        pc.SetActiveCard(APage);
        pcCardChange(APage);
    }
}

void Twnd_kq_Main::SelectNextPage(bool AForward) {
    const int from = pc.ActiveCard();
    for (int step = 1; step < mpCount; ++step) {
        // Wraps both ways. Example: from 0 backwards, (0 - 1) % 10 is -1 in C++, and (-1 + 10) %
        // 10 gives 9; a hidden tab 9 moves the search on to 8.
        const int page = ((from + (AForward ? step : -step)) % mpCount + mpCount) % mpCount;
        if (FTabs[page]->Visible()) {
            SelectPage(page);
            return;
        }
    }
}

void Twnd_kq_Main::StartupSection() {
    WriteJournal(L"STARTUP section started");
    FTrayIcon.SetTrayVisible(true);
    // Hidden here as well, since the window may have been shown after Start.
    if (Setting(L"HideOnMin", false) && Setting(L"StartMin", false)) Hide();
    UpdateStatusLabels();
    ConnectMonitorEvents();
    // Runs after ConnectMonitorEvents, so the pages load with the monitor events already in place.
    for (const auto& page : FPages)
        page->StartupLoad();
    if (Setting(L"StartDE", false)) StartDesktopExplorer();
    StartUpdates();
    RegisterSessionNotification();
    WriteJournal(L"Current monitor DPI: " + std::to_wstring(FormDpi()));
    if (OnStartupFinished) OnStartupFinished();
    WriteJournal(L"STARTUP section finished");
}

void Twnd_kq_Main::RegisterHotKeys() {
    const TShortCut keys[2] = {static_cast<TShortCut>(SettingInt(L"WinExpHotKey", 0)),
                               static_cast<TShortCut>(SettingInt(L"ProcMonHotKey", 0))};
    for (int id = 1; id <= 2; ++id) {
        // Unregistered first so that registering again after a settings change does not fail on
        // the existing id.
        UnregisterHotKey(Handle(), id);
        const TShortCut key = keys[id - 1];
        const bool registered =
            ShortCutKey(key) && RegisterHotKey(Handle(), id, ShortCutHotKeyModifiers(key), ShortCutKey(key));
        if (id == 1) WinExpHotKeyRegistered(registered ? key : 0);
    }
}

void Twnd_kq_Main::RegisterSessionNotification() {
    using TRegister = BOOL(WINAPI*)(HWND, DWORD);
    // Bound once per process; when the function cannot be bound, no notification is registered.
    static const auto reg = BindSystemFunction<TRegister>(L"wtsapi32.dll", "WTSRegisterSessionNotification");
    if (FSN) UnregisterSessionNotification();
    if (!reg) return;
    // The terminal-services service may not answer yet early in a logon; a few immediate retries, not an
    // endless loop.
    for (int attempt = 0; attempt < 5; ++attempt) {
        // Retried only while the error is RPC_S_INVALID_BINDING, at most 5 times and with no wait.
        FSN = reg(Handle(), 1) != FALSE;
        if (FSN || GetLastError() != RPC_S_INVALID_BINDING) break;
    }
}

void Twnd_kq_Main::UnregisterSessionNotification() {
    using TUnregister = BOOL(WINAPI*)(HWND);
    static const auto unreg =
        BindSystemFunction<TUnregister>(L"wtsapi32.dll", "WTSUnRegisterSessionNotification");
    // Skipped when no registration is held or the window has no handle; FSN is cleared in every
    // case.
    if (FSN && unreg && Handle()) unreg(Handle());
    FSN = false;
}

void Twnd_kq_Main::Shutdown() {
    // Guarded so the close query and the destructor together run it only once.
    if (FShutDown) return;
    FShutDown = true;
    WriteJournal(L"Terminating...begin");
    FilterTimer.SetEnabled(false);
    if (FUpdates) FUpdates->Shutdown();
    // Pending checks are stopped before the monitors.
    if (FCheckTask) FCheckTask->Cancel();
    if (FCheckSync) FCheckSync->Shutdown();
    StopMonitors();
    WriteJournal(L"Monitor threads terminated");
    UnregisterSessionNotification();
    // This instance's thread-description file goes with it.
    if (!FTDIFile.empty()) DeleteFileW(FTDIFile.c_str());
    if (Handle()) {
        UnregisterHotKey(Handle(), 1);
        UnregisterHotKey(Handle(), 2);
    }
    FTrayIcon.SetTrayVisible(false);
    WriteJournal(L"Terminating...end");
}

void Twnd_kq_Main::MinimizeAll() {
    const bool hide = Setting(L"HideOnMin", false);
    for (TForm* form : ThreadForms()) {
        ShowWindow(form->Handle(), SW_MINIMIZE);
        if (hide) form->Hide();
    }
}

void Twnd_kq_Main::RestoreAll() {
    for (TForm* form : ThreadForms()) {
        // Only forms that are hidden or minimized are brought back.
        if (!IsWindowVisible(form->Handle()) || IsIconic(form->Handle())) {
            form->SetWindowState(TWindowState::wsNormal);
            form->Show();
            ShowWindow(form->Handle(), SW_RESTORE);
        }
    }
    SetForegroundWindow(Handle());
    ::SetFocus(Handle());
}

void Twnd_kq_Main::ExitProgram() {
    // Lets the close query allow the quit, even with HideOnClose set.
    FQuitAllowed = true;
    Close();
}

void Twnd_kq_Main::pcCardChange(int ANewPage) {
    // The page that was shown is told it is hidden, but not when the same page is shown again.
    if (FShownPage >= 0 && FShownPage != ANewPage) Page(FShownPage).Hidden();
    FShownPage = ANewPage;
    TMainPage& page = Page(ANewPage);
    const TPageTraits& traits = page.Traits();
    eFilter.SetVisible(traits.HasFilter);
    bClearFilter.SetVisible(traits.HasFilter);
    // The session and start labels take the filter's place on the pages without one.
    for (TLabel* label : {&lSes, &lStartup1, &lStartup})
        label->SetVisible(!traits.HasFilter);
    bRefresh.SetVisible(traits.Refreshable);
    acRefresh->SetEnabled(traits.Refreshable);
    if (traits.HasFilter) {
        // Showing the page's own text is not a change of its filter.
        FilterTimer.SetEnabled(false);
        eFilter.SetText(page.FilterText());
        FilterTimer.SetEnabled(false);
    }
    page.Shown();
    // The new page may or may not ask for the monitors' ticks, so their pace is set again.
    UpdateMonitorPace();
}

void Twnd_kq_Main::FilterChanged() {
    FilterTimer.Restart();
}

void Twnd_kq_Main::DoRefresh() {
    // The active page refreshes with the current filter text.
    ActivePage().Refresh(eFilter.Text());
}

void Twnd_kq_Main::SetSampleSettings(TSampleSettings ASettings) {
    // Locked because the monitor thread uses the same settings.
    std::lock_guard lock(FSampleLock);
    FSampleSettings = std::move(ASettings);
}

void Twnd_kq_Main::SwitchStyle(bool ADark) {
    // Does nothing if the style is already the one asked for.
    if (ADark == TTheme::Instance().Dark()) return;
    // Keeps AfterRestore from running during the switch.
    FCustomStyleChanging = true;
    // Registered again only if it was registered before.
    const bool notified = FSN;
    UnregisterSessionNotification();
    TTheme::Instance().SetDark(ADark);
    if (notified) RegisterSessionNotification();
    RegisterHotKeys();
    SetTheme();
    FCustomStyleChanging = false;
}

void Twnd_kq_Main::SetTheme() {
    // The tabs and the tab bar first, then each page.
    for (auto& tab : FTabs)
        tab->SetTheme();
    obTabs.SetTheme();
    for (const auto& page : FPages)
        page->ThemeChanged();
}

} // namespace vantora
