// The main and tray menus of a main window inside the test process: their items in order with their
// shortcuts, the tool windows' items hidden until their openers exist, the Shutdown submenu's confirmations
// (against a fake: nothing is ever shut down), the system tools by full path, the Task Manager replacement
// in a test key, snapshots, "About..." and the Preferences applied to the running window.
#include <gtest/gtest.h>
#include <windows.h>
#include <algorithm>
#include <filesystem>
#include <thread>
#include <utility>
#include <memory>
#include "app/main/AboutDialog.h"
#include "app/main/MainWindow.h"
#include "app/preferences/PreferencesDialog.h"
#include "tests/app/DialogDriver.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/support/Screenshot.h"
#include "tests/ui/UiTestUtil.h"
#include "ui/paint/Theme.h"

using namespace vantora;

namespace {

// The replacement writes its Debugger value under this key of the current user's hive, not under
// the system's. The fixture deletes the whole Software\VantoraTest tree before and after, so every
// test starts without a value.
const wchar_t kTestIFEOKey[] = L"Software\\VantoraTest\\IFEO\\taskmgr.exe";

// Records each requested action and never acts on it. SleepAllowed false and HibernateAllowed true
// make the Sleep case end in a warning with nothing run, while Hibernate runs.
class TFakeShutdown final : public IShutdownCommands {
public:
    bool SleepAllowed() override { return false; }
    bool HibernateAllowed() override { return true; }
    void Run(TShutdownAction AAction) override { Ran.push_back(AAction); }
    // Actions in the order Run received them; the shutdown test clears it before each case.
    std::vector<TShutdownAction> Ran;
};

// A started main window whose menus act on fakes and on a registry key of the test's own.
struct TMenuFixture {
    TMenuFixture() : Fx({}, L"vantora_menu_test") {
        Wnd.reset(new Twnd_kq_Main(Fx.Args));
        // The handler is set before Start so the flag cannot be missed; every test pumps until
        // Started before touching the menus.
        Wnd->OnStartupFinished = [this] { Started = true; };
        Wnd->Start();
        auto fake = std::make_unique<TFakeShutdown>();
        // A raw pointer kept for the tests' checks. The window owns the fake after the move, so
        // the pointer is valid only while Wnd lives.
        Shutdown = fake.get();
        Wnd->ShutdownCommands = std::move(fake);
        // Clears a value left by an earlier run, which would otherwise make "Replace Task Manager"
        // start out checked.
        RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\VantoraTest");
        // The quoted form of this path is what the replacement test expects to find as the
        // Debugger value.
        Wnd->TaskManagerReplacement = std::make_unique<TTaskManagerReplacement>(
            L"C:\\Program Files\\V\\QRN64.exe", HKEY_CURRENT_USER, kTestIFEOKey);
        // Records each launch and reports success, so no tool process is started; the tests check
        // File and Params instead.
        Wnd->OnStartTool = [this](const TToolLaunch& ALaunch) {
            Launched.push_back(ALaunch);
            return true;
        };
    }
    // Registry cleared first, then the window destroyed, then test::DrainQuit.
    ~TMenuFixture() {
        RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\VantoraTest");
        Wnd.reset();
        test::DrainQuit();
    }
    // The captions of the native menu, shortcuts after a tab, "-" for separators.
    static std::vector<std::wstring> Shown(TMenuItem& AMenu) {
        // Reads the native HMENU, so it shows what Windows would draw. Call OnPopup first, because
        // that is where items are shown or hidden. An item whose text is empty is listed as "-".
        HMENU menu = AMenu.Handle();
        std::vector<std::wstring> items;
        for (int i = 0; i < GetMenuItemCount(menu); ++i) {
            const std::wstring text = test::MenuText(menu, static_cast<UINT>(i));
            items.push_back(text.empty() ? L"-" : text);
        }
        return items;
    }
    // Exact caption match on the direct children. When nothing matches, the test gets a non-fatal
    // failure and the menu itself is returned, so the caller goes on against the menu rather than
    // an item.
    TMenuItem& Item(TMenuItem& AMenu, std::wstring_view ACaption) {
        for (std::size_t i = 0; i < AMenu.Count(); ++i)
            if (AMenu[i].Caption() == ACaption) return AMenu[i];
        ADD_FAILURE() << "no item";
        return AMenu;
    }
    std::wstring Debugger() const {
        wchar_t value[512] = {};
        // Size in bytes: 512 wide characters are 1024 bytes.
        DWORD size = sizeof value;
        if (RegGetValueW(HKEY_CURRENT_USER, kTestIFEOKey, L"Debugger", RRF_RT_REG_SZ, nullptr, value,
                         &size) != ERROR_SUCCESS)
            return L"<none>";
        return value;
    }
    test::TMainWindowFixture Fx;
    std::unique_ptr<Twnd_kq_Main, TWindowDestroyer> Wnd;
    bool Started = false;
    TFakeShutdown* Shutdown = nullptr;
    std::vector<TToolLaunch> Launched;
};

// Takes the screenshot while a menu is open and closes it (a named function: a stdcall callback cannot be
// a lambda in the 32-bit build).
std::wstring gMenuShotName;
// Runs inside the menu's modal loop, because Popup does not return while the menu is open. The
// timer is killed first so it fires once, and EndMenu lets Popup return.
void CALLBACK MenuShotTimer(HWND, UINT, UINT_PTR AId, DWORD) {
    KillTimer(nullptr, AId);
    test::SaveScreenshot(nullptr, gMenuShotName);
    EndMenu();
}

} // namespace

TEST(MainMenus, ItemsInOrderWithShortcutsAndToolWindowsOnlyOnceTheyExist) {
    TMenuFixture fx;
    ASSERT_TRUE(test::PumpUntil([&] { return fx.Started; }));
    const std::vector<std::wstring> tail = {
        L"Take Snapshot",      L"-",        L"Shutdown", L"-",   L"Replace Task Manager", L"-",
        L"Preferences...\tF9", L"About...", L"-",        L"Exit"};
    // Every tool window has its opener now.
    std::vector<std::wstring> main = {L"New task...\tCtrl+N",
                                      L"Task Manager",
                                      L"Control Panel",
                                      L"Event Viewer",
                                      L"Local Group Policy Editor",
                                      L"Services",
                                      L"Task Scheduler",
                                      L"-",
                                      L"Desktop Explorer",
                                      L"Monitor Layout View",
                                      L"Opened/locked files",
                                      L"Machine Journal",
                                      L"User Accounts",
                                      L"Windows Updates",
                                      L"-"};
    // The main menu is the tools group followed by the tail shared with the tray menu.
    main.insert(main.end(), tail.begin(), tail.end());
    fx.Wnd->pmMain.OnPopup();
    EXPECT_EQ(TMenuFixture::Shown(fx.Wnd->pmMain), main);
    std::vector<std::wstring> tray = main;
    // Index 1 is "Task Manager". The tray menu then starts with "Restore" and a separator.
    tray.erase(tray.begin() + 1); // no "Task Manager"
    tray.insert(tray.begin(), {L"Restore", L"-"});
    fx.Wnd->pmTray.OnPopup();
    EXPECT_EQ(TMenuFixture::Shown(fx.Wnd->pmTray), tray);

    // Without any opener the group and its separator go; a window whose opener arrives shows.
    const TToolWindows existing = std::exchange(fx.Wnd->ToolWindows, TToolWindows{});
    fx.Wnd->pmMain.OnPopup();
    std::vector<std::wstring> none = main;
    // Removes indices 8 to 14: the six tool windows from "Desktop Explorer" to "Windows Updates"
    // and the separator after them. The separator at 7 stays.
    none.erase(none.begin() + 8, none.begin() + 15);
    EXPECT_EQ(TMenuFixture::Shown(fx.Wnd->pmMain), none);
    int opened = 0;
    // Only this one opener is set. Clicking the tray's item must reach it once, and the main menu
    // then regains just that item and its separator at index 8.
    fx.Wnd->ToolWindows.DesktopExplorer = [&] { ++opened; };
    fx.Wnd->pmTray.OnPopup();
    fx.Item(fx.Wnd->pmTray, L"Desktop Explorer").Click();
    EXPECT_EQ(opened, 1);
    fx.Wnd->pmMain.OnPopup();
    none.insert(none.begin() + 8, {L"Desktop Explorer", L"-"});
    EXPECT_EQ(TMenuFixture::Shown(fx.Wnd->pmMain), none);
    fx.Wnd->ToolWindows = existing;

    // Ctrl+N and F9 are the window's accelerators.
    EXPECT_EQ(fx.Wnd->acNewTask->ShortCut(), TextToShortCut(L"Ctrl+N"));
    EXPECT_EQ(fx.Wnd->acPreferences->ShortCut(), TextToShortCut(L"F9"));

    // The Shutdown submenu: tags 0 to 6 with their captions as hints, separated as the groups go.
    TMenuItem& shutdown = fx.Item(fx.Wnd->pmMain, L"Shutdown");
    EXPECT_EQ(TMenuFixture::Shown(shutdown),
              (std::vector<std::wstring>{L"Switch user", L"Logoff", L"Lock", L"-", L"Restart", L"-", L"Sleep",
                                         L"Hibernate", L"-", L"Power off"}));
    // Separators take no tag, so the seven actions from "Switch user" to "Power off" carry tags 0
    // to 6 in menu order.
    int tag = 0;
    for (std::size_t i = 0; i < shutdown.Count(); ++i) {
        if (shutdown[i].IsSeparator()) continue;
        EXPECT_EQ(shutdown[i].Tag, tag++);
        EXPECT_EQ(shutdown[i].Hint(), shutdown[i].Caption());
    }

    // Screenshots of both menus as they drop down, light and dark.
    test::TLightThemeAfter light;
    for (const bool dark : {false, true}) {
        TTheme::Instance().SetDark(dark);
        for (TPopupMenu* menu : {&fx.Wnd->pmMain, &fx.Wnd->pmTray}) {
            gMenuShotName = std::wstring(menu == &fx.Wnd->pmMain ? L"menu_main" : L"menu_tray") +
                            (dark ? L"_dark" : L"_light");
            // Armed before Popup, which blocks until the menu closes; the 300 ms callback takes
            // the shot and closes the menu. The KillTimer after Popup covers a menu that closed
            // before the timer fired.
            const UINT_PTR timer = SetTimer(nullptr, 0, 300, MenuShotTimer);
            RECT r{};
            // The menu drops from the bottom-left corner of the menu button.
            GetWindowRect(fx.Wnd->bMenu->Handle(), &r);
            menu->Popup(fx.Wnd->Handle(), r.left, r.bottom);
            KillTimer(nullptr, timer);
        }
    }
}

TEST(MainMenus, ShutdownAsksFirstAndSaysWhatIsNotSupported) {
    TMenuFixture fx;
    ASSERT_TRUE(test::PumpUntil([&] { return fx.Started; }));
    TMenuItem& shutdown = fx.Item(fx.Wnd->pmTray, L"Shutdown");
    struct Case {
        const wchar_t* Item;
        int Answer;
        const wchar_t* Warning; // expected after a "Yes", or nullptr
        std::vector<TShutdownAction> Ran;
    };
    // Lock is tried with No and with Yes. Sleep answered Yes only warns, because the fake denies
    // sleep. Hibernate runs. Power off answered No runs nothing.
    const Case cases[] = {
        {L"Lock", IDNO, nullptr, {}},
        {L"Lock", IDYES, nullptr, {saLock}},
        {L"Sleep", IDYES, L"Sleep not supported on this system.", {}},
        {L"Hibernate", IDYES, nullptr, {saHibernate}},
        {L"Power off", IDNO, nullptr, {}},
    };
    for (const Case& c : cases) {
        // Cleared per case so each case's Ran compares only its own actions.
        fx.Shutdown->Ran.clear();
        test::TSeenBox question, warning;
        // The answering threads start before Click, because the boxes they answer appear while
        // Click is still running.
        std::thread ask = test::AnswerBox(L"Confirmation", c.Answer, question);
        // Left unstarted when no warning is expected; the joinable check below skips it then.
        std::thread warn;
        if (c.Warning) warn = test::AnswerBox(L"Warning", IDOK, warning);
        fx.Item(shutdown, c.Item).Click();
        ask.join();
        if (warn.joinable()) warn.join();
        // The question is built from the item's caption, e.g. "Do you really want to Lock?".
        EXPECT_EQ(question.Text, L"Do you really want to " + std::wstring(c.Item) + L"?");
        if (c.Warning) {
            EXPECT_EQ(warning.Text, c.Warning);
        }
        EXPECT_EQ(fx.Shutdown->Ran, c.Ran) << std::wstring_view(c.Item).size();
    }
}

TEST(MainMenus, ToolsStartByFullPathAndTaskManagerReplacementFollowsTheRegistry) {
    TMenuFixture fx;
    ASSERT_TRUE(test::PumpUntil([&] { return fx.Started; }));
    wchar_t sys[MAX_PATH] = {};
    // Tools are expected under the system directory by full path, not found through the search
    // path.
    GetSystemDirectoryW(sys, MAX_PATH);
    fx.Item(fx.Wnd->pmMain, L"Services").Click();
    ASSERT_EQ(fx.Launched.size(), 1u);
    EXPECT_EQ(fx.Launched[0].File, std::wstring(sys) + L"\\mmc.exe");
    // The console file is handed to mmc.exe as one quoted parameter.
    EXPECT_EQ(fx.Launched[0].Params, L"\"" + std::wstring(sys) + L"\\services.msc\"");

    // Checked writes the quoted path, unchecked removes it; the mark shows what the key holds.
    TAction& replace = *fx.Wnd->acReplaceTM;
    // From unchecked, Execute writes the path in quotes and checks the action.
    replace.Execute();
    EXPECT_EQ(fx.Debugger(), L"\"C:\\Program Files\\V\\QRN64.exe\"");
    EXPECT_TRUE(replace.Checked());
    // 20 bytes: "other.exe" is 9 wide characters plus the terminator.
    RegSetKeyValueW(HKEY_CURRENT_USER, kTestIFEOKey, L"Debugger", REG_SZ, L"other.exe", 20);
    // Update re-reads the key. Only the own quoted path counts as checked, and Execute then writes
    // that path over the other value.
    replace.Update();
    EXPECT_FALSE(replace.Checked()) << "another program's value is not ours";
    replace.Execute();
    EXPECT_TRUE(replace.Checked());

    // "Task Manager" starts the system's with the value out of the way, then puts it back.
    std::wstring during;
    // Captures the key's value at the moment of launch, between removal and restore.
    fx.Wnd->OnStartTool = [&](const TToolLaunch& ALaunch) {
        during = fx.Debugger();
        fx.Launched.push_back(ALaunch);
        return true;
    };
    fx.Item(fx.Wnd->pmMain, L"Task Manager").Click();
    EXPECT_EQ(during, L"<none>");
    EXPECT_EQ(fx.Launched.back().File, std::wstring(sys) + L"\\taskmgr.exe");
    EXPECT_EQ(fx.Debugger(), L"\"C:\\Program Files\\V\\QRN64.exe\"");

    // From checked, Execute deletes the value and unchecks.
    replace.Execute();
    EXPECT_EQ(fx.Debugger(), L"<none>");
    EXPECT_FALSE(replace.Checked());
}

TEST(MainMenus, SnapshotsGoToTheChosenFolderAndNeverOverwrite) {
    TMenuFixture fx;
    ASSERT_TRUE(test::PumpUntil([&] { return fx.Started; }));
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::filesystem::path folder = std::filesystem::path(temp) / L"vantora_shots";
    // A fresh empty folder, so the count below sees only this test's files.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // The snapshot takes its folder from this stored value, set after start-up.
    fx.Wnd->LayoutManager().StoredValues().SetValueByName(L"SnapshotFolder", folder.wstring());
    // Two clicks back to back, usually within one second. Both files must exist, so the name
    // cannot be made from the time alone.
    fx.Item(fx.Wnd->pmMain, L"Take Snapshot").Click();
    fx.Item(fx.Wnd->pmMain, L"Take Snapshot").Click();
    std::vector<std::wstring> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().wstring());
    std::sort(names.begin(), names.end());
    ASSERT_EQ(names.size(), 2u) << "two snapshots, even within one second";
    for (const std::wstring& name : names) {
        EXPECT_TRUE(name.starts_with(L"QRN_"));
        EXPECT_TRUE(name.ends_with(L".jpg"));
        // Over 1000 bytes rules out an empty or truncated file.
        EXPECT_GT(std::filesystem::file_size(folder / name), 1000u);
    }
    std::filesystem::remove_all(folder);
}

TEST(MainMenus, AboutBoxLightAndDark) {
    TMenuFixture fx;
    ASSERT_TRUE(test::PumpUntil([&] { return fx.Started; }));
    test::TLightThemeAfter light;
    for (const bool dark : {false, true}) {
        TTheme::Instance().SetDark(dark);
        std::wstring version;
        // Runs once the dialog of that class appears, which is while Execute is still blocked. It
        // pumps until idle before the screenshot, then clicks OK so Execute returns.
        test::TWhenShown when(L"Qalix.QRN.UI.AboutDialog", [&](HWND AWnd) {
            test::PumpUntilIdle();
            version = test::TextOf(FindWindowExW(AWnd, nullptr, L"STATIC", nullptr));
            test::SaveScreenshot(AWnd, dark ? L"about_dark" : L"about_light");
            test::Click(test::TWhenShown::Dialog<Tdlg_kq_About>(AWnd)->bOK.Handle());
        });
        fx.Wnd->acAbout->Execute();
        // Fails when the dialog never appeared.
        EXPECT_TRUE(when.Ran());
    }
}

TEST(MainMenus, ConfirmedPreferencesTakeEffectInTheRunningWindow) {
    TMenuFixture fx;
    ASSERT_TRUE(test::PumpUntil([&] { return fx.Started; }));
    test::TLightThemeAfter light;
    // A message-only window, used only to probe hot keys: RegisterHotKey fails for a combination
    // another registrant holds.
    HWND probe = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    test::TWhenShown when(L"Qalix.QRN.UI.PrefsDialog", [&](HWND AWnd) {
        auto& dlg = *test::TWhenShown::Dialog<Tdlg_kq_Prefs>(AWnd);
        dlg.seInterval.SetValue(500);
        dlg.CheckOf(L"DarkMode")->SetChecked(true);
        dlg.CheckOf(L"HideOnClose")->SetChecked(true);
        dlg.hkWinExp.SetShortCut(TextToShortCut(L"Ctrl+Alt+Shift+F3"));
        test::Click(dlg.bOK.Handle());
    });
    // True because the dialog was confirmed with OK.
    EXPECT_TRUE(fx.Wnd->acPreferences->Execute());
    ASSERT_TRUE(when.Ran());
    EXPECT_EQ(fx.Wnd->ProcessMonitor()->GetInterval(), 500u);
    // The service monitor keeps its idle pace until a page shows services, then takes the new interval.
    ASSERT_TRUE(test::PumpUntil([&] { return fx.Wnd->MonitorsDelivered() & ptServices; }, 15000));
    EXPECT_EQ(fx.Wnd->ServiceMonitor()->GetInterval(), Twnd_kq_Main::kIdleMonitorInterval);
    fx.Wnd->SelectPage(mpSvc);
    EXPECT_EQ(fx.Wnd->ServiceMonitor()->GetInterval(), 500u);
    EXPECT_TRUE(TTheme::Instance().Dark());
    // Still false after HideOnClose was checked; the test sets it back to true as its last step,
    // before the fixture destroys the window.
    EXPECT_FALSE(fx.Wnd->FQuitAllowed);
    // The new hot key is the window's now, the old one free again.
    EXPECT_FALSE(RegisterHotKey(probe, 1, MOD_CONTROL | MOD_ALT | MOD_SHIFT, VK_F3));
    EXPECT_TRUE(RegisterHotKey(probe, 2, MOD_CONTROL | MOD_ALT | MOD_SHIFT, VK_F12));
    // Released at once so the probe holds nothing when it is destroyed.
    UnregisterHotKey(probe, 2);
    DestroyWindow(probe);
    // Saved at once to the settings file.
    TLayoutManager app;
    app.SetStorage(CreateSettingsStorage(fx.Fx.File));
    RegisterAppSettings(app.StoredValues());
    app.StoredValues().Restore();
    // The defaults 0 and false make a missing entry fail.
    EXPECT_EQ(SettingInt(app.StoredValues(), L"RefreshInterval", 0), 500);
    EXPECT_TRUE(SettingBool(app.StoredValues(), L"DarkMode", false));
    fx.Wnd->FQuitAllowed = true;
}
