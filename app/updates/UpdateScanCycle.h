#pragma once
// The main window's updates scan: once at start-up and then every hour, never two at a time, with the
// Windows Updates window created on demand and freed when a new scan starts.
#include <functional>
#include <memory>
#include "app/updates/UpdatesWindow.h"
#include "ui/tasks/Timer.h"

namespace vantora {

class TUpdateScanCycle {
public:
    static constexpr UINT kHourMs = 3600000;

    TUpdateScanCycle(TForm& AOwner, std::shared_ptr<IUpdateAgent> AAgent);
    ~TUpdateScanCycle();
    TUpdateScanCycle(const TUpdateScanCycle&) = delete;
    TUpdateScanCycle& operator=(const TUpdateScanCycle&) = delete;

    TQalix_MUS& MUS() noexcept { return FMUS; }
    // Starts a scan on a worker task (AOnline: the agent may go online); nothing while one runs.
    void Start(bool AOnline);
    bool Scanning() const noexcept { return FTask != nullptr || FMUS.Refreshing(); }
    // The hourly timer runs from the end of the first scan.
    TTimer& Timer() noexcept { return FTimer; }

    // Shows the Windows Updates window, creating it when there is none.
    Twnd_kq_MU& ShowWindow();
    Twnd_kq_MU* Window() const noexcept { return FWindow.get(); }
    // Abandons a scan's delivery (the window that waits for it is closing).
    void Shutdown();

    std::function<void()> OnStarted;
    std::function<void(bool ASecurityUpdates)> OnFinished;
    // The hourly tick, before its scan starts (the program's own update check runs here).
    std::function<void()> OnHour;

private:
    TForm& FOwner;
    TQalix_MUS FMUS;
    TTimer FTimer;
    std::shared_ptr<TUISynchronizer> FSync;
    std::shared_ptr<TTask> FTask;
    std::unique_ptr<Twnd_kq_MU, TWindowDestroyer> FWindow;
    bool FOnline = false;
};

} // namespace vantora
