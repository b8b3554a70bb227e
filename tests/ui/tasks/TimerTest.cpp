#include <gtest/gtest.h>
#include <chrono>
#include <memory>
#include <vector>
#include "tests/ui/UiTestUtil.h"
#include "ui/tasks/Timer.h"

using namespace vantora;
using namespace vantora::test;

TEST(Timer, OneShotIntervalChangeAndStopsFromItsOwnTick) {
    // Waits for the ticks that must come, then gives the ones that must not five intervals to show.
    TTimer once(20, true);
    int onceTicks = 0;
    once.OnTimer = [&] { ++onceTicks; };
    once.SetEnabled(true);
    ASSERT_TRUE(PumpUntil([&] { return onceTicks == 1; }));
    EXPECT_FALSE(once.Enabled());
    PumpFor(100);
    EXPECT_EQ(onceTicks, 1);

    TTimer selfStop(10);
    int stopTicks = 0;
    selfStop.OnTimer = [&] {
        if (++stopTicks == 2) selfStop.SetEnabled(false);
    };
    selfStop.SetEnabled(true);
    ASSERT_TRUE(PumpUntil([&] { return stopTicks == 2; }));
    PumpFor(50);
    EXPECT_EQ(stopTicks, 2);

    // A long interval shortened while running starts over with the new one.
    TTimer slow(60000);
    int slowTicks = 0;
    slow.OnTimer = [&] { ++slowTicks; };
    slow.SetEnabled(true);
    slow.SetInterval(10);
    EXPECT_TRUE(PumpUntil([&] { return slowTicks >= 2; }));
    slow.SetInterval(60000);
    const int after = slowTicks;
    PumpFor(100);
    EXPECT_EQ(slowTicks, after);

    // A handler may destroy its own timer.
    auto doomed = std::make_unique<TTimer>(10);
    int doomedTicks = 0;
    doomed->OnTimer = [&] {
        ++doomedTicks;
        doomed.reset();
    };
    doomed->SetEnabled(true);
    ASSERT_TRUE(PumpUntil([&] { return doomed == nullptr; }));
    EXPECT_EQ(doomedTicks, 1);
}

TEST(Timer, RestartWaitsAFullIntervalFromNow) {
    using TClock = std::chrono::steady_clock;
    TTimer filter(150, true);
    TClock::time_point restarted = TClock::now();
    std::vector<long long> waits; // milliseconds from the latest start or restart to each tick
    filter.OnTimer = [&] {
        waits.push_back(
            std::chrono::duration_cast<std::chrono::milliseconds>(TClock::now() - restarted).count());
    };
    filter.SetEnabled(true);
    // Keystrokes every 50 ms keep postponing it. A tick comes a full interval after the latest restart (a
    // loaded machine may pause longer than that between two keystrokes, and then one is due).
    for (int i = 0; i < 5; ++i) {
        PumpFor(50);
        restarted = TClock::now();
        filter.Restart();
    }
    const std::size_t before = waits.size();
    ASSERT_TRUE(PumpUntil([&] { return waits.size() == before + 1; }));
    PumpFor(200);
    EXPECT_EQ(waits.size(), before + 1) << "one tick after the last restart";
    for (const long long w : waits)
        EXPECT_GE(w, 140);
}
