// Machine-wide figures that need no system: installed memory and the page-file figures with their cache.
#include "core/performance/InstalledMemory.h"
#include "core/performance/PageFileFigures.h"
#include <gtest/gtest.h>

using namespace vantora;

// The reported size is rounded up to whole GiB, so 15.9 GiB shows as 16 and one byte over 8 GiB
// shows as 9. Zero still gives 1 GiB.
TEST(InstalledMemory, RoundsUpToWholeGiB) {
    EXPECT_EQ(InstalledMemoryFor(static_cast<std::int64_t>(15.9 * kGiB)), 16 * kGiB);
    EXPECT_EQ(InstalledMemoryFor(8 * kGiB), 8 * kGiB);
    EXPECT_EQ(InstalledMemoryFor(8 * kGiB + 1), 9 * kGiB);
    EXPECT_EQ(InstalledMemoryFor(0), kGiB);
}

// The native reader fails at first, so each call falls back to the instrumentation reading, which
// is cached on the injected clock. Its 4 GiB total minus 1 GiB used leaves 3 GiB free.
TEST(PageFileFigures, InstrumentationAnswerIsCachedAndTheNativeOneIsNot) {
    std::uint64_t now = 0;
    int native = 0, instrumentation = 0;
    bool nativeWorks = false;
    TPageFileFigures f({[&]() -> std::optional<TPageFileReading> {
                            ++native;
                            if (!nativeWorks) return std::nullopt;
                            return TPageFileReading{L"C:\\pagefile.sys", 8 * kGiB, 2 * kGiB};
                        },
                        [&]() -> std::optional<TPageFileReading> {
                            ++instrumentation;
                            return TPageFileReading{L"C:\\pagefile.sys", 4 * kGiB, 1024 * 1048576ll};
                        },
                        [&] { return now; }});
    for (int tick = 0; tick < 10; ++tick, now += 1000) {
        EXPECT_EQ(f.TotalPageFile(), 4 * kGiB);
        EXPECT_EQ(f.FreePageFile(), 3 * kGiB);
    }
    EXPECT_EQ(instrumentation, 1);
    // Advancing the clock by the refresh period makes the next call read the instrumentation
    // source again.
    now += TPageFileFigures::kInstrumentationRefreshMs;
    f.TotalPageFile();
    EXPECT_EQ(instrumentation, 2);

    nativeWorks = true;
    // Once the native reader answers, it is used directly (8 − 2 = 6 GiB) and the cache is not
    // consulted.
    EXPECT_EQ(f.FreePageFile(), 6 * kGiB);
    EXPECT_EQ(instrumentation, 2);
    // 20 calls in the loop plus the two after it make 22 native calls.
    EXPECT_EQ(native, 22); // asked on every call
}

TEST(PageFileFigures, NothingKnownGivesZero) {
    // A null native reader and clock are accepted, and an empty instrumentation answer gives 0 for
    // both figures.
    TPageFileFigures none({nullptr, [] { return std::optional<TPageFileReading>(); }, nullptr});
    EXPECT_EQ(none.TotalPageFile(), 0);
    EXPECT_EQ(none.FreePageFile(), 0);
    // A page file that cannot be found on disk has no free space, not a negative one.
    TPageFileFigures missing({nullptr,
                              [] {
                                  return std::optional(TPageFileReading{L"X:\\p.sys", 0, 512});
                              },
                              nullptr});
    EXPECT_EQ(missing.FreePageFile(), 0);
}
