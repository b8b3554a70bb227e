// The main window inside the test process: its journal, its live header, its pages and filters, and the
// close, hide and exit rules. In the same suite as the program runs, so that two main windows never meet.
#include <gtest/gtest.h>
#include <windows.h>
#include <tlhelp32.h>
#include <algorithm>
#include "app/main/MainWindow.h"
#include "core/settings/AppSettings.h"
#include "core/settings/LayoutManager.h"
#include "core/process/ThreadTexts.h"
#include "platform/settings/SettingsStorage.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/support/Screenshot.h"
#include "tests/ui/UiTestUtil.h"
#include "ui/window/Application.h"
#include "ui/paint/Theme.h"

using namespace vantora;

using test::DrainQuit;
using test::PumpUntil;
using TFixture = test::TMainWindowFixture;

TEST(ProgramLifecycle, JournalHeaderAndPagesOfARunningWindow) {
    TFixture fx;
    bool started = false, ticked = false;
    std::unique_ptr<Twnd_kq_Main, TWindowDestroyer> wnd(new Twnd_kq_Main(fx.Args));
    wnd->OnStartupFinished = [&] { started = true; };
    wnd->OnFirstTick = [&] { ticked = true; };
    wnd->Start();
    // Both the end of start-up and the first monitor tick are needed before the header and the
    // journal have their values.
    ASSERT_TRUE(PumpUntil([&] { return started && ticked; }));
    // Live header values after a few ticks.
    ASSERT_TRUE(PumpUntil([&] { return wnd->CPUGauge.Text().starts_with(L"CPU: "); }));
    EXPECT_FALSE(wnd->TimeGauge.Text().empty());
    // The text is only the label; the memory load is carried by the gauge's progress.
    EXPECT_EQ(wnd->MemGauge.Text(), L"Mem: ");
    EXPECT_GT(wnd->MemGauge.Progress(), 0);
    EXPECT_NE(wnd->Caption().find(L" - "), std::wstring::npos);

    // The milestones, in their order.
    const auto& lines = wnd->Journal().Lines();
    std::vector<std::wstring> expected = {L"CPU count = ",
                                          L"TSysProcMonThread created",
                                          L"Layout Manager initialized",
                                          L"TSysProcMonThread started",
                                          L"STARTUP section started",
                                          L"STARTUP section finished"};
    // Counts the milestones found in order, advancing by at most one per line. A milestone logged
    // before the one ahead of it is not counted, e.g. "Layout Manager initialized" logged before
    // "TSysProcMonThread created" stops the count at 2 unless it shows again later.
    std::size_t at = 0;
    for (const std::wstring& line : lines)
        if (at < expected.size() && line.find(expected[at]) != std::wstring::npos) ++at;
    // Names expected[at], the first one missing. The index is clamped to the last entry for the
    // case at == size, when the check passes anyway.
    EXPECT_EQ(at, expected.size()) << "milestone missing or out of order: "
                                   << std::string(expected[std::min(at, expected.size() - 1)].begin(),
                                                  expected[std::min(at, expected.size() - 1)].end());
    ASSERT_FALSE(lines.empty());
    // Each line's prefix is padded to 26 characters, so index 26 holds the colon.
    EXPECT_EQ(lines[0][26], L':') << "\"%26.26s: %s\" lines";

    // Each page shows its own filter text; the 500 ms timer stores the typed text for the page.
    wnd->eFilter.SetText(L"svchost");
    ASSERT_TRUE(PumpUntil([&] { return wnd->Page(mpProc).FilterText() == L"svchost"; }));
    EXPECT_TRUE(wnd->Page(mpProc).FilterChanged());
    wnd->FTabs[mpSvc]->Click();
    test::PumpUntilIdle();
    EXPECT_EQ(wnd->pc.ActiveCard(), mpSvc);
    EXPECT_EQ(wnd->eFilter.Text(), L"");
    // The spaces around the text are trimmed before it is stored for the page.
    wnd->eFilter.SetText(L"  Spooler ");
    ASSERT_TRUE(PumpUntil([&] { return wnd->Page(mpSvc).FilterText() == L"Spooler"; }));
    wnd->FTabs[mpProc]->Click();
    test::PumpUntilIdle();
    EXPECT_EQ(wnd->eFilter.Text(), L"svchost");
    EXPECT_EQ(wnd->Page(mpProc).FilterText(), L"svchost");
    // The debug journal's tab is not shown in this configuration.
    EXPECT_FALSE(wnd->FTabs[mpDebug]->Visible());
    // The start and session labels show where the filter does not.
    EXPECT_FALSE(wnd->lStartup.Visible());
    // The performance page has no filter, so the start and session labels take the filter's place.
    wnd->FTabs[mpPerf]->Click();
    EXPECT_FALSE(wnd->eFilter.Visible());
    EXPECT_TRUE(wnd->lStartup.Visible());
    EXPECT_TRUE(wnd->lSes.Visible());
    wnd->FTabs[mpProc]->Click();

    // Screenshots, light and dark.
    test::PumpUntilIdle();
    vantora::test::SaveScreenshot(wnd->Handle(), L"main_window_light");
    // The style switch has ended once SwitchStyle returns: the flag is already down.
    wnd->SwitchStyle(true);
    EXPECT_TRUE(TTheme::Instance().Dark());
    EXPECT_FALSE(wnd->FCustomStyleChanging);
    test::PumpUntilIdle();
    vantora::test::SaveScreenshot(wnd->Handle(), L"main_window_dark");
    wnd->SwitchStyle(false);
    EXPECT_FALSE(TTheme::Instance().Dark());

    // ExitProgram destroys the window before it returns.
    wnd->ExitProgram();
    EXPECT_FALSE(IsWindow(wnd->Handle()));
    DrainQuit();
}

TEST(ProgramLifecycle, HideOnCloseHidesAndTrayExitEnds) {
    // Settings text for the fixture; with HideOnClose=1, WM_CLOSE hides the window instead of
    // destroying it.
    TFixture fx("[Settings]\r\nHideOnClose=1\r\n");
    bool started = false;
    std::unique_ptr<Twnd_kq_Main, TWindowDestroyer> wnd(new Twnd_kq_Main(fx.Args));
    wnd->OnStartupFinished = [&] { started = true; };
    wnd->Start();
    ASSERT_TRUE(PumpUntil([&] { return started; }));
    SendMessageW(wnd->Handle(), WM_CLOSE, 0, 0);
    ASSERT_TRUE(IsWindow(wnd->Handle()));
    EXPECT_FALSE(IsWindowVisible(wnd->Handle()));

    // "Restore" from the tray menu shows it again; "Exit" (its last item) ends it.
    ASSERT_GT(wnd->pmTray.Count(), 3u);
    EXPECT_EQ(wnd->pmTray[0].Caption(), L"Restore");
    wnd->pmTray[0].Click();
    EXPECT_TRUE(IsWindowVisible(wnd->Handle()));
    SendMessageW(wnd->Handle(), WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindowVisible(wnd->Handle()));
    TMenuItem& exit = wnd->pmTray[wnd->pmTray.Count() - 1];
    EXPECT_EQ(exit.Caption(), L"Exit");
    exit.Click();
    EXPECT_FALSE(IsWindow(wnd->Handle()));
    MSG msg;
    // Removes the quit message posted by Exit.
    EXPECT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "the program's loop ends";
    DrainQuit();
}

TEST(ProgramLifecycle, RestorePageKeepsTheActivePageOnlyWhileOn) {
    // Page 6 (GPU) is hidden without the GPU counter: a restored hidden page gives way to the nearest shown
    // one before it.
    for (const int chosen : {mpStartup, mpGPU})
        for (const bool on : {true, false}) {
            // Both rounds share one fixture, so the second start reads what the first exit left.
            TFixture fx(on ? "[Settings]\r\nRestorePage=1\r\n" : "");
            int expected = 0;
            for (int round = 0; round < 2; ++round) {
                bool started = false;
                std::unique_ptr<Twnd_kq_Main, TWindowDestroyer> wnd(new Twnd_kq_Main(fx.Args));
                wnd->OnStartupFinished = [&] { started = true; };
                wnd->Start();
                ASSERT_TRUE(PumpUntil([&] { return started; }));
                if (round == 0) {
                    EXPECT_EQ(wnd->pc.ActiveCard(), mpProc);
                    // Calling OnClick directly activates the page even when its tab is hidden, as
                    // the GPU tab may be.
                    wnd->FTabs[chosen]->OnClick();
                    ASSERT_EQ(wnd->pc.ActiveCard(), chosen);
                    expected = chosen;
                    // Walks back to the nearest visible tab and stops at 0. For example, with the
                    // GPU tab hidden and tab 5 shown, expected becomes 5.
                    while (expected > 0 && !wnd->FTabs[expected]->Visible())
                        --expected;
                } else {
                    // Without RestorePage, every start opens on the processes page.
                    EXPECT_EQ(wnd->pc.ActiveCard(), on ? expected : mpProc) << chosen << " " << on;
                    EXPECT_TRUE(wnd->FTabs[wnd->pc.ActiveCard()]->Selected());
                }
                wnd->ExitProgram();
                DrainQuit();
            }
        }
}

TEST(ProgramLifecycle, DisplayDpiDeviceChangesAndHotKeysReachTheirHandlers) {
    TFixture fx;
    bool started = false;
    int disks = 0;
    std::unique_ptr<Twnd_kq_Main, TWindowDestroyer> wnd(new Twnd_kq_Main(fx.Args));
    wnd->OnStartupFinished = [&] { started = true; };
    wnd->OnDisksChanged = [&] { ++disks; };
    wnd->Start();
    ASSERT_TRUE(PumpUntil([&] { return started; }));
    // The system icon lists are the window's, and the autoruns view's icons are found in them.
    EXPECT_NE(wnd->ilSmall.Handle(), nullptr);
    // The index must fall inside the small system icon list.
    EXPECT_GE(wnd->FSystemIcons.Svchost, 0);
    EXPECT_LT(wnd->FSystemIcons.Svchost, wnd->ilSmall.Count());
    // The header's hints, filled by the start-up section.
    EXPECT_TRUE(wnd->TimeGauge.Hint().starts_with(L"Last shutdown: ")) << wnd->TimeGauge.Hint();
    EXPECT_NE(wnd->TimeGauge.Hint().find(L"\r\nLast boot: "), std::wstring::npos);
    EXPECT_TRUE(wnd->lOS.Hint().starts_with(L"Version: ")) << wnd->lOS.Hint();
    EXPECT_NE(wnd->lOS.Hint().find(L"\r\nSession: Local"), std::wstring::npos);
    EXPECT_EQ(wnd->lSes.Caption(), wnd->lOS.Hint());
    // Matches only the text after the journal's ": " separator.
    auto journalHas = [&](const std::wstring& AText) {
        const auto& lines = wnd->Journal().Lines();
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::wstring& l) { return l.ends_with(L": " + AText); });
    };
    // wParam is the colour depth (32) and lParam packs width 1280 and height 1024, logged as
    // 1280x1024x32.
    SendMessageW(wnd->Handle(), WM_DISPLAYCHANGE, 32, MAKELPARAM(1280, 1024));
    EXPECT_TRUE(journalHas(L"Display resolution changed to 1280x1024x32"));
    RECT suggested{0, 0, 1536, 1050};
    // Both DPI values are in wParam; lParam points at the suggested window rectangle. 144 is 150%
    // of 96.
    SendMessageW(wnd->Handle(), WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
    EXPECT_TRUE(journalHas(L"DPI changed from 96 to 144"));
    // A device-node change must raise OnDisksChanged exactly once.
    SendMessageW(wnd->Handle(), WM_DEVICECHANGE, 7 /* DBT_DEVNODES_CHANGED */, 0);
    EXPECT_EQ(disks, 1);

    // The hot keys act on the window under the mouse cursor: here the main window of this process.
    DWORD explorerPid = 0, monitorPid = 0;
    HWND explored = nullptr;
    wnd->OnWinExplorer = [&](DWORD APid, HWND AWindow) {
        explorerPid = APid;
        explored = AWindow;
    };
    wnd->OnProcMonitor = [&](DWORD APid) { monitorPid = APid; };
    RECT r{};
    GetWindowRect(wnd->pc.Handle(), &r);
    // The cursor is placed over the page control, so the window under it belongs to this process.
    ASSERT_TRUE(SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2));
    // Hot key 1 reaches OnWinExplorer and hot key 2 reaches OnProcMonitor.
    SendMessageW(wnd->Handle(), WM_HOTKEY, 1, 0);
    SendMessageW(wnd->Handle(), WM_HOTKEY, 2, 0);
    EXPECT_EQ(explorerPid, GetCurrentProcessId());
    // The window found may be a child, so its root must be the main window.
    EXPECT_EQ(GetAncestor(explored, GA_ROOT), wnd->Handle());
    EXPECT_EQ(monitorPid, GetCurrentProcessId());
    wnd->ExitProgram();
    DrainQuit();
}

TEST(ProgramLifecycle, ThreadDescriptionFilesOfTheSessionGoAtStartAndTheOwnAtExit) {
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    DWORD session = 0;
    ProcessIdToSessionId(GetCurrentProcessId(), &session);
    // Pid 1 is never this process, so this file belongs to no live instance here; "other" differs
    // only in the session.
    const std::wstring stale = ThreadDescFileName(self, session, 1);
    const std::wstring other = ThreadDescFileName(self, session + 1, 1);
    const std::wstring own = ThreadDescFileName(self, session, GetCurrentProcessId());
    for (const std::wstring& f : {stale, other}) {
        HANDLE h = CreateFileW(f.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(h, INVALID_HANDLE_VALUE);
        CloseHandle(h);
    }
    TFixture fx;
    std::unique_ptr<Twnd_kq_Main, TWindowDestroyer> wnd(new Twnd_kq_Main(fx.Args));
    // Constructing the window is enough to delete the stale file of this session.
    EXPECT_EQ(GetFileAttributesW(stale.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_NE(GetFileAttributesW(other.c_str()), INVALID_FILE_ATTRIBUTES) << "another session's file stays";
    // This instance's own file is created after construction; exit must delete it.
    CloseHandle(CreateFileW(own.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    wnd->ExitProgram();
    DrainQuit();
    EXPECT_EQ(GetFileAttributesW(own.c_str()), INVALID_FILE_ATTRIBUTES);
    DeleteFileW(other.c_str());
}

TEST(ElevationButton, OfferedUnlessElevatedOrOlderSystemsWithAnAdministrator) {
    struct {
        bool Vista, Elevated, Admin, Offered;
    } cases[] = {{true, false, true, true}, {true, false, false, true},  {true, true, true, false},
                 {true, true, false, true}, {false, false, true, false}, {false, false, false, true}};
    // On Vista and later: offered when not elevated, and when elevated only for a
    // non-administrator. On older systems: offered only without an administrator.
    for (const auto& c : cases)
        EXPECT_EQ(ElevationOffered(c.Vista, c.Elevated, c.Admin), c.Offered)
            << c.Vista << c.Elevated << c.Admin;
}

TEST(ProgramLifecycle, DebugSwitchNamesTheMonitorThreads) {
    TFixture fx;
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    // Both switches are set on Args before the window is built from them.
    fx.Args.Debug = true;
    fx.Args.LogFile = std::wstring(temp) + L"vantora_mainwnd_test.log";
    bool ticked = false;
    std::unique_ptr<Twnd_kq_Main, TWindowDestroyer> wnd(new Twnd_kq_Main(fx.Args));
    wnd->OnFirstTick = [&] { ticked = true; };
    // An idle service or connection monitor holds no thread between its passes: held, both keep theirs.
    wnd->Start();
    // Kept until the end of the test, so both monitors hold their threads while the names are
    // read.
    const auto held = wnd->DemandMonitors(ptServices | ptConnections);
    ASSERT_TRUE(PumpUntil([&] { return ticked; }));
    using TGet = HRESULT(WINAPI*)(HANDLE, PWSTR*);
    // Looked up at run time; the assertion below stops the test where kernel32 lacks it.
    const auto get = reinterpret_cast<TGet>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "GetThreadDescription")));
    ASSERT_NE(get, nullptr);
    const auto threadNames = [&] {
        std::vector<std::wstring> names;
        HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
        // dwSize must be set before Thread32First.
        THREADENTRY32 te{sizeof te};
        // The snapshot lists every thread on the system, so threads of other processes are
        // skipped.
        for (BOOL ok = Thread32First(snap, &te); ok; ok = Thread32Next(snap, &te)) {
            if (te.th32OwnerProcessID != GetCurrentProcessId()) continue;
            HANDLE h = OpenThread(THREAD_QUERY_LIMITED_INFORMATION, FALSE, te.th32ThreadID);
            PWSTR text = nullptr;
            if (h && SUCCEEDED(get(h, &text)) && text) {
                names.emplace_back(text);
                // The description is allocated by the system and freed with LocalFree.
                LocalFree(text);
            }
            if (h) CloseHandle(h);
        }
        CloseHandle(snap);
        return names;
    };
    const std::vector<std::wstring> wanted = {L"Main thread", L"TSysProcMonThread", L"TSvcListMonThread",
                                              L"TNetConMonThread"};
    std::vector<std::wstring> names;
    // A monitor names its thread as the thread starts, which a slow start may bring after the first tick.
    PumpUntil([&] {
        names = threadNames();
        return std::all_of(wanted.begin(), wanted.end(), [&](const std::wstring& AName) {
            return std::find(names.begin(), names.end(), AName) != names.end();
        });
    });
    for (const std::wstring& name : wanted)
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    wnd->ExitProgram();
    DrainQuit();
    // Removes the log file written for this test.
    DeleteFileW(fx.Args.LogFile.c_str());
}
