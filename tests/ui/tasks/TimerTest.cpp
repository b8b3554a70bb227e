#include <gtest/gtest.h>
#include <memory>
#include "tests/ui/UiTestUtil.h"
#include "ui/tasks/Timer.h"

using namespace vantora;
using namespace vantora::test;

TEST(Timer, OneShotIntervalChangeAndStopsFromItsOwnTick) {
    TTimer once(20, true);
    int onceTicks = 0;
    once.OnTimer = [&] { ++onceTicks; };
    once.SetEnabled(true);
    PumpFor(150);
    EXPECT_EQ(onceTicks, 1);
    EXPECT_FALSE(once.Enabled());

    TTimer selfStop(10);
    int stopTicks = 0;
    selfStop.OnTimer = [&] {
        if (++stopTicks == 2) selfStop.SetEnabled(false);
    };
    selfStop.SetEnabled(true);
    PumpFor(150);
    EXPECT_EQ(stopTicks, 2);

    // A long interval shortened while running starts over with the new one.
    TTimer slow(60000);
    int slowTicks = 0;
    slow.OnTimer = [&] { ++slowTicks; };
    slow.SetEnabled(true);
    slow.SetInterval(10);
    EXPECT_TRUE(PumpUntil([&] { return slowTicks >= 2; }, 2000));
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
    PumpFor(100);
    EXPECT_EQ(doomedTicks, 1);
    EXPECT_EQ(doomed, nullptr);
}

TEST(Timer, RestartWaitsAFullIntervalFromNow) {
    TTimer filter(150, true);
    int fired = 0;
    filter.OnTimer = [&] { ++fired; };
    filter.SetEnabled(true);
    // Keystrokes every 50 ms keep postponing it: one tick after the last.
    for (int i = 0; i < 5; ++i) {
        PumpFor(50);
        filter.Restart();
    }
    EXPECT_EQ(fired, 0);
    EXPECT_TRUE(PumpUntil([&] { return fired == 1; }, 1000));
    PumpFor(200);
    EXPECT_EQ(fired, 1);
}
