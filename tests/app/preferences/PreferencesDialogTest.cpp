// The Preferences dialog against a settings file of the test's own: every control round-trips through the
// file, the API key is stored protected, persistence is only dropped (and the file deleted) on "OK", and
// a hot key another window holds is refused.
#include <gtest/gtest.h>
#include <windows.h>
#include <fstream>
#include <memory>
#include <sstream>
#include "app/preferences/PreferencesDialog.h"
#include "core/settings/AppSettings.h"
#include "core/settings/LayoutManager.h"
#include "platform/settings/DpapiCipherer.h"
#include "platform/settings/SettingsStorage.h"
#include "tests/app/DialogDriver.h"
#include "tests/support/Screenshot.h"
#include "tests/ui/UiTestUtil.h"

using namespace vantora;

namespace {

const wchar_t kPrefsClass[] = L"Qalix.QRN.UI.PrefsDialog";

std::string PrefsFileText(const std::wstring& AFile) {
    std::ifstream in(std::string(AFile.begin(), AFile.end()), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool PrefsFileExists(const std::wstring& AFile) {
    return GetFileAttributesW(AFile.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The two value sets of the program on one settings file, as start-up opens them.
struct TPrefsFixture {
    // The cipherer is installed before Open so the stores created there protect values with DPAPI,
    // and the file is deleted first so each test starts from registered defaults rather than from
    // what an earlier run left behind.
    TPrefsFixture() {
        TLayoutManagerValues::SetDefaultCipherer(std::make_shared<TDpapiCipherer>());
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        Folder = std::wstring(temp) + L"vantora_prefs_test";
        CreateDirectoryW(Folder.c_str(), nullptr);
        File = Folder + L"\\QRN64.ini";
        DeleteFileW(File.c_str());
        Open();
    }
    // The stores are released before their file goes; RemoveDirectoryW succeeds only on an empty
    // folder, and the default cipherer is cleared so it does not carry over into later tests.
    ~TPrefsFixture() {
        App.reset();
        Main.reset();
        DeleteFileW(File.c_str());
        RemoveDirectoryW(Folder.c_str());
        TLayoutManagerValues::SetDefaultCipherer(nullptr);
    }
    // Fresh stores read from the file, as at the next start.
    void Open() {
        // Both managers share one storage on the same file. The fixed computer name and exe folder
        // make the defaults derived from them predictable: the first test expects the sample file
        // name TESTBOX.csv. Restore then loads whatever the file already holds over those
        // defaults.
        App = std::make_unique<TLayoutManager>();
        Main = std::make_unique<TLayoutManager>();
        auto storage = CreateSettingsStorage(File);
        App->SetStorage(storage);
        Main->SetStorage(storage);
        RegisterAppSettings(App->StoredValues());
        RegisterMainSettings(Main->StoredValues(), {.ComputerName = L"TESTBOX", .ExeFolder = L"C:\\P\\"});
        App->StoredValues().Restore();
        Main->StoredValues().Restore();
    }
    // App values are saved through their value set and Main through its manager; the persistence
    // test relies on Main's Save writing nothing once it is read-only.
    void Save() {
        App->StoredValues().Save();
        Main->Save();
    }
    TPrefsStores Stores() {
        return {.Main = Main.get(),
                .App = &App->StoredValues(),
                .SettingsFile = File,
                .ExePath = L"C:\\P\\QRN64.exe",
                .AppDataFolder = Folder.substr(0, Folder.find_last_of(L'\\'))};
    }
    std::wstring Folder, File;
    std::unique_ptr<TLayoutManager> App, Main;
};

// Runs the dialog with AScript acting inside its modal loop; the dialog's result.
bool RunPrefs(TPrefsFixture& AFx, std::function<void(Tdlg_kq_Prefs&)> AScript) {
    // The watcher lives across the modal call and runs the script on the dialog object found from
    // the window's handle. The script must close the dialog itself, or ShowPreferencesDialog does
    // not return.
    test::TWhenShown when(kPrefsClass,
                          [&](HWND AWnd) { AScript(*test::TWhenShown::Dialog<Tdlg_kq_Prefs>(AWnd)); });
    return ShowPreferencesDialog(nullptr, AFx.Stores());
}

// -1 as the fallback keeps a missing key from matching any value the tests compare against.
std::int64_t PrefsIntOf(const TLayoutManager& AStore, const wchar_t* AKey) {
    return SettingInt(AStore.StoredValues(), AKey, -1);
}

} // namespace

TEST(PreferencesDialog, EveryControlRoundTripsThroughTheSettingsFile) {
    TPrefsFixture fx;
    // Both differ from the stored defaults (F12 for hkWinExp, as checked below), so a value that
    // was never written would fail the comparison.
    const TShortCut winExp = TextToShortCut(L"Ctrl+Alt+Shift+F5");
    const TShortCut procMon = TextToShortCut(L"Ctrl+Alt+Shift+F6");
    ASSERT_TRUE(RunPrefs(fx, [&](Tdlg_kq_Prefs& ADlg) {
        // Opens on "General" with the stored values.
        EXPECT_EQ(ADlg.ActivePage(), ppGeneral);
        EXPECT_EQ(ADlg.seInterval.Value(), 1000);
        EXPECT_TRUE(ADlg.CheckOf(L"MUSOnline")->Checked());
        EXPECT_TRUE(ADlg.cbPersistent.Checked());
        EXPECT_EQ(ADlg.hkWinExp.ShortCut(), TextToShortCut(L"Ctrl+Alt+Shift+F12"));
        EXPECT_EQ(ADlg.cbMethod.ItemIndex(), 1);
        EXPECT_EQ(ADlg.eFilename.Text(), L"TESTBOX.csv");
        // Every check box inverted, every other control changed.
        for (const TPrefsCheck& check : PreferenceChecks()) {
            TCheckBox* box = ADlg.CheckOf(check.Key);
            ASSERT_NE(box, nullptr);
            box->SetChecked(!check.Default);
        }
        ADlg.seInterval.SetText(L"750");
        ADlg.ePEViewer.SetText(L"C:\\Tools\\pe.exe");
        ADlg.eSnapshots.SetText(L"D:\\Shots");
        ADlg.hkWinExp.SetShortCut(winExp);
        ADlg.hkProcMon.SetShortCut(procMon);
        ADlg.eApiKey.SetText(L"k3y-not-in-clear");
        ADlg.sePeriod.SetText(L"999999"); // beyond a day: kept to the bound
        ADlg.cbMethod.SetItemIndex(0);
        ADlg.eFilename.SetText(L"D:\\samples.csv");
        ADlg.eFilter.SetText(L"App.exe, Prog.exe");
        // OK applies the values to the stores in memory only; they reach the file through fx.Save.
        test::Click(ADlg.bOK.Handle());
    }));
    fx.Save();
    const std::string text = PrefsFileText(fx.File);
    // A byte search of the raw file: the key must not appear in plain text, while it still reads
    // back intact through the cipherer after reopening.
    EXPECT_EQ(text.find("k3y-not-in-clear"), std::string::npos) << "the API key is stored protected";

    // Replaces both managers with fresh ones restored from the file, so every value below comes
    // from disk.
    fx.Open();
    for (const TPrefsCheck& check : PreferenceChecks()) {
        const TLayoutManagerValues& store =
            check.Store == TPrefsStore::psApp ? fx.App->StoredValues() : fx.Main->StoredValues();
        // The default is passed as the fallback, so a key that was never written returns the
        // default and fails against the expected opposite.
        EXPECT_EQ(SettingBool(store, check.Key, check.Default), !check.Default)
            << std::string(std::wstring_view(check.Key).begin(), std::wstring_view(check.Key).end());
    }
    EXPECT_EQ(SettingInt(fx.App->StoredValues(), L"RefreshInterval", 0), 750);
    EXPECT_EQ(SettingText(fx.Main->StoredValues(), L"PEViewer"), L"C:\\Tools\\pe.exe");
    EXPECT_EQ(SettingText(fx.Main->StoredValues(), L"SnapshotFolder"), L"D:\\Shots");
    EXPECT_EQ(PrefsIntOf(*fx.Main, L"WinExpHotKey"), winExp);
    EXPECT_EQ(PrefsIntOf(*fx.Main, L"ProcMonHotKey"), procMon);
    EXPECT_EQ(SettingText(fx.Main->StoredValues(), L"VTApiKey"), L"k3y-not-in-clear");
    // 999999 was typed, and the bound comes back, so the clamp happens before storing.
    EXPECT_EQ(PrefsIntOf(*fx.Main, L"SamplePeriod"), kMaxSamplePeriod);
    EXPECT_EQ(PrefsIntOf(*fx.Main, L"SampleMethod"), 0);
    EXPECT_EQ(SettingText(fx.Main->StoredValues(), L"SampleFilename"), L"D:\\samples.csv");
    EXPECT_EQ(SettingText(fx.Main->StoredValues(), L"SampleProcFilter"), L"App.exe, Prog.exe");

    // An emptied key edit removes the key; an interval typed out of range is kept to its bounds.
    ASSERT_TRUE(RunPrefs(fx, [](Tdlg_kq_Prefs& ADlg) {
        EXPECT_EQ(ADlg.eApiKey.Text(), L"k3y-not-in-clear");
        // The key shows through Text() but is hidden on screen by the password style.
        EXPECT_TRUE(GetWindowLongW(ADlg.eApiKey.Handle(), GWL_STYLE) & ES_PASSWORD);
        ADlg.eApiKey.SetText(L"");
        ADlg.seInterval.SetText(L"20");
        test::Click(ADlg.bOK.Handle());
    }));
    fx.Save();
    fx.Open();
    EXPECT_EQ(SettingText(fx.Main->StoredValues(), L"VTApiKey"), L"");
    // An interval of 20 comes back raised to kMinRefreshInterval.
    EXPECT_EQ(SettingInt(fx.App->StoredValues(), L"RefreshInterval", 0), kMinRefreshInterval);
}

TEST(PreferencesDialog, PersistenceOffDeletesTheFileOnlyOnOK) {
    TPrefsFixture fx;
    // Saved first so a file exists that persistence-off could delete.
    fx.Save();
    ASSERT_TRUE(PrefsFileExists(fx.File));
    // Unchecked and agreed to deletion, then cancelled: nothing is deleted and nothing changes.
    for (const bool confirm : {false, true}) {
        test::TSeenBox seen;
        std::thread answer;
        const bool ok = RunPrefs(fx, [&](Tdlg_kq_Prefs& ADlg) {
            // The answering thread is started before the click because the Confirmation box
            // appears during it; the join ensures it was answered and seen.Text filled before the
            // checks.
            answer = test::AnswerBox(L"Confirmation", IDYES, seen);
            test::Click(ADlg.cbPersistent.Handle());
            answer.join();
            EXPECT_FALSE(ADlg.cbPersistent.Checked());
            EXPECT_TRUE(PrefsFileExists(fx.File)) << "nothing goes before OK";
            ADlg.seInterval.SetText(L"2000");
            test::Click((confirm ? ADlg.bOK : ADlg.bCancel).Handle());
        });
        EXPECT_EQ(seen.Text, L"Do you want to delete settings from disk, too?");
        // Cancel makes the dialog return false, OK true.
        EXPECT_EQ(ok, confirm);
        // After OK, Main is read-only and the file is gone; after Cancel, neither changes.
        EXPECT_EQ(fx.Main->ReadOnly(), confirm);
        EXPECT_EQ(PrefsFileExists(fx.File), !confirm);
    }
    // The file's folder stands for the program's own below application data (here the temporary folder):
    // left empty, it went; the application-data folder itself stays.
    EXPECT_EQ(GetFileAttributesW(fx.Folder.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_NE(GetFileAttributesW(fx.Stores().AppDataFolder.c_str()), INVALID_FILE_ATTRIBUTES);
    // Read-only: saving writes nothing back.
    fx.Main->Save();
    EXPECT_FALSE(PrefsFileExists(fx.File));
}

TEST(PreferencesDialog, RefusesAHotKeyAnotherWindowHolds) {
    TPrefsFixture fx;
    // A window of the test holds Ctrl+Alt+Shift+F8, as another program would.
    HWND holder = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    // Asserted because, if the combination cannot be taken here, the refusal path cannot be
    // exercised.
    ASSERT_TRUE(RegisterHotKey(holder, 7, MOD_CONTROL | MOD_ALT | MOD_SHIFT, VK_F8));
    test::TSeenBox seen;
    bool stayedOpen = false;
    const bool ok = RunPrefs(fx, [&](Tdlg_kq_Prefs& ADlg) {
        ADlg.hkProcMon.SetShortCut(TextToShortCut(L"Ctrl+Alt+Shift+F8"));
        // The Warning box raised by OK is answered with IDOK.
        std::thread answer = test::AnswerBox(L"Warning", IDOK, seen);
        test::Click(ADlg.bOK.Handle());
        answer.join();
        // Checked inside the script while the dialog still exists: a refused key leaves it open,
        // switched to the Hotkeys page; Cancel then closes it.
        stayedOpen = IsWindowVisible(ADlg.Handle()) && ADlg.ActivePage() == ppHotkeys;
        test::Click(ADlg.bCancel.Handle());
    });
    // Released after the modal run, so the combination does not stay held after the test.
    UnregisterHotKey(holder, 7);
    DestroyWindow(holder);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(stayedOpen);
    EXPECT_NE(seen.Text.find(L"Ctrl+Alt+Shift+F8 is already used by another program"), std::wstring::npos)
        << std::string(seen.Text.begin(), seen.Text.end());
    // The stored value is still the default F11, since the dialog ended with Cancel.
    EXPECT_EQ(PrefsIntOf(*fx.Main, L"ProcMonHotKey"), TextToShortCut(L"Ctrl+Alt+Shift+F11"))
        << "nothing written";
}

TEST(PreferencesDialog, ScreenshotsOfEveryPageLightAndDark) {
    TPrefsFixture fx;
    test::TLightThemeAfter light;
    // Both themes run through the same fixture; RunPrefs's result is ignored since only the images
    // matter.
    for (const bool dark : {false, true}) {
        TTheme::Instance().SetDark(dark);
        RunPrefs(fx, [&](Tdlg_kq_Prefs& ADlg) {
            for (int page = 0; page < ppCount; ++page) {
                ADlg.SelectPage(page);
                // Pending messages are pumped so the newly selected page has painted before
                // capture.
                test::PumpUntilIdle();
                // The name joins the page caption and the theme, e.g. a page captioned General in
                // dark mode gives prefs_General_dark.
                test::SaveScreenshot(ADlg.Handle(), std::wstring(L"prefs_") + kPrefsPageCaptions[page] +
                                                        (dark ? L"_dark" : L"_light"));
            }
            // Cancel ends the modal run without storing anything, letting the next theme pass
            // start.
            test::Click(ADlg.bCancel.Handle());
        });
    }
}
