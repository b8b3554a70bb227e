// Removal through the same code the page uses: a task registered by the test (Wine registers and deletes
// tasks but lists none) removed by its full path in its own folder, a notification package's key with
// everything under it, and the rows that are refused; each backed up first.
#include <gtest/gtest.h>
#include <windows.h>
#include <objbase.h>
#include "core/autoruns/AutorunRecord.h"
#include "platform/autoruns/AutorunRemover.h"
#include "platform/autoruns/RegistryKeys.h"
#include "platform/autoruns/TaskScheduler.h"
#include "platform/files/TextFileIO.h"

using namespace vantora;

namespace {

// HKCU key the second test builds under, deleted both before and after so a leftover from an
// earlier run cannot change the result.
constexpr wchar_t kRemoverTestKey[] = L"Software\\VantoraAutorunRemoverTest";

// A complete task definition in the scheduler's XML form, which the first test registers under two
// paths.
constexpr wchar_t kTaskXml[] =
    L"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n"
    L"<Task version=\"1.2\" xmlns=\"http://schemas.microsoft.com/windows/2004/02/mit/task\">\n"
    L"  <RegistrationInfo><Description>Vantora test task</Description></RegistrationInfo>\n"
    L"  <Triggers><LogonTrigger><Enabled>true</Enabled></LogonTrigger></Triggers>\n"
    L"  <Settings><Enabled>true</Enabled></Settings>\n"
    L"  "
    L"<Actions><Exec><Command>C:\\windows\\system32\\notepad.exe</Command><Arguments>/a</Arguments></Exec></"
    L"Actions>\n"
    L"</Task>\n";

// Keeps COM initialized on this thread for the test's lifetime, since the task scheduler is
// reached through COM.
struct TComScope {
    TComScope() { CoInitializeEx(nullptr, COINIT_MULTITHREADED); }
    ~TComScope() { CoUninitialize(); }
};

// Backups are written here; the folder is created when absent and shared by both tests, so each
// test deletes the files it wrote.
std::wstring TempFolder() {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    std::wstring folder = std::wstring(temp) + L"VantoraRemoverTest";
    CreateDirectoryW(folder.c_str(), nullptr);
    return folder;
}

// Builds a task row the way the page does: name and folder come from splitting the full path, and
// _TaskPath keeps the full path itself.
TAutorun TaskEntry(const std::wstring& APath) {
    TAutorun a;
    a.Location = arlTaskScheduler;
    a.Name = SplitTaskPath(APath).second;
    a.Path = SplitTaskPath(APath).first;
    a._Removal = armTask;
    a._TaskPath = APath;
    return a;
}

} // namespace

TEST(AutorunRemover, TaskByItsFullPathInItsOwnFolder) {
    TComScope com;
    TTaskScheduler scheduler;
    ASSERT_TRUE(scheduler.Connected());
    const std::wstring path = L"\\VantoraTest\\Logon task";
    ASSERT_TRUE(SUCCEEDED(scheduler.RegisterTask(path, kTaskXml)));
    // A task of the same name in the root folder is not the one removed.
    ASSERT_TRUE(SUCCEEDED(scheduler.RegisterTask(L"\\Logon task", kTaskXml)));
    ASSERT_TRUE(scheduler.TaskXml(path).has_value());

    const std::wstring folder = TempFolder();
    TAutorunRemover remover(folder, L"task backup");
    // One row in gives one result out, at the same index.
    const auto results = remover.Remove({TaskEntry(path)});
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(results[0].Removed) << results[0].Error;
    EXPECT_FALSE(scheduler.TaskXml(path).has_value());
    EXPECT_TRUE(scheduler.TaskXml(L"\\Logon task").has_value());
    // The task backup is named from the remover's prefix, a dot, the task name and .xml.
    const auto copy = ReadTextFile(folder + L"\\task backup.Logon task.xml");
    ASSERT_TRUE(copy.has_value());
    // The definition as the scheduler gives it (Wine's is an outline of the task without its actions).
    EXPECT_NE(copy->find(L"<Task"), std::wstring::npos) << *copy;

    // Gone already: reported, with the scheduler's error.
    const auto again = remover.Remove({TaskEntry(path)});
    // The remover reports the second removal as failed, with a nonzero error.
    EXPECT_FALSE(again[0].Removed);
    EXPECT_NE(again[0].Error, 0u);
    // Removes the root-folder task, the task backup and the remover's own backup file.
    scheduler.DeleteTask(L"\\Logon task");
    DeleteFileW((folder + L"\\task backup.Logon task.xml").c_str());
    DeleteFileW(remover.BackupFile().c_str());
}

TEST(AutorunRemover, PackageKeyValuesAndRefusedRows) {
    // Starts from no key, so values from an earlier run cannot reach the backup.
    RegDeleteTreeW(HKEY_CURRENT_USER, kRemoverTestKey);
    const std::wstring notify = std::wstring(kRemoverTestKey) + L"\\Notify";
    HKEY key = nullptr;
    // Pkg\Sub is created first so the package key has a subkey, which the backup must also
    // contain.
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, (notify + L"\\Pkg\\Sub").c_str(), 0, nullptr, 0, KEY_WRITE,
                              nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(key);
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, (notify + L"\\Pkg").c_str(), 0, nullptr, 0, KEY_WRITE,
                              nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const wchar_t dll[] = L"pkg.dll";
    // sizeof dll counts the terminating null, as REG_SZ data needs it.
    RegSetValueExW(key, L"DLLName", 0, REG_SZ, reinterpret_cast<const BYTE*>(dll), sizeof dll);
    RegSetValueExW(key, L"Shell", 0, REG_SZ, reinterpret_cast<const BYTE*>(dll), sizeof dll);
    RegCloseKey(key);

    // The removable row: the whole Pkg key, with its subkey.
    TAutorun package;
    package._Removal = armRegKey;
    package._Root = rrCurrentUser;
    package._Key = notify + L"\\Pkg";
    // A row marked armNone, which the remover must refuse with ERROR_ACCESS_DENIED; its key is
    // never created.
    TAutorun shell;
    shell.Name = L"Shell";
    shell._Removal = armNone;
    shell._Root = rrCurrentUser;
    shell._Key = notify + L"\\Other";
    shell._Value = L"Shell";
    // An ini-value row, which the remover refuses with ERROR_NOT_SUPPORTED.
    TAutorun ini;
    ini._Removal = armIniValue;

    const std::wstring folder = TempFolder();
    TAutorunRemover remover(folder, L"key backup");
    const auto results = remover.Remove({package, shell, ini});
    EXPECT_TRUE(results[0].Removed) << results[0].Error;
    EXPECT_FALSE(results[1].Removed);
    EXPECT_EQ(results[1].Error, static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_FALSE(results[2].Removed);
    EXPECT_EQ(results[2].Error, static_cast<DWORD>(ERROR_NOT_SUPPORTED));
    EXPECT_FALSE(OpenRegKey(rrCurrentUser, notify + L"\\Pkg", KEY_READ));
    EXPECT_TRUE(OpenRegKey(rrCurrentUser, notify, KEY_READ)); // only the package's key went

    const auto reg = ReadTextFile(remover.BackupFile());
    ASSERT_TRUE(reg.has_value());
    // The backup is .reg text: the key in brackets, then each value on its own CRLF-ended line.
    EXPECT_NE(reg->find(L"[HKEY_CURRENT_USER\\" + notify + L"\\Pkg]\r\n\"DLLName\"=\"pkg.dll\"\r\n"),
              std::wstring::npos)
        << *reg;
    EXPECT_NE(reg->find(L"[HKEY_CURRENT_USER\\" + notify + L"\\Pkg\\Sub]"), std::wstring::npos);
    DeleteFileW(remover.BackupFile().c_str());
    RegDeleteTreeW(HKEY_CURRENT_USER, kRemoverTestKey);
}
