// The program's own update check: at start and every hour while UpdateCheck is on, the document at
// UpdateCheckURL is read on a worker task; a newer version is offered, and its download page opened only
// when it is an https address.
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include "Version.h"
#include "app/main/MainWindow.h"
#include "core/updates/UpdateCheck.h"
#include "engine/VirusTotalClient.h"
#include "ui/tasks/TaskPool.h"
#include "ui/tasks/UISynchronizer.h"
#include "ui/window/MessageBoxes.h"

namespace vantora {

namespace {

TTaskPool& UpdateCheckTasks() {
    static TTaskPool pool(1);
    return pool;
}

} // namespace

void Twnd_kq_Main::RunUpdateCheck() {
    if (!Setting(L"UpdateCheck", false) || FCheckTask) return;
    const std::wstring url = SettingString(L"UpdateCheckURL");
    if (url.empty()) return;
    if (!FCheckSync) FCheckSync = std::make_shared<TUISynchronizer>();
    auto factory = UpdateCheckTransport ? UpdateCheckTransport : SystemHttpTransportFactory();
    WriteJournal(L"Update check started");
    FCheckTask = UpdateCheckTasks().Run(
        L"UpdateCheck", FCheckSync,
        [factory, url](std::stop_token) {
            const auto transport = factory();
            return transport ? CheckForUpdate(*transport, url, TEXT(VANTORA_VER_TEXT)) : TUpdateCheckResult{};
        },
        [this](TUpdateCheckResult AResult) {
            FCheckTask.reset();
            WriteJournal(AResult.State == TUpdateCheckState::ucFailed
                             ? L"Update check finished: " + AResult.Error
                             : std::wstring(L"Update check finished"));
            if (AResult.State != TUpdateCheckState::ucNewer) return;
            const std::wstring text = L"New version " + AResult.Info.Version + L" available...";
            // A page that is not https is not opened: the answer could have been changed on its way.
            if (!AResult.PageAllowed) {
                InfoBox(text);
                return;
            }
            if (!ConfirmBox(text + L"\r\nDo you want to open the download page?")) return;
            if (OnOpenDownloadPage)
                OnOpenDownloadPage(AResult.Info.Page);
            else
                ShellExecuteW(Handle(), L"open", AResult.Info.Page.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
        });
}

} // namespace vantora
