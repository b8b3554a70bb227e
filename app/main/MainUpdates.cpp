// The main window's side of the updates scan: the wait label while it runs, the warning button and the
// tray notification when it found security updates, and the Windows Updates window.
#include "Version.h"
#include "app/main/MainWindow.h"
#include "platform/base/OSVersionInfo.h"
#include "platform/updates/SystemUpdateAgent.h"

namespace vantora {

namespace {

constexpr wchar_t kNotUpToDate[] = L"Operating system is not up to date";

} // namespace

void Twnd_kq_Main::StartUpdates() {
    if (FUpdates) return;
    FUpdates = std::make_unique<TUpdateScanCycle>(*this, UpdateAgent ? UpdateAgent : SystemUpdateAgent());
    obAU = std::make_unique<TButton>(
        &pFilter,
        TControlArgs{.Caption = L"Updates!", .Width = 70, .Align = TAlign::alRight, .Name = L"obAU"});
    obAU->SetHint(kNotUpToDate);
    obAU->SetVisible(false);
    obAU->OnClick = [this] { OpenUpdatesWindow(true); };
    imgAUWait = std::make_unique<TLabel>(&pFilter, TControlArgs{.Caption = L"Checking updates...",
                                                                .Width = 120,
                                                                .Align = TAlign::alRight,
                                                                .Name = L"imgAUWait"});
    imgAUWait->SetVisible(false);
    FUpdates->OnStarted = [this] {
        imgAUWait->SetVisible(true);
        WriteJournal(L"System update scan task started");
    };
    FUpdates->OnFinished = [this](bool ASecurityUpdates) {
        imgAUWait->SetVisible(false);
        obAU->SetVisible(ASecurityUpdates);
        // The notification from Windows 8 on, as the tray's balloon; a failure to show it is of no matter.
        if (ASecurityUpdates && GetOSVersion() >= osWin8)
            FTrayIcon.ShowBalloon(TEXT(VANTORA_TITLE), kNotUpToDate);
        WriteJournal(L"System update scan task finished");
    };
    ToolWindows.WindowsUpdates = [this] { OpenUpdatesWindow(false); };
    FUpdates->OnHour = [this] { RunUpdateCheck(); };
    RunUpdateCheck();
    FUpdates->Start(Setting(L"MUSOnline", true));
}

void Twnd_kq_Main::OpenUpdatesWindow(bool AFromButton) {
    // Until the scan's results are in, the window would show the lists it is replacing.
    if (!FUpdates || FUpdates->Scanning()) return;
    if (AFromButton) obAU->SetVisible(false);
    FUpdates->ShowWindow();
}

} // namespace vantora
