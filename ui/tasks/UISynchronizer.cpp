#include "ui/tasks/UISynchronizer.h"
#include "ui/window/PrivateMessages.h"
#include "core/base/ExceptionHook.h"
#include <chrono>

namespace vantora {

// One hand-over. It outlives whichever side lets go last: the waiting worker or the posted message.
struct TUISynchronizer::TPending {
    enum TState { psWaiting, psRunning, psDone, psAbandoned };
    std::mutex Lock;
    std::condition_variable Changed;
    TState State = psWaiting;
    const std::function<void()>* Proc;
};

namespace {

using TPendingPtr = std::shared_ptr<TUISynchronizer::TPending>;

void RunPending(const TPendingPtr& p) {
    {
        std::lock_guard lock(p->Lock);
        if (p->State != TUISynchronizer::TPending::psWaiting)
            return; // abandoned while the message was queued
        p->State = TUISynchronizer::TPending::psRunning;
    }
    RunGuarded(L"Synchronize", *p->Proc);
    {
        std::lock_guard lock(p->Lock);
        p->State = TUISynchronizer::TPending::psDone;
    }
    p->Changed.notify_all();
}

LRESULT CALLBACK SyncWndProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == kMsgRunPending) {
        std::unique_ptr<TPendingPtr> p(reinterpret_cast<TPendingPtr*>(lp));
        RunPending(*p);
        return 0;
    }
    return DefWindowProcW(wnd, msg, wp, lp);
}

// One message-only window per UI thread carries the hand-overs of all its synchronizers. Message-only
// windows get posted messages in every modal loop (menus, message boxes, moving a window).
HWND SyncWindow() {
    thread_local HWND wnd = [] {
        WNDCLASSEXW wc{sizeof wc};
        wc.lpfnWndProc = SyncWndProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"Qalix.QRN.UI.Synchronizer";
        RegisterClassExW(&wc);
        return CreateWindowExW(0, wc.lpszClassName, nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                               wc.hInstance, nullptr);
    }();
    return wnd;
}

void Abandon(const TPendingPtr& p) {
    {
        std::lock_guard lock(p->Lock);
        if (p->State != TUISynchronizer::TPending::psWaiting) return;
        p->State = TUISynchronizer::TPending::psAbandoned;
    }
    p->Changed.notify_all();
}

} // namespace

TUISynchronizer::TUISynchronizer() : FThreadId(GetCurrentThreadId()), FWindow(SyncWindow()) {}

TUISynchronizer::~TUISynchronizer() {
    Shutdown();
}

bool TUISynchronizer::Synchronize(const std::function<void()>& AProc, std::stop_token AStop) {
    if (!AProc) return false;
    if (IsUIThread()) {
        if (IsShutDown()) return false;
        RunGuarded(L"Synchronize", AProc);
        return true;
    }
    auto p = std::make_shared<TPending>();
    p->Proc = &AProc;
    {
        std::lock_guard lock(FLock);
        if (FShutDown || AStop.stop_requested() || !FWindow) return false;
        FPending.insert(p);
    }
    auto message = std::make_unique<TPendingPtr>(p);
    if (PostMessageW(FWindow, kMsgRunPending, 0, reinterpret_cast<LPARAM>(message.get())))
        message.release(); // the window procedure owns it now
    else
        Abandon(p);
    // The stop token is polled on a short timed wait rather than watched with a std::stop_callback: with
    // this MinGW runtime a callback destroyed while the stopping thread still runs it can hang for ever.
    bool done;
    {
        std::unique_lock lock(p->Lock);
        const auto finished = [&p] {
            return p->State == TPending::psDone || p->State == TPending::psAbandoned;
        };
        while (!p->Changed.wait_for(lock, std::chrono::milliseconds(20), finished)) {
            if (AStop.stop_requested() && p->State == TPending::psWaiting) p->State = TPending::psAbandoned;
        }
        done = p->State == TPending::psDone;
    }
    std::lock_guard lock(FLock);
    FPending.erase(p);
    return done;
}

void TUISynchronizer::Shutdown() {
    std::set<std::shared_ptr<TPending>> pending;
    {
        std::lock_guard lock(FLock);
        FShutDown = true;
        pending = FPending;
    }
    for (auto& p : pending)
        Abandon(p);
}

bool TUISynchronizer::IsShutDown() const {
    std::lock_guard lock(FLock);
    return FShutDown;
}

} // namespace vantora
