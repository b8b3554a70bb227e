#include "app/main/MainWindow.h"
#include <cmath>
#include <cstdio>
#include "Version.h"
#include "app/processes/ProcessesPage.h"
#include "core/settings/AppSettings.h"
#include "core/text/CaseFold.h"
#include "core/text/FormatDuration.h"
#include "core/settings/ShortCut.h"
#include "core/process/ThreadTexts.h"
#include "core/text/Trim.h"
#include "platform/base/Elevation.h"
#include "platform/text/LocalTime.h"
#include "platform/base/OSName.h"
#include "platform/base/OSVersionInfo.h"
#include "platform/text/UserLocale.h"
#include "platform/process/ProcessLauncher.h"
#include "platform/performance/PerfCounterSwitch.h"
#include "platform/performance/PdhQuery.h"
#include "platform/performance/ProcessorQueries.h"
#include "platform/base/SystemLibrary.h"
#include "platform/performance/SystemValues.h"
#include "ui/window/Application.h"
#include "ui/paint/Theme.h"
#include "ui/commands/TrayIconImage.h"

namespace vantora {

namespace {

constexpr COLORREF kGaugeBack = RGB(0x14, 0x14, 0x14);
constexpr COLORREF kOrange = RGB(0xFF, 0x80, 0x00);
constexpr COLORREF kLime = RGB(0x00, 0xFF, 0x00);
constexpr COLORREF kBlue = RGB(0x32, 0x75, 0xC5);
constexpr COLORREF kYellow = RGB(0xFF, 0xFF, 0x00);

const wchar_t* const kPageCaptions[mpCount] = {L"Processes", L"Services",     L"Sessions", L"Autoruns",
                                               L"Network",   L"Disk I/O",     L"GPU",      L"Performance",
                                               L"System",    L"Debug Journal"};
const wchar_t* const kCardNames[mpCount] = {L"tsProc", L"tsSvc", L"tsSes",  L"tsStartup", L"tsNet",
                                            L"tsIO",   L"tsGPU", L"tsPerf", L"tsSys",     L"tsDebug"};

TDateTime LocalNow() {
    FILETIME ft;
    GetSystemTimeAsFileTime(&ft);
    return FileTimeToLocalDateTime((std::uint64_t{ft.dwHighDateTime} << 32) | ft.dwLowDateTime, true);
}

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

DWORD CurrentSession() {
    DWORD session = 0;
    return ProcessIdToSessionId(GetCurrentProcessId(), &session) ? session : 0;
}

UINT HotKeyModifiers(TShortCut AShortCut) {
    UINT mods = 0;
    if (AShortCut & scShift) mods |= MOD_SHIFT;
    if (AShortCut & scCtrl) mods |= MOD_CONTROL;
    if (AShortCut & scAlt) mods |= MOD_ALT;
    return mods;
}

void SetupGauge(TGaugeEx& AGauge, COLORREF AFore, COLORREF ABack) {
    AGauge.SetForeColor(AFore);
    AGauge.SetBackColor(ABack);
    AGauge.SetProgressInText(false);
    AGauge.SetFixedFontColor(true);
    AGauge.SetFontColor(RGB(0xFF, 0xFF, 0xFF));
}

} // namespace

// ---- TMemo

TMemo::TMemo(TWinControl* AParent, const TControlArgs& AArgs)
    : TNativeControl(AParent, {L"EDIT",
                               WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_READONLY |
                                   ES_AUTOVSCROLL | ES_AUTOHSCROLL,
                               0, AArgs.Caption, AArgs.X, AArgs.Y, AArgs.Width, AArgs.Height}) {
    SetName(AArgs.Name);
    if (AArgs.Align != TAlign::alNone) SetAlign(AArgs.Align);
    if (Handle()) SendMessageW(Handle(), EM_SETLIMITTEXT, 0, 0);
}

void TMemo::AppendLine(const std::wstring& ALine) {
    if (!Handle()) return;
    const std::wstring text = (GetWindowTextLengthW(Handle()) ? L"\r\n" : L"") + ALine;
    const int end = GetWindowTextLengthW(Handle());
    SendMessageW(Handle(), EM_SETSEL, end, end);
    SendMessageW(Handle(), EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
}

void TMemo::ReplaceLastLine(const std::wstring& ALine) {
    if (!Handle()) return;
    const int lines = LineCount();
    const int start = static_cast<int>(SendMessageW(Handle(), EM_LINEINDEX, lines - 1, 0));
    const int end = GetWindowTextLengthW(Handle());
    SendMessageW(Handle(), EM_SETSEL, start, end);
    SendMessageW(Handle(), EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(ALine.c_str()));
}

int TMemo::LineCount() const {
    return Handle() ? static_cast<int>(SendMessageW(Handle(), EM_GETLINECOUNT, 0, 0)) : 0;
}

// ---- Twnd_kq_Main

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
      mJournal(CreatePages(), {.Align = TAlign::alClient, .Name = L"mJournal"}), FActions(this),
      FilterTimer(500, true), FListBehaviours(*this), ilSmall(TImageList::SystemList(false)),
      ilLarge(TImageList::SystemList(true)), FArgs(AArgs) {
    if (!TApplication::Instance().MainForm()) TApplication::Instance().SetMainForm(this);
    FJournal.OnChange = [this](std::size_t AIndex) {
        if (AIndex + 1 > static_cast<std::size_t>(mJournal.LineCount()) || mJournal.LineCount() == 0 ||
            (AIndex == 0 && GetWindowTextLengthW(mJournal.Handle()) == 0))
            mJournal.AppendLine(FJournal.Lines()[AIndex]);
        else
            mJournal.ReplaceLastLine(FJournal.Lines()[AIndex]);
    };
    CloseAction = TCloseAction::caFree;
    FListBehaviours.OnGetActiveList = [this]() -> TTreeList* {
        const int page = pc.ActiveCard();
        return page >= 0 && page < mpCount ? FPageLists[page] : nullptr;
    };
    FSync = std::make_unique<TUISynchronizer>();

    // Header gauges: dark backgrounds, orange, lime and blue fills; the up-time gauge only shows text.
    SetupGauge(PowerGauge, kOrange, kGaugeBack);
    SetupGauge(CPUGauge, kLime, kGaugeBack);
    SetupGauge(MemGauge, kBlue, kGaugeBack);
    SetupGauge(CPGauge, kLime, kGaugeBack);
    SetupGauge(MPGauge, kBlue, kGaugeBack);
    SetupGauge(IOPGauge, kOrange, kGaugeBack);
    TimeGauge.SetForeColor(kYellow);
    TimeGauge.SetBackColor(kYellow);
    TimeGauge.SetProgressInText(false);
    TimeGauge.SetFixedFontColor(true);
    TimeGauge.SetFontColor(RGB(0, 0, 0));
    TimeGauge.SetMaxValue(0);
    MemGauge.SetProgressInText(true);
    CPGauge.SetHint(L"Max CPU process");
    MPGauge.SetHint(L"Max memory process");
    IOPGauge.SetHint(L"Max I/O process");
    TimeGauge.SetHint(L"Up-time");
    for (TGaugeEx* g : {&PowerGauge, &CPUGauge, &MemGauge, &CPGauge, &MPGauge, &IOPGauge, &TimeGauge})
        g->SetText(L"");

    acRefresh = &FActions.Add(
        L"Refresh", [this] { DoRefresh(); }, TextToShortCut(L"F5"));
    AddActionList(&FActions);
    bRefresh.OnClick = [this] { DoRefresh(); };
    bRunAsAdmin.OnClick = [this] { RunAsAdministrator(); };
    eFilter.OnChange = [this] { FilterChanged(); };
    FilterTimer.OnTimer = [this] { DoRefresh(); };
    bClearFilter.OnClick = [this] {
        eFilter.SetText(L"");
        FilterTimer.SetEnabled(false);
        DoRefresh();
        ::SetFocus(eFilter.Handle());
    };

    // Tray icon with its menu.
    FTrayIcon.SetIcon(LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1)));
    FTrayIcon.SetTrayHint(TEXT(VANTORA_TITLE));
    pmTray.Add(L"Restore", [this] { RestoreAll(); });
    pmTray.AddSeparator();
    pmTray.Add(L"Exit", [this] { ExitProgram(); });
    FTrayIcon.TrayMenu = &pmTray;
    FTrayIcon.OnDblClick = [this] { RestoreAll(); };

    OnDisplayChange = [this](int AWidth, int AHeight, int ABitsPerPixel) {
        WriteJournal(L"Display resolution changed to " + std::to_wstring(AWidth) + L"x" +
                     std::to_wstring(AHeight) + L"x" + std::to_wstring(ABitsPerPixel));
    };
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

    const bool startMin =
        FArgs.AppSettings && SettingBool(FArgs.AppSettings->StoredValues(), L"StartMin", false);
    if (startMin) SetWindowState(TWindowState::wsMinimized);

    FCPUCount = std::max<std::uint32_t>(1, LogicalProcessorCount());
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
    FQuitAllowed = true;
    SetPriorityClass(GetCurrentProcess(), HIGH_PRIORITY_CLASS);
    DeleteStaleThreadDescFiles();

    CreateMonitors();

    // The main window's own value set and layout, in the same settings file.
    if (FArgs.AppSettings) LayoutManager().SetStorage(FArgs.AppSettings->Storage());
    TMainSettingsDefaults defaults;
    defaults.ComputerName = FArgs.ComputerName;
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    defaults.ExeFolder = std::wstring(self).substr(0, std::wstring(self).find_last_of(L'\\') + 1);
    wchar_t windir[MAX_PATH] = {};
    GetWindowsDirectoryW(windir, MAX_PATH);
    defaults.SystemDisk = std::wstring(windir).substr(0, 2);
    RegisterMainSettings(LayoutManager().StoredValues(), defaults);
    SetLayoutControl(true);
    LayoutManager().OnAfterRestore = [this](TLayoutManager&) { AfterRestore(); };
    WriteJournal(L"Layout Manager initialized");
    FProcPage = std::make_unique<TProcessesPage>(*this);

    // A work-area high window, 1024 wide (800 on small screens), centred horizontally.
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const int width = GetSystemMetrics(SM_CXSCREEN) < 801 ? 800 : 1024;
    SetBounds(work.left + (work.right - work.left - width) / 2, work.top, width, work.bottom - work.top);
    if (sizeof(void*) == 8) SetCaption(Caption() + L" 64");

    FTDIFile = ThreadDescFileName(self, CurrentSession(), GetCurrentProcessId());
    const auto interval = static_cast<std::uint32_t>(SettingInt(L"RefreshInterval", kDefaultRefreshInterval));
    FSvcListMon = std::make_unique<TSvcListMonThread>(FSync.get());
    FSvcListMon->SetInterval(interval);
    FSvcListMon->SetTypes(TServiceTypes::All());
    WriteJournal(L"TSvcListMonThread created");
    FNetConMon = std::make_unique<TNetConMonThread>(FSync.get());
    WriteJournal(L"TNetConMonThread created");
    if (PerformanceDataAvailable()) {
        FPerfMon = std::make_unique<TPerfMonThread>(FSync.get());
        FPerfMon->SetInterval(interval);
        WriteJournal(L"TPerfMonThread created");
    } else {
        // Without the library there is no performance monitor and nothing for these pages to show.
        FTabs[mpIO]->SetVisible(false);
        FTabs[mpGPU]->SetVisible(false);
    }
    // GPU engines are counted only where the counter exists; the performance page adds its counters.
    if (FPerfMon && !FPerfMon->CounterExists(L"\\GPU Engine(*)\\Utilization Percentage"))
        FTabs[mpGPU]->SetVisible(false);

    FSysProcMon->Resume();
    WriteJournal(L"TSysProcMonThread started");
    FSvcListMon->Resume();
    WriteJournal(L"TSvcListMonThread started");
    FNetConMon->Resume();
    WriteJournal(L"TNetConMonThread started");
    if (FPerfMon) {
        FPerfMon->Resume();
        WriteJournal(L"TPerfMonThread started");
    }
    pc.SetActiveCard(0);

    {
        wchar_t windows[MAX_PATH] = {}, system[MAX_PATH] = {}, programs[MAX_PATH] = {};
        GetWindowsDirectoryW(windows, MAX_PATH);
        GetSystemDirectoryW(system, MAX_PATH);
        if (!GetEnvironmentVariableW(L"ProgramFiles", programs, MAX_PATH)) programs[0] = 0;
        const std::wstring win = std::wstring(windows) + L"\\", sys = std::wstring(system) + L"\\";
        FSystemIcons.Svchost = TImageList::SystemIconIndex(sys + L"svchost.exe");
        FSystemIcons.Regedit = TImageList::SystemIconIndex(win + L"regedit.exe");
        if (FSystemIcons.Regedit < 0)
            FSystemIcons.Regedit = TImageList::SystemIconIndex(sys + L"regedit.exe");
        FSystemIcons.IExplore =
            TImageList::SystemIconIndex(std::wstring(programs) + L"\\Internet Explorer\\iexplore.exe");
        FSystemIcons.TaskSchd = TImageList::SystemIconIndex(sys + L"taskschd.msc");
        WriteJournal(L"System images retrieved");
    }
    FElevationOffered = ElevationOffered(GetOSVersion() >= osVista, IsProgramElevated(), IsAdmin());
    bRunAsAdmin.SetVisible(FElevationOffered);
}

bool ElevationOffered(bool AVistaOrLater, bool AElevated, bool AIsAdmin) {
    return (AVistaOrLater && !AElevated) || !AIsAdmin;
}

void Twnd_kq_Main::RunAsAdministrator() {
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    if (FArgs.ReleaseInstance) FArgs.ReleaseInstance();
    if (RunAsAdmin(Handle(), self, L"")) {
        ExitProgram();
        return;
    }
    if (FArgs.ReacquireInstance) FArgs.ReacquireInstance();
}

TWinControl* Twnd_kq_Main::CreatePages() {
    // Pages and their tabs; the journal tab stays hidden until Ctrl+Shift+Alt+D. Returns the journal's card.
    for (int i = 0; i < mpCount; ++i) {
        pc.AddCard(kCardNames[i]);
        auto tab =
            std::make_unique<TOmniBar>(&obTabs, TControlArgs{.Caption = kPageCaptions[i],
                                                             .Width = 96,
                                                             .Align = TAlign::alLeft,
                                                             .Name = L"obTab" + std::to_wstring(i + 1)});
        tab->TabMode = true;
        tab->ButtonMode = true;
        tab->GroupIndex = 1;
        tab->TabIndex = i;
        tab->AutoWidth = true;
        tab->OnClick = [this, i] { SelectPage(i); };
        tab->AdjustSize();
        FTabs.push_back(std::move(tab));
    }
    FTabs[mpDebug]->SetVisible(false);
    return &pc.Card(mpDebug);
}

void Twnd_kq_Main::Start() {
    const bool startMin = Setting(L"StartMin", false);
    const bool hideOnMin = Setting(L"HideOnMin", false);
    if (startMin && hideOnMin)
        LayoutManager().Restore(); // stays hidden: only the tray icon shows
    else
        Show();
    FStartupPosted = true;
    PostMessageW(Handle(), kStartupMessage, 0, 0);
    if (startMin && !hideOnMin) MinimizeAll();
}

Twnd_kq_Main::~Twnd_kq_Main() {
    Shutdown();
    FProcPage.reset(); // its background work uses the process monitor
    FPerfMon.reset();
    FSysProcMon.reset();
    FSvcListMon.reset();
    FNetConMon.reset();
    if (FArgs.Debug) SetMonitorThreadStartHook(nullptr);
    if (TApplication::Instance().MainForm() == this) TApplication::Instance().SetMainForm(nullptr);
}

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

void Twnd_kq_Main::CreateMonitors() {
    if (FArgs.Debug)
        SetMonitorThreadStartHook([this](const std::wstring& AName) {
            if (FSysProcMon) FSysProcMon->SetThreadDesc(GetCurrentThreadId(), AName, FTDIFile);
        });
    FSysProcMon = std::make_unique<TSysProcMonThread>(FSync.get());
    FSysProcMon->SetInterval(
        static_cast<std::uint32_t>(SettingInt(L"RefreshInterval", kDefaultRefreshInterval)));
    FSysProcMon->SetCalculateHash(true);
    FSysProcMon->SetEnumerateHandles(true);
    FSysProcMon->SetEnumerateModules(true);
    FSysProcMon->SetEnumerateThreads(true);
    FSysProcMon->SetEvaluateSymbols(true);
    if (FArgs.Debug) {
        using TSetDescription = HRESULT(WINAPI*)(HANDLE, PCWSTR);
        if (const auto set = BindSystemFunction<TSetDescription>(L"kernel32.dll", "SetThreadDescription"))
            set(GetCurrentThread(), L"Main thread");
    }
    WriteJournal(L"TSysProcMonThread created");
}

void Twnd_kq_Main::AfterRestore() {
    if (FCustomStyleChanging) return;
    if (!FAfterRestoreDone) {
        FAfterRestoreDone = true;
        AddSystemMenuItem(kStayOnTopCommand, L"Stay On Top", [this] {
            SetStayOnTop(!StayOnTop());
            SetSystemMenuItemChecked(kStayOnTopCommand, StayOnTop());
        });
        SetSystemMenuItemChecked(kStayOnTopCommand, StayOnTop());
    }
    RestoreActivePage();
    FQuitAllowed = !Setting(L"HideOnClose", false);
    RegisterHotKeys();
    if (FSysProcMon) {
        FSysProcMon->SetSamplePeriod(static_cast<std::uint32_t>(SettingInt(L"SamplePeriod", 0) * 1000));
        FSysProcMon->SetSampleMethod(SettingInt(L"SampleMethod", 1) == 0 ? smCurrent : smAverage);
    }
    TSampleSettings sample;
    sample.FileName = SettingText(LayoutManager().StoredValues(), L"SampleFilename");
    sample.DayFile = Setting(L"SampleDayFile", true);
    sample.ProcFilter =
        ParseSampleProcFilter(SettingText(LayoutManager().StoredValues(), L"SampleProcFilter"));
    SetSampleSettings(std::move(sample));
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

void Twnd_kq_Main::RestoreActivePage() {
    if (Setting(L"RestorePage", false)) {
        RegisterComponent(pc, {L"ActiveCard"});
        RestoreLayout(pc);
    } else {
        LayoutManager().Delete(TLayoutManagerControl::Key(pc));
    }
}

void Twnd_kq_Main::DpiChanged(int AOldDpi, int ANewDpi) {
    WriteJournal(L"DPI changed from " + std::to_wstring(AOldDpi) + L" to " + std::to_wstring(ANewDpi));
    TLMForm::DpiChanged(AOldDpi, ANewDpi);
}

void Twnd_kq_Main::HotKey(int AId) {
    POINT at;
    if (!GetCursorPos(&at)) return;
    HWND window = WindowFromPoint(at);
    DWORD pid = 0;
    if (!window || !GetWindowThreadProcessId(window, &pid)) return;
    if (AId == 1 && OnWinExplorer) OnWinExplorer(pid, window);
    if (AId == 2 && OnProcMonitor) OnProcMonitor(pid);
}

void Twnd_kq_Main::SetStatusHints() {
    const TLocaleFormat& locale = UserLocale();
    TimeGauge.SetHint(L"Last shutdown: " + FormatLocaleDateTime(TSystemValues::LastShutdown(), locale) +
                      L"\r\nLast boot: " + FormatLocaleDateTime(TSystemValues::BootTime(), locale));
    wchar_t user[256] = {};
    DWORD size = 256;
    if (!GetUserNameW(user, &size)) user[0] = 0;
    const TOSVersionNumbers& v = OperatingSystemVersion();
    wchar_t text[512];
    std::swprintf(text, 512, L"Version: %u.%u.%u    User: %ls\r\nSession: %ls", v.Major, v.Minor, v.Build,
                  user, GetSystemMetrics(SM_REMOTESESSION) ? L"Terminal" : L"Local");
    lOS.SetHint(text);
    lSes.SetCaption(text);
}

void Twnd_kq_Main::DeviceChange() {
    if (OnDisksChanged) OnDisksChanged();
    if (Setting(L"AutoSI", false) && !SystemLoadRunning) RefreshSI();
}

void Twnd_kq_Main::DeleteStaleThreadDescFiles() {
    // Files left by instances of this session that ended without cleaning up.
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    const std::wstring pattern = ThreadDescFilePattern(self, CurrentSession());
    const std::wstring folder = pattern.substr(0, pattern.find_last_of(L'\\') + 1);
    WIN32_FIND_DATAW found;
    TFindHandle find(FindFirstFileW(pattern.c_str(), &found));
    if (!find) return;
    do {
        DeleteFileW((folder + found.cFileName).c_str());
    } while (FindNextFileW(find.Get(), &found));
}

void Twnd_kq_Main::AttachPageList(int APage, TTreeList& AList, TListBehaviourOptions AOptions) {
    FListBehaviours.Attach(AList, std::move(AOptions));
    SetPageList(APage, &AList);
}

void Twnd_kq_Main::SetPageList(int APage, TTreeList* AList) {
    if (APage >= 0 && APage < mpCount) FPageLists[APage] = AList;
}

void Twnd_kq_Main::SetSampleSettings(TSampleSettings ASettings) {
    std::lock_guard lock(FSampleLock);
    FSampleSettings = std::move(ASettings);
}

LRESULT Twnd_kq_Main::WndProc(UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
    switch (AMsg) {
    case kStartupMessage:
        StartupSection();
        return 0;
    case WM_QUERYENDSESSION:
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
    default:
        break;
    }
    return TLMForm::WndProc(AMsg, AWParam, ALParam);
}

bool Twnd_kq_Main::PreTranslateMessage(MSG& AMsg) {
    if (AMsg.message == WM_KEYDOWN && (AMsg.wParam == 'D' || AMsg.wParam == 100) &&
        (GetKeyState(VK_CONTROL) & 0x8000) && (GetKeyState(VK_SHIFT) & 0x8000) &&
        (GetKeyState(VK_MENU) & 0x8000)) {
        ShowDebugPage();
        return true;
    }
    if (AMsg.message == WM_SYSKEYDOWN && (AMsg.wParam == 'D' || AMsg.wParam == 100) &&
        (GetKeyState(VK_CONTROL) & 0x8000) && (GetKeyState(VK_SHIFT) & 0x8000)) {
        ShowDebugPage();
        return true;
    }
    return TLMForm::PreTranslateMessage(AMsg);
}

void Twnd_kq_Main::ShowDebugPage() {
    FTabs[mpDebug]->SetVisible(true);
    SelectPage(mpDebug);
}

void Twnd_kq_Main::SelectPage(int APage) {
    if (APage < 0 || APage >= mpCount) return;
    for (auto& tab : FTabs)
        if (tab->TabIndex == APage) tab->SetSelected(true);
    if (pc.ActiveCard() != APage) {
        pc.SetActiveCard(APage);
        pcCardChange(APage);
    }
}

void Twnd_kq_Main::StartupSection() {
    WriteJournal(L"STARTUP section started");
    FTrayIcon.SetTrayVisible(true);
    if (Setting(L"HideOnMin", false) && Setting(L"StartMin", false)) Hide();
    lOS.SetCaption(FArgs.ComputerName + L" - " + OperatingSystemName());
    lStartup.SetCaption(FormatLocaleDateTime(TSystemValues::BootTime(), UserLocale()));
    SetStatusHints();
    if (FSysProcMon)
        FSysProcMon->SetOnInterval([this](TSysProcMonThread& ASender) { SysProcMonInterval(ASender); });
    if (FSysProcMon)
        FSysProcMon->SetOnSample(
            [this](TSysProcMonThread& ASender, TSampleData& AData) { SysProcMonSample(ASender, AData); });
    FSvcListMon->SetOnInterval([this](TSvcListMonThread& ASender) { SvcListMonInterval(ASender); });
    FNetConMon->SetOnInterval([this](TNetConMonThread& ASender) { NetConMonInterval(ASender); });
    if (FPerfMon) FPerfMon->SetOnInterval([this](TPerfMonThread&) { PerfMonThreadInterval(); });
    RefreshIntfs();
    RefreshAutoruns();
    RefreshMUS();
    RefreshSI();
    RegisterSessionNotification();
    WriteJournal(L"Current monitor DPI: " + std::to_wstring(FormDpi()));
    if (OnStartupFinished) OnStartupFinished();
    WriteJournal(L"STARTUP section finished");
}

void Twnd_kq_Main::RegisterHotKeys() {
    const TShortCut keys[2] = {static_cast<TShortCut>(SettingInt(L"WinExpHotKey", 0)),
                               static_cast<TShortCut>(SettingInt(L"ProcMonHotKey", 0))};
    for (int id = 1; id <= 2; ++id) {
        UnregisterHotKey(Handle(), id);
        const TShortCut key = keys[id - 1];
        if (ShortCutKey(key)) RegisterHotKey(Handle(), id, HotKeyModifiers(key), ShortCutKey(key));
    }
}

void Twnd_kq_Main::RegisterSessionNotification() {
    using TRegister = BOOL(WINAPI*)(HWND, DWORD);
    static const auto reg = BindSystemFunction<TRegister>(L"wtsapi32.dll", "WTSRegisterSessionNotification");
    if (FSN) UnregisterSessionNotification();
    if (!reg) return;
    // The terminal-services service may not answer yet early in a logon; a few immediate retries, not an
    // endless loop.
    for (int attempt = 0; attempt < 5; ++attempt) {
        FSN = reg(Handle(), 1) != FALSE;
        if (FSN || GetLastError() != RPC_S_INVALID_BINDING) break;
    }
}

void Twnd_kq_Main::UnregisterSessionNotification() {
    using TUnregister = BOOL(WINAPI*)(HWND);
    static const auto unreg =
        BindSystemFunction<TUnregister>(L"wtsapi32.dll", "WTSUnRegisterSessionNotification");
    if (FSN && unreg && Handle()) unreg(Handle());
    FSN = false;
}

void Twnd_kq_Main::Shutdown() {
    if (FShutDown) return;
    FShutDown = true;
    WriteJournal(L"Terminating...begin");
    FilterTimer.SetEnabled(false);
    if (FPerfMon) FPerfMon->SetOnInterval(nullptr);
    if (FSysProcMon) {
        FSysProcMon->SetOnInterval(nullptr);
        FSysProcMon->SetOnSample(nullptr);
    }
    if (FSvcListMon) FSvcListMon->SetOnInterval(nullptr);
    if (FNetConMon) FNetConMon->SetOnInterval(nullptr);
    // A monitor blocked in its hand-over to this thread is let go before the threads are asked to stop.
    FSync->Shutdown();
    if (FPerfMon) FPerfMon->Terminate();
    if (FSysProcMon) FSysProcMon->Terminate();
    if (FSvcListMon) FSvcListMon->Terminate();
    if (FNetConMon) FNetConMon->Terminate();
    WriteJournal(L"Monitor threads terminated");
    UnregisterSessionNotification();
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
    FQuitAllowed = true;
    Close();
}

void Twnd_kq_Main::pcCardChange(int ANewPage) {
    const bool filterVisible = ANewPage <= mpNet;
    eFilter.SetVisible(filterVisible);
    bClearFilter.SetVisible(filterVisible);
    // The session and start labels take the filter's place on the pages without one.
    for (TLabel* label : {&lSes, &lStartup1, &lStartup})
        label->SetVisible(!filterVisible);
    bRefresh.SetVisible(ANewPage == mpSes || ANewPage == mpStartup || ANewPage == mpSys || ANewPage == mpNet);
    acRefresh->SetEnabled(ANewPage == mpSes || ANewPage == mpStartup || ANewPage == mpNet ||
                          ANewPage == mpSys);
    const std::wstring* text = nullptr;
    switch (ANewPage) {
    case mpProc:
        text = &FFilter.Proc;
        break;
    case mpSvc:
        text = &FFilter.Svc;
        break;
    case mpSes:
        text = &FFilter.Ses;
        break;
    case mpStartup:
        text = &FFilter.Start;
        break;
    case mpNet:
        text = &FFilter.NetCon;
        break;
    default:
        break;
    }
    if (text) {
        // Showing the page's own text is not a change of its filter.
        FilterTimer.SetEnabled(false);
        eFilter.SetText(*text);
        FilterTimer.SetEnabled(false);
    }
    if (ANewPage == mpSes) RefreshSessions();
    if (FProcPage) FProcPage->PageChanged(ANewPage);
}

void Twnd_kq_Main::FilterChanged() {
    FilterTimer.Restart();
}

void Twnd_kq_Main::DoRefresh() {
    const int page = pc.ActiveCard();
    const std::wstring text = Trim(eFilter.Text());
    switch (page) {
    case mpProc:
        FFilter.ProcChanged = !SameTextNoCase(text, FFilter.Proc);
        FFilter.Proc = text;
        break;
    case mpSvc:
        FFilter.SvcChanged = !SameTextNoCase(text, FFilter.Svc);
        FFilter.Svc = text;
        break;
    case mpSes:
        FFilter.Ses = text;
        RefreshSessions();
        break;
    case mpStartup:
        FFilter.Start = text;
        RefreshAutoruns();
        break;
    case mpNet:
        FFilter.NetCon = text;
        RefreshIntfs();
        break;
    case mpSys:
        RefreshSI();
        break;
    default:
        break;
    }
}

// Entry points of the pages; each page's own work fills them in.
void Twnd_kq_Main::RefreshProcList() {
    if (FProcPage) FProcPage->Refresh();
}
void Twnd_kq_Main::RefreshSessions() {}
void Twnd_kq_Main::RefreshAutoruns() {}
void Twnd_kq_Main::RefreshIntfs() {}
void Twnd_kq_Main::RefreshSI() {}
void Twnd_kq_Main::RefreshMUS() {}
void Twnd_kq_Main::PerfMonThreadInterval() {}
// The service and connection pages rebuild their lists here once their own work lands.
void Twnd_kq_Main::SvcListMonInterval(TSvcListMonThread&) {}
void Twnd_kq_Main::NetConMonInterval(TNetConMonThread&) {}

void Twnd_kq_Main::SysProcMonInterval(TSysProcMonThread& ASender) {
    RefreshProcList();
    try {
        const TDateTimeParts now = DecodeDateTime(LocalNow());
        wchar_t when[64];
        std::swprintf(when, 64, L" - %04d-%02d-%02d %02d:%02d:%02d", now.Year, now.Month, now.Day, now.Hour,
                      now.Minute, now.Second);
        SetCaption(std::wstring(TEXT(VANTORA_TITLE)) + when);
        TimeGauge.SetText(FormatUptime(GetTickCount64(), true, true));
        const double cpu = ASender.GetCPUUsage();
        wchar_t text[64];
        std::swprintf(text, 64, L"CPU: %1.2f%%", cpu);
        CPUGauge.SetText(text);
        CPUGauge.SetProgress(std::lround(cpu));
        MEMORYSTATUSEX mem{sizeof mem};
        if (GlobalMemoryStatusEx(&mem)) {
            MemGauge.SetText(L"Mem: ");
            MemGauge.SetProgress(mem.dwMemoryLoad);
        }
        if (ASender.GetACPower()) {
            PowerGauge.SetText(L"AC Power");
            PowerGauge.SetProgress(0);
        } else {
            std::swprintf(text, 64, L"Battery: %d%%", ASender.GetBatteryRemaining());
            PowerGauge.SetText(text);
            PowerGauge.SetProgress(ASender.GetBatteryRemaining());
        }
        if (Setting(L"CPUTray", false)) UpdateTrayIcon(cpu);
        if (!FPerfMon) PerfMonThreadInterval();
    } catch (...) {
        // One failing step leaves the rest of the header at its last values until the next tick.
    }
    if (!FFirstTickJournalled) {
        FFirstTickJournalled = true;
        WriteJournal(L"First process monitor tick");
        if (OnFirstTick) OnFirstTick();
    }
}

void Twnd_kq_Main::SysProcMonSample(TSysProcMonThread&, TSampleData& AData) {
    // Runs on the monitor thread: only the copy of the sample settings is read, never a control.
    try {
        TSampleSettings settings;
        {
            std::lock_guard lock(FSampleLock);
            settings = FSampleSettings;
        }
        if (settings.FileName.empty()) return;
        const TDateTime now = LocalNow();
        const std::wstring path = SampleFilePath(settings.FileName, settings.DayFile, now);
        const bool fresh = GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES;
        TKernelHandle file(CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                                       FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file) return; // the period is dropped; the next one tries again
        std::wstring text;
        if (fresh) text = std::wstring(kSampleHeader) + L"\r\n";
        for (const TSampleRecord& r : AData)
            if (SampleIncluded(settings, r)) text += FormatSampleLine(now, r) + L"\r\n";
        const int n = WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                          nullptr, nullptr);
        std::string bytes(n > 0 ? n : 0, '\0');
        if (n > 0)
            WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), bytes.data(), n,
                                nullptr, nullptr);
        DWORD written = 0;
        WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    } catch (...) {
        // The monitor keeps running whatever the sample file does.
    }
}

void Twnd_kq_Main::UpdateTrayIcon(double ACPU) {
    TIcon icon = DrawTextIcon(std::to_wstring(std::lround(ACPU)), 16, 16);
    if (!icon) return;
    FTrayIcon.SetIcon(icon.Get());
    FTrayImage = std::move(icon); // the icon drawn before goes once the new one shows
}

void Twnd_kq_Main::ResetTrayIcon() {
    FTrayIcon.SetIcon(LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1)));
    FTrayImage.Reset();
}

void Twnd_kq_Main::SwitchStyle(bool ADark) {
    if (ADark == TTheme::Instance().Dark()) return;
    FCustomStyleChanging = true;
    const bool notified = FSN;
    UnregisterSessionNotification();
    TTheme::Instance().SetDark(ADark);
    if (notified) RegisterSessionNotification();
    RegisterHotKeys();
    SetTheme();
    FCustomStyleChanging = false;
}

void Twnd_kq_Main::SetTheme() {
    for (auto& tab : FTabs)
        tab->SetTheme();
    obTabs.SetTheme();
}

} // namespace vantora
