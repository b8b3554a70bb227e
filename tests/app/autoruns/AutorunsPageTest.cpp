// The Autoruns page of a running main window over a registry key and a startup folder of the test's own:
// a Run value, a RunOnce value and a shortcut show with their images, "Remove checked autoruns" removes
// exactly those after writing the backup, and the logon shell value has no check box and stays.
#include <gtest/gtest.h>
#include <windows.h>
#include <shlobj.h>
#include <wrl/client.h>
#include "app/autoruns/AutorunsPage.h"
#include "core/text/CaseFold.h"
#include "platform/autoruns/RegistryKeys.h"
#include "platform/files/TextFileIO.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/support/Screenshot.h"
#include "tests/ui/UiTestUtil.h"

using namespace vantora;
using namespace vantora::test;

namespace {

// Root key under HKEY_CURRENT_USER that the collector is pointed at in place of its usual bases;
// the fixture deletes its whole tree before and after each run.
constexpr wchar_t kAutorunsTestKey[] = L"Software\\VantoraAutorunsPageTest";

std::wstring SelfPath() {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    return path;
}

void SetString(const std::wstring& AKey, const wchar_t* AName, const std::wstring& AData) {
    HKEY key = nullptr;
    // Creates any missing keys along the path; KEY_WOW64_64KEY selects the 64-bit registry view in
    // both the 32-bit and the 64-bit build.
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, AKey.c_str(), 0, nullptr, 0, KEY_WRITE | KEY_WOW64_64KEY,
                              nullptr, &key, nullptr),
              ERROR_SUCCESS);
    // The size counts the terminating null: "explorer.exe" has 12 characters, so (12 + 1) × 2 = 26
    // bytes.
    RegSetValueExW(key, AName, 0, REG_SZ, reinterpret_cast<const BYTE*>(AData.c_str()),
                   static_cast<DWORD>((AData.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
}

bool ValueExists(const std::wstring& AKey, const wchar_t* AName) {
    const TRegKey key = OpenRegKey(rrCurrentUser, AKey, KEY_READ);
    return key && ReadRegValue(key.Get(), AName).has_value();
}

// COM must already be initialised on this thread; the test does this before it builds the fixture.
// The "--tray" argument is what the test later expects in the entry's command line.
void CreateShortcut(const std::wstring& ALink, const std::wstring& ATarget) {
    using Microsoft::WRL::ComPtr;
    ComPtr<IShellLinkW> link;
    ComPtr<IPersistFile> file;
    ASSERT_TRUE(
        SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&link))));
    link->SetPath(ATarget.c_str());
    link->SetArguments(L"--tray");
    ASSERT_TRUE(SUCCEEDED(link.As(&file)));
    ASSERT_TRUE(SUCCEEDED(file->Save(ALink.c_str(), TRUE)));
}

struct TAutorunsFixture {
    TAutorunsFixture() {
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        Folder = std::wstring(temp) + L"VantoraAutorunsStartup";
        Backup = std::wstring(temp) + L"VantoraAutorunsBackup";
        // Clearing first removes values a failed earlier run may have left, so the page counts
        // exactly four entries.
        RegDeleteTreeW(HKEY_CURRENT_USER, kAutorunsTestKey);
        CreateDirectoryW(Folder.c_str(), nullptr);
        CreateDirectoryW(Backup.c_str(), nullptr);
        // The subkeys follow the usual layout beneath the test root, so the collector finds Run,
        // RunOnce and Winlogon relative to its base.
        const std::wstring cv = std::wstring(kAutorunsTestKey) + L"\\Microsoft\\Windows\\CurrentVersion";
        RunKey = cv + L"\\Run";
        RunOnceKey = cv + L"\\RunOnce";
        WinlogonKey = std::wstring(kAutorunsTestKey) + L"\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon";
        // The Run value quotes the path and adds an argument, while the RunOnce value is a bare
        // path; both must resolve to this executable's image.
        SetString(RunKey, L"VantoraRun", L"\"" + SelfPath() + L"\" --quiet");
        SetString(RunOnceKey, L"VantoraOnce", SelfPath());
        // The shell value is listed, but the test expects it to have no check box and to survive
        // removal.
        SetString(WinlogonKey, L"Shell", L"explorer.exe");
        Link = Folder + L"\\Vantora Tray.lnk";
        CreateShortcut(Link, SelfPath());
    }
    // The backup folder is not removed here; the test deletes the files it finds there and then
    // the folder.
    ~TAutorunsFixture() {
        RegDeleteTreeW(HKEY_CURRENT_USER, kAutorunsTestKey);
        DeleteFileW(Link.c_str());
        RemoveDirectoryW(Folder.c_str());
    }
    // The page reads only the test's key and folder.
    void Point(TAutorunsPage& APage) const {
        // Captures the folder by value, so the collector's callback does not refer back to the
        // fixture.
        APage.ConfigureCollector = [folder = Folder](TQalix_Startup& AStartup) {
            AStartup.Bases = {{rrCurrentUser, kAutorunsTestKey}};
            AStartup.StartupFolders = {folder};
            AStartup.IniFolder = folder;
        };
        APage.BackupFolder = Backup;
    }
    std::wstring Folder, Backup, Link, RunKey, RunOnceKey, WinlogonKey;
};

// Returns the first node whose entry has the given name; nodes without an entry, such as group
// rows, are skipped.
int NodeOfEntry(const TAutorunsPage& APage, const std::wstring& AName) {
    const TTreeNodes& nodes = APage.StartTree.Nodes();
    for (int n = 0; n < nodes.Count(); ++n)
        if (const TAutorun* e = APage.EntryOf(n); e && e->Name == AName) return n;
    return kNoNode;
}

} // namespace

TEST(AutorunsPage, ListsTheTestEntriesAndRemovesExactlyTheChecked) {
    // COM is needed on this thread for the shortcut that the fixture creates.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    TAutorunsFixture fx;
    TMainWindowFixture wfx({}, L"vantora_autoruns_test");
    std::unique_ptr<Twnd_kq_Main, TWindowDestroyer> wnd(new Twnd_kq_Main(wfx.Args));
    TAutorunsPage& page = *wnd->FindPage<TAutorunsPage>();
    // This must come before Start, so that even the first collection reads only the test's key and
    // folder.
    fx.Point(page);
    wnd->Start();
    wnd->SelectPage(mpStartup);
    // Four entries are expected: the Run value, the RunOnce value, the shell value and the
    // shortcut.
    ASSERT_TRUE(PumpUntil([&] { return !page.Busy() && page.Entries().size() == 4; }));

    const std::wstring self = SelfPath();
    struct TWant {
        const wchar_t* Name;
        bool Checkable;
    } wants[] = {
        {L"VantoraRun", true}, {L"VantoraOnce", true}, {L"Shell", false}, {L"Vantora Tray.lnk", true}};
    for (const TWant& w : wants) {
        SCOPED_TRACE(testing::Message() << testing::PrintToString(std::wstring(w.Name)));
        const int node = NodeOfEntry(page, w.Name);
        ASSERT_NE(node, kNoNode);
        EXPECT_EQ(page.StartTree.HasCheckBox(node), w.Checkable);
        if (w.Checkable) {
            // The quoted path with an argument and the shortcut's target both resolve to this test
            // executable; the comparison ignores case.
            EXPECT_TRUE(SameTextNoCase(page.EntryOf(node)->ImageName, self)) << page.EntryOf(node)->ImageName;
            // Forty characters, because a SHA-1 digest is 20 bytes written as two hex digits each.
            EXPECT_EQ(page.EntryOf(node)->SHA1.size(), 40u);
        }
    }
    EXPECT_EQ(page.EntryOf(NodeOfEntry(page, L"Vantora Tray.lnk"))->CmdLine, self + L" --tray");
    EXPECT_EQ(wnd->FTabs[mpStartup]->Caption(), L"Autoruns (4)");
    // Groups: the scheduler's (empty here) and one per key or folder, each with its count.
    std::vector<std::wstring> groups;
    // The top-level nodes, the children of kNoNode, are the group rows.
    for (int n : page.StartTree.Nodes().Children(kNoNode))
        groups.push_back(page.StartTree.OnGetText(n, acEntry));
    // The order is the scheduler first, then the Run, RunOnce and Winlogon keys, then the startup
    // folder, each with a count of one.
    EXPECT_EQ(groups, (std::vector<std::wstring>{L"Task Scheduler (0)", L"HKCU\\" + fx.RunKey + L" (1)",
                                                 L"HKCU\\" + fx.RunOnceKey + L" (1)",
                                                 L"HKCU\\" + fx.WinlogonKey + L" (1)", fx.Folder + L" (1)"}));
    // Nothing is checked yet, so the remove action is disabled.
    EXPECT_FALSE(page.acStartRemove->Enabled());

    // The filter narrows the rows without a new collection; the scheduler's group stays.
    wnd->eFilter.SetText(L"vantoraonce");
    // Turns off the filter's timer so that it does not fire later; the refresh below applies the
    // new text directly.
    wnd->FilterTimer.SetEnabled(false);
    wnd->acRefresh->Execute();
    // One row is left under two top-level groups: the scheduler's, which stays even when empty,
    // and RunOnce's.
    EXPECT_EQ(wnd->FTabs[mpStartup]->Caption(), L"Autoruns (1)");
    EXPECT_EQ(page.StartTree.Nodes().Children(kNoNode).size(), 2u);
    wnd->eFilter.SetText(L"");
    wnd->FilterTimer.SetEnabled(false);
    wnd->acRefresh->Execute();
    EXPECT_EQ(wnd->FTabs[mpStartup]->Caption(), L"Autoruns (4)");
    // With the text unchanged, a refresh starts a new collection, which shows as Busy right away.
    wnd->acRefresh->Execute(); // the same text again collects anew
    EXPECT_TRUE(page.Busy());
    ASSERT_TRUE(PumpUntil([&] { return !page.Busy(); }));
    EXPECT_EQ(page.Entries().size(), 4u);

    page.StartTree.SetFocusedNode(NodeOfEntry(page, L"VantoraRun"));
    PumpUntilIdle();
    SaveScreenshot(wnd->Handle(), L"autoruns_page");
    {
        TLightThemeAfter light;
        wnd->SwitchStyle(true);
        PumpUntilIdle();
        SaveScreenshot(wnd->Handle(), L"autoruns_page_dark");
        wnd->SwitchStyle(false);
    }

    // "Check All" checks the three removable rows; the confirmation names the backup.
    page.CheckAll(true);
    // Three, not four: the shell value has no check box, so checking all of them leaves it out.
    EXPECT_EQ(page.CheckedEntries().size(), 3u);
    EXPECT_TRUE(page.acStartRemove->Enabled());
    TSeenBox seen;
    // The confirmation box is modal and blocks this thread, so another thread answers it with Yes
    // and records its text.
    std::thread answer = AnswerBox(L"Confirmation", IDYES, seen);
    page.acStartRemove->Execute();
    answer.join();
    EXPECT_NE(seen.Text.find(L"Do you really want to remove 3 checked autoruns?"), std::wstring::npos)
        << seen.Text;
    // After removal, only the shell value is left.
    ASSERT_TRUE(PumpUntil([&] { return !page.Busy() && page.Entries().size() == 1; }));
    EXPECT_EQ(page.Entries()[0].Name, L"Shell");
    // The confirmation text already named the backup file that the removal then wrote.
    EXPECT_NE(seen.Text.find(page.LastBackupFile()), std::wstring::npos);

    EXPECT_FALSE(ValueExists(fx.RunKey, L"VantoraRun"));
    EXPECT_FALSE(ValueExists(fx.RunOnceKey, L"VantoraOnce"));
    EXPECT_TRUE(ValueExists(fx.WinlogonKey, L"Shell"));
    EXPECT_EQ(GetFileAttributesW(fx.Link.c_str()), INVALID_FILE_ATTRIBUTES);

    // The backup: both values as a registry file, the shortcut copied beside it.
    const auto reg = ReadTextFile(page.LastBackupFile());
    ASSERT_TRUE(reg.has_value());
    EXPECT_NE(reg->find(L"[HKEY_CURRENT_USER\\" + fx.RunKey + L"]\r\n\"VantoraRun\"="), std::wstring::npos)
        << *reg;
    EXPECT_NE(reg->find(L"\"VantoraOnce\"="), std::wstring::npos);
    // Drops the four-character extension; the shortcut's copy is named with the backup's base name
    // plus the link's file name.
    const std::wstring base = page.LastBackupFile().substr(0, page.LastBackupFile().size() - 4);
    const std::wstring linkCopy = base + L".Vantora Tray.lnk";
    EXPECT_NE(GetFileAttributesW(linkCopy.c_str()), INVALID_FILE_ATTRIBUTES);
    DeleteFileW(linkCopy.c_str());
    DeleteFileW(page.LastBackupFile().c_str());
    RemoveDirectoryW(fx.Backup.c_str());
    wnd.reset();
    // Destroying the main window posts WM_QUIT, which must be removed so that later tests can
    // still pump messages.
    DrainQuit();
}
