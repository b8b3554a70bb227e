/*
 * Runs the updates scan on the updates task pool and again on each tick of the hourly timer. Start
 * refuses while a scan runs, frees the old window and stops the timer; the done handler clears
 * FTask, restarts the timer and reports SecurityUpdates, so each hour counts from the end of the
 * last scan.
 */
#include "app/updates/UpdateScanCycle.h"
#include "ui/tasks/TaskPool.h"
#include "ui/tasks/UISynchronizer.h"

namespace vantora {

TUpdateScanCycle::TUpdateScanCycle(TForm& AOwner, std::shared_ptr<IUpdateAgent> AAgent)
    : FOwner(AOwner), FMUS(std::move(AAgent)), FTimer(kHourMs), FSync(std::make_shared<TUISynchronizer>()) {
    // Off until the first scan has finished.
    FTimer.SetEnabled(false);
    FTimer.OnTimer = [this] {
        if (OnHour) OnHour();
        Start(FOnline);
    };
}

TUpdateScanCycle::~TUpdateScanCycle() {
    Shutdown();
}

void TUpdateScanCycle::Shutdown() {
    FTimer.SetEnabled(false);
    // Cancelling and shutting down the synchronizer abandons the delivery, so the done handler
    // does not run into a destroyed cycle.
    if (FTask) FTask->Cancel();
    FSync->Shutdown();
}

void TUpdateScanCycle::Start(bool AOnline) {
    if (Scanning()) return;
    FOnline = AOnline;
    FTimer.SetEnabled(false);
    // The window shows the lists of the scan that is about to be replaced: it goes, and is made anew.
    FWindow.reset();
    if (OnStarted) OnStarted();
    FTask = RunUpdateTask(
        FSync,
        [&mus = FMUS, online = AOnline] {
            mus.FOnlineSearch = online;
            mus.RefreshData();
        },
        [this] {
            FTask.reset();
            FTimer.SetEnabled(true);
            if (OnFinished) OnFinished(FMUS.SecurityUpdates());
        });
}

Twnd_kq_MU& TUpdateScanCycle::ShowWindow() {
    if (!FWindow) FWindow.reset(new Twnd_kq_MU(&FOwner, FMUS));
    FWindow->Show();
    return *FWindow;
}

} // namespace vantora
