#include <gtest/gtest.h>
#include <atomic>
#include <stdexcept>
#include <thread>
#include "tests/ui/UiTestUtil.h"
#include "ui/controls/Button.h"
#include "ui/window/Form.h"
#include "ui/tasks/Timer.h"
#include "ui/tasks/UISynchronizer.h"

using namespace vantora;
using namespace vantora::test;

namespace {

// A window that owns a worker handing an event to it after every pass, as the monitors do; destroying the
// window stops the worker and waits for it.
class TWorkerWindow : public TForm {
public:
    TWorkerWindow() : TForm({.ShortName = L"Worker", .Caption = L"Worker"}) {
        FWorker = std::jthread([this](std::stop_token st) {
            while (!st.stop_requested()) {
                FInHandOver = true;
                bool ran = FSync->Synchronize([this] { ++FDelivered; }, st);
                FInHandOver = false;
                FLastResult = ran;
                if (!ran) break;
            }
        });
    }
    std::atomic<int> FDelivered{0};
    std::atomic<bool> FInHandOver{false};
    std::atomic<bool> FLastResult{true};

protected:
    void DoDestroy() override {
        FSync->Shutdown();
        FWorker.request_stop();
        FWorker.join();
    }

private:
    std::shared_ptr<TUISynchronizer> FSync = std::make_shared<TUISynchronizer>();
    std::jthread FWorker;
};

} // namespace

TEST(Synchronizer, RunsOnTheUIThreadWhileTheWorkerWaits) {
    TUISynchronizer sync;
    const DWORD ui = GetCurrentThreadId();
    DWORD ranOn = 0;
    int value = 0;
    std::atomic<bool> finished{false};
    bool result = false, sawValue = false;
    std::thread worker([&] {
        result = sync.Synchronize([&] {
            ranOn = GetCurrentThreadId();
            value = 42;
        });
        sawValue = value == 42; // the hand-over ended before Synchronize returned
        finished = true;
    });
    ASSERT_TRUE(PumpUntil([&] { return finished.load(); }));
    worker.join();
    EXPECT_TRUE(result);
    EXPECT_TRUE(sawValue);
    EXPECT_EQ(ranOn, ui);

    // On the UI thread itself the procedure runs at once.
    bool direct = false;
    EXPECT_TRUE(sync.Synchronize([&] { direct = true; }));
    EXPECT_TRUE(direct);
}

TEST(Synchronizer, WorkerBlockedInAHandOverLetsItsWindowBeDestroyed) {
    auto* wnd = new TWorkerWindow();
    ASSERT_TRUE(PumpUntil([&] { return wnd->FDelivered >= 3; }));
    // Stop serving the queue: the worker's next hand-over stays pending.
    ASSERT_TRUE(PumpUntil([&] { return wnd->FInHandOver.load(); }));
    Sleep(100);
    ASSERT_TRUE(wnd->FInHandOver.load());
    const int delivered = wnd->FDelivered;
    DestroyWindow(wnd->Handle()); // joins the worker inside WM_DESTROY
    EXPECT_FALSE(wnd->FInHandOver.load());
    EXPECT_FALSE(wnd->FLastResult.load());
    PumpFor(50); // the abandoned message is dropped, not run
    EXPECT_EQ(wnd->FDelivered, delivered);
    delete wnd;
}

TEST(Synchronizer, StopRequestOrShutdownAbandonsWhatHasNotStarted) {
    TUISynchronizer sync;
    std::atomic<int> ran{0};
    std::atomic<int> state{0}; // 1 waiting, 2 returned true, 3 returned false
    std::jthread worker([&](std::stop_token st) {
        state = 1;
        state = sync.Synchronize([&] { ++ran; }, st) ? 2 : 3;
    });
    while (state == 0)
        Sleep(1);
    Sleep(50); // not pumping: the hand-over stays queued
    worker.request_stop();
    worker.join();
    EXPECT_EQ(state, 3);
    PumpFor(50);
    EXPECT_EQ(ran, 0) << "an abandoned hand-over never runs later";

    // Shutdown abandons the pending ones and refuses new ones.
    std::thread pending([&] { state = sync.Synchronize([&] { ++ran; }) ? 2 : 3; });
    Sleep(50);
    sync.Shutdown();
    pending.join();
    EXPECT_EQ(state, 3);
    std::thread late([&] { state = sync.Synchronize([&] { ++ran; }) ? 2 : 3; });
    late.join();
    EXPECT_EQ(state, 3);
    EXPECT_FALSE(sync.Synchronize([&] { ++ran; }));
    PumpFor(50);
    EXPECT_EQ(ran, 0);
}

TEST(Synchronizer, ServedInsideModalLoopsAndExceptionsStayOnTheUIThread) {
    THookCapture hook;
    TUISynchronizer sync;
    TForm dlg({.ShortName = L"SyncDlg",
               .Caption = L"Modal",
               .Width = 200,
               .Height = 100,
               .Kind = TFormKind::fkDialog});
    std::atomic<bool> returned{false};
    bool result = false;
    std::thread worker;
    TTimer start(20, true);
    start.OnTimer = [&] {
        worker = std::thread([&] {
            result = sync.Synchronize([&] {
                dlg.SetModalResult(mrOk);
                throw std::runtime_error("handler failed");
            });
            returned = true;
        });
    };
    start.SetEnabled(true);
    EXPECT_EQ(dlg.ShowModal(), mrOk);
    worker.join();
    EXPECT_TRUE(returned);
    EXPECT_TRUE(result) << "the hand-over ran, even though its procedure threw";
    ASSERT_EQ(hook.Lines().size(), 1u);
    EXPECT_EQ(hook.Lines()[0], L"Synchronize: handler failed");
}
