#pragma once
// The main window: a frame of status header, page tabs, cards, tray icon and the monitors, with the close,
// hide and exit rules. Its pages live in their own feature folders behind TMainPage (app/main/MainPage.h);
// the frame keeps them in a table, in tab order, and knows none of them beyond creating them
// (app/main/MainPages.cpp). Its work is split by job: MainWindow.cpp (life cycle, pages and filter),
// MainHeader.cpp, MainTray.cpp, MainMonitors.cpp.
#include <memory>
#include <mutex>
#include <string>
#include <vector>
#include "app/main/DebugJournal.h"
#include "app/journals/JournalSources.h"
#include "app/main/MainPage.h"
#include "app/main/ToolWindows.h"
#include "app/reputation/FileReputation.h"
#include "app/updates/UpdateScanCycle.h"
#include "core/base/DemandCounter.h"
#include "core/process/SampleFile.h"
#include "engine/NetConMon.h"
#include "engine/PerfMon.h"
#include "engine/SvcListMon.h"
#include "engine/SysProcMon.h"
#include "platform/tools/ShutdownCommands.h"
#include "platform/tools/TaskManagerReplacement.h"
#include "ui/commands/Action.h"
#include "ui/controls/Button.h"
#include "ui/controls/CardPanel.h"
#include "ui/paint/ImageList.h"
#include "ui/status/Gauge.h"
#include "ui/layout/LMForm.h"
#include "ui/lists/ListBehaviours.h"
#include "ui/commands/Menu.h"
#include "ui/controls/Memo.h"
#include "ui/controls/OmniBar.h"
#include "ui/controls/Panel.h"
#include "ui/controls/StdControls.h"
#include "ui/tasks/Timer.h"
#include "ui/commands/TrayIcon.h"
#include "ui/tasks/UISynchronizer.h"
#include "ui/window/PrivateMessages.h"
#include "core/settings/ShortCut.h"
#include "core/tools/SystemTools.h"

namespace vantora {

class TLayoutManager;

// What start-up hands the main window.
struct TMainWindowArgs {
    TLayoutManager* AppSettings = nullptr; // the application value set, open on the settings file
    std::wstring SettingsFile;
    std::wstring LogFile; // empty unless the DEBUG switch is given
    bool Debug = false;
    std::wstring ComputerName; // upper case
    // Lets go of the single-instance mutex while an elevated copy starts (it must not find this one still
    // running and end), and takes it again when the copy could not be started.
    std::function<void()> ReleaseInstance;
    std::function<void()> ReacquireInstance;
    // The performance-data library the counter monitor uses in place of the system's (a test's stand-in);
    // when set, the counter monitor exists even where the system's library is unusable.
    std::function<std::unique_ptr<IPerfQuery>()> CounterQuery;
};

// Whether the "Elevate privileges" button is offered: on an elevated token (or before Vista) only to an
// account outside the Administrators group, otherwise always.
bool ElevationOffered(bool AVistaOrLater, bool AElevated, bool AIsAdmin);

// Pages of the card panel, in tab order.
enum TMainPageIndex { mpProc, mpSvc, mpSes, mpStartup, mpNet, mpIO, mpGPU, mpPerf, mpSys, mpDebug, mpCount };

// The window's copy of the process monitor's records, taken once per pass and shared by the pages. A page
// keeps the copy its list's nodes index into until it rebuilds from the next one.
using TProcessListCopy = std::shared_ptr<const std::vector<TProcessRecord>>;

class Twnd_kq_Main : public TLMForm {
public:
    static constexpr UINT kStayOnTopCommand = 1026;

    explicit Twnd_kq_Main(const TMainWindowArgs& AArgs);
    ~Twnd_kq_Main() override;

    void WriteJournal(const std::wstring& AText, bool ANewLine = true) { FJournal.Write(AText, ANewLine); }
    const TDebugJournal& Journal() const noexcept { return FJournal; }
    void SetTheme();
    // The application icon again in the tray, once CPUTray is turned off.
    void ResetTrayIcon();
    // The visual-style switch (DarkMode changed in the Preferences): every window takes the new style in
    // place; session notifications and hot keys are registered again and the window's own colours applied.
    void SwitchStyle(bool ADark);

    // "Preferences...": the dialog over this window and, once confirmed, the new values applied in the order
    // the options depend on each other (intervals, persistence, tray, page, hot keys, sampling, style).
    bool Preferences();
    void ApplyPreferences();

    // Minimises every window (and hides it with HideOnMin); restores them; "Exit".
    void MinimizeAll();
    void RestoreAll();
    void ExitProgram();

    // Monitor events.
    void SysProcMonInterval(TSysProcMonThread& ASender);
    void ReleaseIdleMonitors();
    void SysProcMonSample(TSysProcMonThread& ASender, TSampleData& AData);

    // Shows the window (or, with StartMin and HideOnMin, only restores its layout) and posts the start-up
    // section to itself.
    void Start();
    // Raised at the end of the start-up section and after the first process monitor tick was handled.
    std::function<void()> OnStartupFinished;
    std::function<void()> OnFirstTick;

    // The pages, by their index in tab order.
    TMainPage& Page(int AIndex) const { return *FPages[static_cast<std::size_t>(AIndex)]; }
    TMainPage& ActivePage() const;
    template <class T> T* FindPage() const {
        for (const auto& page : FPages)
            if (auto* found = dynamic_cast<T*>(page.get())) return found;
        return nullptr;
    }
    // Puts APage in the place of the page with its index (a page whose work arrives later, or a test's).
    void ReplacePage(std::unique_ptr<TMainPage> APage);
    // Shows a page (and its tab); nothing for an index out of range.
    void SelectPage(int APage);
    // The next or the previous page whose tab shows, round the end (Ctrl+Tab, Ctrl+Shift+Tab).
    void SelectNextPage(bool AForward);

    // What the pages share.
    TSysProcMonThread* ProcessMonitor() const noexcept { return FSysProcMon.get(); }
    TSvcListMonThread* ServiceMonitor() const noexcept { return FSvcListMon.get(); }
    TNetConMonThread* ConnectionMonitor() const noexcept { return FNetConMon.get(); }
    TPerfMonThread* CounterMonitor() const noexcept { return FPerfMon.get(); } // only with the library
    // The service and connection monitors pass at their interval only while something shows their rows: the
    // page shown asks for their ticks, or a window holds a demand for them (ptServices, ptConnections);
    // otherwise they pass every kIdleMonitorInterval ms, released by the process monitor's tick, and hold no
    // thread in between. A window keeps the token while it is open. Each keeps its fast pace until its first
    // pass has reached the pages (the Services tab counts from it).
    static constexpr std::uint32_t kIdleMonitorInterval = 30000;
    [[nodiscard]] TDemandCounter::TToken DemandMonitors(unsigned ATicks) {
        return FMonitorDemand.Hold(ATicks);
    }
    // The paced monitors (ptServices, ptConnections) whose first pass has reached the pages.
    unsigned MonitorsDelivered() const noexcept { return FMonitorsDelivered; }
    // Sets the pace of the service and connection monitors from what is shown and held now (and from
    // RefreshInterval, which a changed preference must pass through here).
    void UpdateMonitorPace();
    ISynchronizer* Synchronizer() const noexcept { return FSync.get(); }
    TFileReputation& Reputation() noexcept { return *FReputation; }
    const TProcessListCopy& ProcessList() const noexcept { return FProcessList; }
    bool DebugMode() const noexcept { return FArgs.Debug; }
    const std::wstring& SettingsFile() const noexcept { return FArgs.SettingsFile; }
    const std::wstring& ComputerName() const noexcept { return FArgs.ComputerName; }
    // This instance's thread-description file.
    const std::wstring& ThreadDescFile() const noexcept { return FTDIFile; }
    // A value of the window's value set, else of the application's, else the default.
    bool Setting(std::wstring_view AName, bool ADefault);
    std::int64_t SettingInt(std::wstring_view AName, std::int64_t ADefault);
    std::wstring SettingString(std::wstring_view AName);

    // The machine's current IPv4 address, shown in the session label and the OS label's hint after the
    // session kinds (the Network page sets it after each interface refresh).
    void SetCurrentAddress(const std::wstring& AIPv4);

    // Replaces the copy of the sample settings the monitor thread writes with.
    void SetSampleSettings(TSampleSettings ASettings);

    // A page's list gets the shared list behaviours; the header menu and the "Layout" submenu act on the
    // list the shown page shows.
    void AttachList(TTreeList& AList, TListBehaviourOptions AOptions = {});

    // Header and frame.
    TPanel pHeader;
    TGaugeEx PowerGauge, CPUGauge, MemGauge, CPGauge, MPGauge, IOPGauge, TimeGauge;
    TPanel pInfo;
    TLabel lOS, lStartup1, lStartup, lSes;
    TPanel pFilter;
    TEdit eFilter;
    TButton bClearFilter, bRefresh, bRunAsAdmin;
    TOmniBar obTabs;
    std::unique_ptr<TOmniBar> obDeskExp; // the last tab: opens the desktop explorer
    std::vector<std::unique_ptr<TOmniBar>> FTabs;
    TCardPanel pc;
    TMemo mJournal;
    TActionList FActions;
    TAction* acRefresh = nullptr;
    TTimer FilterTimer;
    TTrayIcon FTrayIcon;
    TPopupMenu pmTray;
    // The main menu, dropped down by the header's menu button; the settings button beside it opens the
    // Preferences. The tray menu offers the same commands.
    TPopupMenu pmMain;
    std::unique_ptr<TButton> bMenu, bSettings;
    TAction *acRestore = nullptr, *acNewTask = nullptr, *acTaskManager = nullptr, *acSnapshot = nullptr,
            *acReplaceTM = nullptr, *acPreferences = nullptr, *acAbout = nullptr, *acExit = nullptr;
    TToolWindows ToolWindows;
    // What the Shutdown submenu runs, where the Task Manager replacement lives, and how a system tool is
    // started; tests put their own in place.
    std::unique_ptr<IShutdownCommands> ShutdownCommands;
    std::unique_ptr<TTaskManagerReplacement> TaskManagerReplacement;
    std::function<bool(const TToolLaunch&)> OnStartTool;
    // The operating system's updates: the scan at start-up and every hour, the warning button shown when it
    // found security updates, and the Windows Updates window. UpdateAgent may be set before Start (a
    // test's fake); otherwise the system's agent is used.
    std::shared_ptr<IUpdateAgent> UpdateAgent;
    std::unique_ptr<TUpdateScanCycle> FUpdates;
    std::unique_ptr<TButton> obAU;
    std::unique_ptr<TLabel> imgAUWait;
    // The program's own update check (app/main/MainUpdateCheck.cpp): the transport it reads with (a test's
    // may replace the system's) and what opens the download page.
    THttpTransportFactory UpdateCheckTransport;
    std::function<void(const std::wstring& AUrl)> OnOpenDownloadPage;
    void RunUpdateCheck();
    TListBehaviours FListBehaviours;

    bool FQuitAllowed = true;
    bool FCustomStyleChanging = false;
    bool FDeskExpVisible = false;
    bool FSN = false;
    std::uint32_t FCPUCount = 1;

    // Where the machine journal and the accounts window read (a test puts its fakes here), and their openers
    // (the up-time gauge and the start-up label lead to them).
    TJournalSources JournalSources;
    void ShowMachineJournal();
    void ShowUserAccounts();
    // A session change the system reported (WM_WTSSESSION_CHANGE: the event code and the session id).
    std::function<void(std::uint32_t AEvent, std::uint32_t ASessionID)> OnSessionChange;
    // Disks changed (WM_DEVICECHANGE), after every page was told.
    std::function<void()> OnDisksChanged;
    // The global hot keys' actions with the window under the mouse cursor and its process: 1 opens the
    // window explorer on that window, 2 the process monitor of that process (the windows' openers attach
    // here).
    std::function<void(DWORD APid, HWND AWindow)> OnWinExplorer;
    std::function<void(DWORD APid)> OnProcMonitor;
    // The shell's system icon lists, which the process icon indexes point into, and the icons the autoruns
    // view shows for services, registry entries, the browser and scheduled tasks.
    TImageList ilSmall, ilLarge;
    struct TSystemIcons {
        int Svchost = -1, Regedit = -1, IExplore = -1, TaskSchd = -1;
    } FSystemIcons;
    // The elevation button is shown: the process filter starts at "Logged user processes".
    bool FElevationOffered = false;

protected:
    LRESULT WndProc(UINT AMsg, WPARAM AWParam, LPARAM ALParam) override;
    bool PreTranslateMessage(MSG& AMsg) override;
    void DpiChanged(int AOldDpi, int ANewDpi) override;

private:
    // The constructor's jobs, in order.
    TWinControl* CreateCards();
    void CreateHeader();
    void CreateCommands();
    void CreateTray();
    // The commands of the menus (app/main/MainMenu.cpp) and what they run (app/main/MainCommands.cpp).
    void CreateMenus();
    void FillCommandMenu(TMenuItem& AMenu, bool ATray);
    void StartTool(TSystemTool ATool);
    void RunSystemTaskManager();
    void NewTask();
    void ShutdownClick(const TMenuItem& AItem);
    void ReplaceTaskManager();
    void TakeSnapshot();
    // The updates scan (app/main/MainUpdates.cpp).
    void StartUpdates();
    void OpenUpdatesWindow(bool AFromButton);
    void CreateProcessMonitor();
    void LoadSettings();
    // The service list, connection and counter monitors.
    void CreateOtherMonitors();
    std::uint32_t RefreshInterval();
    void CreatePages();
    void StartMonitors();
    void FindSystemIcons();

    void AfterRestore();
    void StartupSection();
    void ConnectMonitorEvents();
    void RegisterHotKeys();
    // The window tools (app/main/MainWindowTools.cpp): openers, hot-key actions, the tools' engine hooks, and
    // the desktop explorer's caption after the window-explorer hot key registered (0: it did not).
    void ConnectWindowTools();
    void DisconnectWindowTools();
    // The desktop explorer that StartDE opens at start, minimized (and hidden) as the start leaves the
    // other windows.
    void StartDesktopExplorer();
    void WinExpHotKeyRegistered(TShortCut AKey);
    void RegisterSessionNotification();
    void UnregisterSessionNotification();
    void Shutdown();
    void StopMonitors();
    void pcCardChange(int ANewPage);
    // RestorePage: the active page is kept in the layout only while the option is on.
    void RestoreActivePage();
    // SamplePeriod, SampleMethod and the sample file's settings handed to the process monitor.
    void ApplySampleSettings();
    void DeviceChange();
    void HotKey(int AId);
    // The OS and start-up labels, the hints of the up-time gauge and the OS label; the session label shows
    // the same text as the OS label's hint.
    void UpdateStatusLabels();
    // The header's figures of a process-monitor pass.
    void UpdateHeader(TSysProcMonThread& AMonitor);
    void DeleteStaleThreadDescFiles();
    // Starts the program elevated and, once started, ends this instance.
    void RunAsAdministrator();
    void ShowDebugPage();
    void DoRefresh();
    void FilterChanged();
    void UpdateTrayIcon(double ACPU);
    // Each page that asked for the monitor's ticks, in tab order.
    template <class TMonitor>
    void TickPages(unsigned ATick, void (TMainPage::*ATickMethod)(TMonitor&), TMonitor& AMonitor);
    // The first pass of a paced monitor (ptServices, ptConnections) reached the pages: it may slow down.
    void MonitorDelivered(unsigned ATick);

    TMainWindowArgs FArgs;
    TDebugJournal FJournal;
    std::unique_ptr<TUISynchronizer> FSync;
    std::unique_ptr<TSysProcMonThread> FSysProcMon;
    std::unique_ptr<TSvcListMonThread> FSvcListMon;
    std::unique_ptr<TNetConMonThread> FNetConMon;
    std::unique_ptr<TPerfMonThread> FPerfMon; // only with the performance-data library
    std::unique_ptr<TFileReputation> FReputation;
    std::shared_ptr<TUISynchronizer> FCheckSync;
    std::shared_ptr<TTask> FCheckTask;
    TProcessListCopy FProcessList;
    std::wstring FCurrentAddress;
    std::wstring FTDIFile; // this instance's thread-description file
    // In tab order, one per card; destroyed before the monitors, whose records their background work uses.
    std::vector<std::unique_ptr<TMainPage>> FPages;
    int FShownPage = -1;
    TDemandCounter FMonitorDemand{[this] { UpdateMonitorPace(); }};
    TIcon FTrayImage;
    std::mutex FSampleLock;
    TSampleSettings FSampleSettings;
    bool FShutDown = false;
    bool FFirstTickJournalled = false;
    // The monitor's first pass reached the pages (a pass that ended before the events were connected did
    // not).
    unsigned FMonitorsDelivered = ptNone;
    bool FMonitorsStarted = false;
    std::uint64_t FIdleMonitorsReleasedAt = 0;
    bool FStartupPosted = false;
    bool FAfterRestoreDone = false;
};

} // namespace vantora
