#pragma once
// The main window: status header, page tabs, the ten pages, the tray icon, the process monitor that drives
// the window's clock, and the close, hide and exit rules.
#include <memory>
#include <mutex>
#include <string>
#include <vector>
#include "app/main/DebugJournal.h"
#include "core/text/FilterText.h"
#include "core/process/SampleFile.h"
#include "engine/NetConMon.h"
#include "engine/PerfMon.h"
#include "engine/SvcListMon.h"
#include "engine/SysProcMon.h"
#include "ui/commands/Action.h"
#include "ui/controls/Button.h"
#include "ui/controls/CardPanel.h"
#include "ui/paint/ImageList.h"
#include "ui/status/Gauge.h"
#include "ui/layout/LMForm.h"
#include "ui/lists/ListBehaviours.h"
#include "ui/commands/Menu.h"
#include "ui/controls/OmniBar.h"
#include "ui/controls/Panel.h"
#include "ui/controls/StdControls.h"
#include "ui/tasks/Timer.h"
#include "ui/commands/TrayIcon.h"
#include "ui/tasks/UISynchronizer.h"

namespace vantora {

class TLayoutManager;
class TProcessesPage;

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
};

// Whether the "Elevate privileges" button is offered: on an elevated token (or before Vista) only to an
// account outside the Administrators group, otherwise always.
bool ElevationOffered(bool AVistaOrLater, bool AElevated, bool AIsAdmin);

// Pages of the card panel, in tab order.
enum TMainPage { mpProc, mpSvc, mpSes, mpStartup, mpNet, mpIO, mpGPU, mpPerf, mpSys, mpDebug, mpCount };

// A read-only multi-line text (the journal page).
class TMemo : public TNativeControl {
public:
    TMemo(TWinControl* AParent, const TControlArgs& AArgs);
    void AppendLine(const std::wstring& ALine);
    void ReplaceLastLine(const std::wstring& ALine);
    int LineCount() const;
};

class Twnd_kq_Main : public TLMForm {
public:
    static constexpr UINT kStartupMessage = WM_USER + 1;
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

    // Minimises every window (and hides it with HideOnMin); restores them; "Exit".
    void MinimizeAll();
    void RestoreAll();
    void ExitProgram();

    // Page entry points; each page's own work fills them.
    void RefreshProcList();
    void RefreshSessions();
    void RefreshAutoruns();
    void RefreshIntfs();
    void RefreshSI();
    void RefreshMUS();
    void PerfMonThreadInterval();
    void SvcListMonInterval(TSvcListMonThread& ASender);
    void NetConMonInterval(TNetConMonThread& ASender);

    // Monitor events.
    void SysProcMonInterval(TSysProcMonThread& ASender);
    void SysProcMonSample(TSysProcMonThread& ASender, TSampleData& AData);

    // Shows the window (or, with StartMin and HideOnMin, only restores its layout) and posts the start-up
    // section to itself.
    void Start();
    // Raised at the end of the start-up section and after the first process monitor tick was handled.
    std::function<void()> OnStartupFinished;
    std::function<void()> OnFirstTick;

    TProcessesPage* ProcessesPage() const noexcept { return FProcPage.get(); }

    // Replaces the copy of the sample settings the monitor thread writes with.
    void SetSampleSettings(TSampleSettings ASettings);

    // A page's list gets the shared list behaviours; the header menu and the "Layout" submenu act on the
    // list of the page shown (a page with two lists sets the one shown again when its sub-card changes).
    void AttachPageList(int APage, TTreeList& AList, TListBehaviourOptions AOptions = {});
    void SetPageList(int APage, TTreeList* AList);

    // Header and frame.
    TPanel pHeader;
    TGaugeEx PowerGauge, CPUGauge, MemGauge, CPGauge, MPGauge, IOPGauge, TimeGauge;
    TPanel pInfo;
    TLabel lOS, lStartup1, lStartup, lSes;
    TPanel pFilter;
    TEdit eFilter;
    TButton bClearFilter, bRefresh, bRunAsAdmin;
    TOmniBar obTabs;
    std::vector<std::unique_ptr<TOmniBar>> FTabs;
    TCardPanel pc;
    TMemo mJournal;
    TActionList FActions;
    TAction* acRefresh = nullptr;
    TTimer FilterTimer;
    TTrayIcon FTrayIcon;
    TPopupMenu pmTray;
    TListBehaviours FListBehaviours;

    TFilterText FFilter;
    bool FQuitAllowed = true;
    bool FCustomStyleChanging = false;
    bool FDeskExpVisible = false;
    bool FSN = false;
    std::uint32_t FCPUCount = 1;

    // Disks changed (WM_DEVICECHANGE): the Performance page refills its disk list here, and the System
    // page reloads when AutoSI asks for it and no load runs.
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
    bool SystemLoadRunning = false;

protected:
    LRESULT WndProc(UINT AMsg, WPARAM AWParam, LPARAM ALParam) override;
    bool PreTranslateMessage(MSG& AMsg) override;
    void DpiChanged(int AOldDpi, int ANewDpi) override;

private:
    friend class TProcessesPage;
    void CreateMonitors();
    void AfterRestore();
    void StartupSection();
    void RegisterHotKeys();
    void RegisterSessionNotification();
    void UnregisterSessionNotification();
    void Shutdown();
    void pcCardChange(int ANewPage);
    // RestorePage: the active page is kept in the layout only while the option is on.
    void RestoreActivePage();
    void DeviceChange();
    void HotKey(int AId);
    // Hints of the up-time gauge and the OS label; the session label shows the same text.
    void SetStatusHints();
    void DeleteStaleThreadDescFiles();
    // Starts the program elevated and, once started, ends this instance.
    void RunAsAdministrator();
    void SelectPage(int APage);
    void ShowDebugPage();
    void DoRefresh();
    void FilterChanged();
    void UpdateTrayIcon(double ACPU);
    TWinControl* CreatePages();
    bool Setting(std::wstring_view AName, bool ADefault);
    std::int64_t SettingInt(std::wstring_view AName, std::int64_t ADefault);
    std::wstring SettingString(std::wstring_view AName);

    TMainWindowArgs FArgs;
    TDebugJournal FJournal;
    std::unique_ptr<TUISynchronizer> FSync;
    std::unique_ptr<TSysProcMonThread> FSysProcMon;
    std::unique_ptr<TSvcListMonThread> FSvcListMon;
    std::unique_ptr<TNetConMonThread> FNetConMon;
    std::unique_ptr<TPerfMonThread> FPerfMon; // only with the performance-data library
    std::vector<TProcessRecord> FPL;
    TTreeList* FPageLists[mpCount] = {};
    std::wstring FTDIFile; // this instance's thread-description file
    std::unique_ptr<TProcessesPage> FProcPage;
    TIcon FTrayImage;
    std::mutex FSampleLock;
    TSampleSettings FSampleSettings;
    bool FShutDown = false;
    bool FFirstTickJournalled = false;
    bool FStartupPosted = false;
    bool FAfterRestoreDone = false;
};

} // namespace vantora
