// What the main and tray menus run: the run dialog, the system tools, the Shutdown submenu, the Task Manager
// replacement and the screen snapshot.
#include "app/main/MainWindow.h"
#include "core/settings/AppSettings.h"
#include "platform/base/ErrorText.h"
#include "platform/base/SystemLibrary.h"
#include "platform/tools/SystemToolStart.h"
#include "platform/tools/ScreenSnapshot.h"
#include "ui/window/MessageBoxes.h"

namespace vantora {

// An empty system folder means the tool's path cannot be built, so nothing starts and nothing is
// journalled.
void Twnd_kq_Main::StartTool(TSystemTool ATool) {
    const std::wstring sys = SystemFolder();
    if (sys.empty()) return;
    const TToolLaunch launch = SystemToolLaunch(ATool, sys);
    // A set OnStartTool replaces the real launch; in either case, a false result journals the file
    // and the last Windows error.
    if (OnStartTool ? OnStartTool(launch) : StartSystemTool(Handle(), launch)) return;
    WriteJournal(L"Cannot start " + launch.File + L": " + ErrorText(GetLastError()));
}

void Twnd_kq_Main::NewTask() {
    // The shell's run dialog, exported by ordinal only.
    using TRunFileDlg = void(WINAPI*)(HWND, HICON, LPCWSTR, LPCWSTR, LPCWSTR, UINT);
    // Looked up once and kept in a static; a null result makes the command do nothing.
    static const auto run = reinterpret_cast<TRunFileDlg>(
        reinterpret_cast<void*>(GetProcAddress(SystemLibrary(L"shell32.dll"), MAKEINTRESOURCEA(61))));
    if (run)
        run(Handle(), LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1)), nullptr, nullptr, nullptr,
            0);
}

void Twnd_kq_Main::RunSystemTaskManager() {
    // The replacement value is out of the way while the system's own Task Manager starts.
    TaskManagerReplacement->RunUnreplaced([this] { StartTool(stTaskManager); });
}

void Twnd_kq_Main::ShutdownClick(const TMenuItem& AItem) {
    // Tags outside 0..saCount-1 are ignored before any prompt.
    if (AItem.Tag < 0 || AItem.Tag >= saCount) return;
    // The confirmation uses the item's hint as its verb phrase.
    if (!ConfirmBox(L"Do you really want to " + AItem.Hint() + L"?")) return;
    const auto action = static_cast<TShutdownAction>(AItem.Tag);
    // Sleep and hibernate support is checked only after the user confirms.
    if (action == saSleep && !ShutdownCommands->SleepAllowed()) {
        WarningBox(L"Sleep not supported on this system.");
        return;
    }
    if (action == saHibernate && !ShutdownCommands->HibernateAllowed()) {
        WarningBox(L"Hibernate not supported on this system.");
        return;
    }
    ShutdownCommands->Run(action);
}

void Twnd_kq_Main::ReplaceTaskManager() {
    const bool wanted = !TaskManagerReplacement->IsReplaced();
    const DWORD error = TaskManagerReplacement->SetReplaced(wanted);
    // The check mark shows the state after the attempt, so a failure leaves the unchanged setting
    // shown.
    acReplaceTM->SetChecked(TaskManagerReplacement->IsReplaced());
    if (error != ERROR_SUCCESS)
        ErrorBox(
            std::wstring(wanted ? L"Task Manager cannot be replaced." : L"Task Manager cannot be restored.") +
            L"\r\n" + ErrorText(error));
}

void Twnd_kq_Main::TakeSnapshot() {
    std::wstring folder = SettingString(L"SnapshotFolder");
    // Trailing separators are stripped, so "D:\Shots\\" becomes "D:\Shots"; a value made only of
    // separators falls back to the Pictures folder.
    while (!folder.empty() && (folder.back() == L'\\' || folder.back() == L'/'))
        folder.pop_back();
    if (folder.empty()) folder = PicturesFolder();
    if (folder.empty()) {
        ErrorBox(L"Snapshot cannot be saved.\r\nThe Pictures folder is not known.");
        return;
    }
    SYSTEMTIME now{};
    GetLocalTime(&now);
    // The file name is built from the folder and the local time.
    const std::wstring file = SnapshotFileName(folder, now);
    const HRESULT hr = SaveScreenSnapshot(file);
    if (FAILED(hr)) {
        // The HRESULT is passed to ErrorText as a DWORD for the message.
        ErrorBox(L"Snapshot " + file + L" cannot be saved.\r\n" + ErrorText(static_cast<DWORD>(hr)));
        return;
    }
    WriteJournal(L"Snapshot saved to " + file);
}

} // namespace vantora
