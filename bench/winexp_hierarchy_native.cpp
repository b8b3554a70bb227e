// Cost of the window explorer's hierarchy build alone, natively: 5,000 synthetic windows of one process,
// 50 top-level windows each with nested children and some whose parent belongs to another process.
// Built without the sanitizers of the native test tree.
#include "core/windows/WindowHierarchy.h"
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

using namespace vantora;

int main() {
    constexpr int kWindows = 5000, kRounds = 21;
    std::vector<TWindowRecord> list(kWindows);
    for (int i = 0; i < kWindows; ++i) {
        TWindowRecord& r = list[static_cast<size_t>(i)];
        r.Handle = 0x10000 + static_cast<NativeUInt>(i) * 2;
        if (i % 100 == 0)
            r.ParentWin = 0; // top level
        else if (i % 37 == 0)
            r.ParentWin = 0x7000000; // a parent in another process
        else
            // under one of the three windows listed before it
            r.ParentWin =
                static_cast<NativeInt>(list[static_cast<size_t>(std::max(0, i - 1 - i % 3))].Handle);
    }
    std::vector<double> us;
    std::size_t rows = 0;
    for (int round = 0; round < kRounds; ++round) {
        const auto t0 = std::chrono::steady_clock::now();
        rows = BuildWindowHierarchy(list).size();
        us.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(us.begin(), us.end());
    std::printf("winexp.hierarchy_us_per_window: %.3f\n", us[us.size() / 2] / kWindows);
    return rows == kWindows ? 0 : 1;
}
