// The window-free sums of the Performance page: the memory composition and its captions and segment widths,
// the wheels' percentages, the per-processor grid and the disk combo.
#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include <vector>
#include "core/performance/CPUGrid.h"
#include "core/performance/DiskCombo.h"
#include "core/performance/MemoryComposition.h"
#include "core/performance/PageCounters.h"
#include "core/performance/PerformanceFigures.h"
#include "core/performance/SmartAttributes.h"

using namespace vantora;

// The cases pin down the caption rule: a positive count below one MiB shows one decimal, so 524288
// gives 0.5 and 1048575 rounds up to 1.0. One MiB and above shows whole megabytes, so 3 MiB plus
// one byte is still 3. Zero and negative counts both give a plain 0 MB.
TEST(MemoryComposition, CaptionsSwitchBetweenWholeAndOneDecimalMegabytes) {
    struct {
        std::int64_t Bytes;
        const wchar_t* Text;
    } cases[] = {
        {1048576, L"Free\r\n1 MB"},      {524288, L"Free\r\n0.5 MB"},     {0, L"Free\r\n0 MB"},
        {1048575, L"Free\r\n1.0 MB"},    {1, L"Free\r\n0.0 MB"},          {-5, L"Free\r\n0 MB"},
        {3 * kMiB + 1, L"Free\r\n3 MB"}, {8LL << 30, L"Free\r\n8192 MB"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MemoryCaption(L"Free", c.Bytes), c.Text) << c.Bytes;
    // The optional third argument replaces the decimal point, so the same half megabyte reads 0,5
    // under a comma locale.
    EXPECT_EQ(MemoryCaption(L"In Use", 524288, L','), L"In Use\r\n0,5 MB");
}

// With the page lists given, the fractional list sizes are rounded to whole bytes. The three
// standby entries sum to 900 MiB plus 0.6 and round to 900 MiB plus 1. In use is total minus
// available minus modified: 4000 − 1500 − 100 = 2400 MiB.
TEST(MemoryComposition, CountersSplitTheMemoryAndWithoutThemAllAvailableIsFree) {
    const std::int64_t total = 4000 * kMiB, available = 1500 * kMiB;
    TMemoryLists lists;
    lists.FreeAndZero = 500.4 * kMiB;
    lists.Modified = 100 * kMiB;
    lists.Standby = {200 * kMiB + 0.6, 300 * kMiB, 400 * kMiB};
    const TMemoryComposition c = ComposeMemory(total, available, lists);
    EXPECT_EQ(c.Free, std::llround(500.4 * kMiB));
    EXPECT_EQ(c.Modified, 100 * kMiB);
    EXPECT_EQ(c.Standby, 900 * kMiB + 1);
    EXPECT_EQ(c.Cached, c.Standby + c.Modified);
    EXPECT_EQ(c.InUse, total - available - 100 * kMiB);
    EXPECT_EQ(c.Available, available);

    // Without the lists nothing can be split, so every available byte counts as free and the cache
    // figures stay zero.
    const TMemoryComposition bare = ComposeMemory(total, available, std::nullopt);
    EXPECT_EQ(bare.Free, available);
    EXPECT_EQ(bare.Modified, 0);
    EXPECT_EQ(bare.Standby, 0);
    EXPECT_EQ(bare.Cached, 0);
    EXPECT_EQ(bare.InUse, total - available);
}

// Each segment is its share of installed memory times the bar width, for example 2048 / 4096 × 400
// = 200. The reserved part is whatever the four segments leave: 400 − 375 = 25.
TEST(MemoryComposition, SegmentWidthsScaleByInstalledMemoryAndNeverOverflowTheBar) {
    TMemoryComposition c;
    c.InUse = 2048 * kMiB;
    c.Modified = 512 * kMiB;
    c.Standby = 1024 * kMiB;
    c.Free = 256 * kMiB;
    // 4 GiB installed over 400 pixels: 200, 50, 100, 25; the hardware-reserved part gets the rest.
    TCompositionWidths w = CompositionWidths(400, c, 4096 * kMiB);
    EXPECT_EQ(w.Widths, (std::array<int, 4>{200, 50, 100, 25}));
    EXPECT_EQ(w.ReservedWidth, 25);

    // More than installed (a reading between two updates): the in-use segment gives way.
    c.InUse = 4000 * kMiB;
    w = CompositionWidths(400, c, 4096 * kMiB);
    EXPECT_EQ(w.Widths[0] + w.Widths[1] + w.Widths[2] + w.Widths[3], 400);
    EXPECT_EQ(w.Widths[1], 50);
    EXPECT_EQ(w.ReservedWidth, 0);

    // Nothing installed known, or no width: no division, empty segments.
    for (auto [width, installed] :
         {std::pair<int, std::int64_t>{400, 0}, std::pair<int, std::int64_t>{400, kMiB - 1},
          std::pair<int, std::int64_t>{0, 4096 * kMiB}}) {
        // Installed memory below one MiB (0 or kMiB − 1) or a zero width must leave all four
        // widths at zero instead of dividing.
        w = CompositionWidths(width, c, installed);
        EXPECT_EQ(w.Widths, (std::array<int, 4>{})) << width << " " << installed;
    }
}

// UsedPercent takes free and total: 25 free of 100 is 75 used. Free at or above total gives 0, and
// a zero or negative total gives 0. RatioPercent is capped at 100 and gives 0 for a zero
// denominator or an infinite numerator.
TEST(PerformanceFigures, WheelPercentagesNeverDivideByZero) {
    EXPECT_EQ(UsedPercent(25, 100), 75);
    EXPECT_EQ(UsedPercent(0, 100), 100);
    EXPECT_EQ(UsedPercent(100, 100), 0);
    EXPECT_EQ(UsedPercent(150, 100), 0);
    EXPECT_EQ(UsedPercent(10, 0), 0);
    EXPECT_EQ(UsedPercent(10, -1), 0);
    EXPECT_EQ(RatioPercent(3, 4), 75);
    EXPECT_EQ(RatioPercent(5, 4), 100);
    EXPECT_EQ(RatioPercent(3, 0), 0);
    EXPECT_EQ(RatioPercent(1.0 / 0.0, 4), 0);
}

// Rows counts only the full rows (count divided by columns, rounded down), while ShownRows also
// counts a partial last row. So 3 processors in 2 columns make 1 full row but 2 shown. A count of
// 0 still yields a 1 × 1 grid.
TEST(CPUGrid, ShapeFollowsTheProcessorCount) {
    struct {
        std::uint32_t Count, Columns, Rows, ShownRows;
    } cases[] = {
        {1, 1, 1, 1},  {3, 2, 1, 2},  {4, 2, 2, 2},  {6, 2, 3, 3},     {8, 2, 4, 4}, {9, 1, 9, 9},
        {12, 4, 3, 3}, {16, 8, 2, 2}, {64, 8, 8, 8}, {300, 4, 75, 75}, {0, 1, 1, 1},
    };
    for (const auto& c : cases) {
        const TCPUGridShape s = CPUGridShape(c.Count);
        EXPECT_EQ(s.Columns, c.Columns) << c.Count;
        EXPECT_EQ(s.Rows, c.Rows) << c.Count;
        EXPECT_EQ(s.ShownRows, c.ShownRows) << c.Count;
    }
    // Row by row; the third of three opens a second row.
    const TCPUGridShape three = CPUGridShape(3);
    // Cells fill row by row, at row index / Columns and column index % Columns: index 2 with 2
    // columns lands at row 1, column 0.
    EXPECT_EQ(CPUGridCell(three, 2).Row, 1u);
    EXPECT_EQ(CPUGridCell(three, 2).Column, 0u);
    // Past 256 processors every one still gets its own cell.
    const TCPUGridShape many = CPUGridShape(300);
    // Index 299 over 4 columns is row 74, column 3, and index 256 is row 64, so no index is folded
    // back onto an earlier cell.
    EXPECT_EQ(CPUGridCell(many, 299).Row, 74u);
    EXPECT_EQ(CPUGridCell(many, 299).Column, 3u);
    EXPECT_EQ(CPUGridCell(many, 256).Row, 64u);
}

TEST(DiskCombo, ItemsAndTheWatchedDiskWithItsFallbacks) {
    // The drive letter is upper-cased, and the bracketed label is added only when the label is
    // non-empty.
    EXPECT_EQ(DiskComboItem(L'c', L"System"), L"C: [System]");
    EXPECT_EQ(DiskComboItem(L'D', L""), L"D:");
    const std::vector<std::wstring> items = {L"C: [System]", L"D:", L"E: [USB]"};
    // The watched disk is matched against the item's drive part without regard to case, so E: and
    // e: both select index 2.
    EXPECT_EQ(DiskComboSelection(items, L"E:", L"C:"), 2);
    EXPECT_EQ(DiskComboSelection(items, L"e:", L"C:"), 2);
    // The watched USB disk is gone: the system disk, else the first item.
    EXPECT_EQ(DiskComboSelection(items, L"F:", L"D:"), 1);
    EXPECT_EQ(DiskComboSelection(items, L"F:", L"Z:"), 0);
    EXPECT_EQ(DiskComboSelection(items, L"", L"C:\\Windows"), 0);
    // An empty list has nothing to select and yields −1.
    EXPECT_EQ(DiskComboSelection({}, L"C:", L"C:"), -1);
    // DiskOfComboText strips the bracketed label. Text without one comes back unchanged.
    EXPECT_EQ(DiskOfComboText(L"E: [USB]"), L"E:");
    EXPECT_EQ(DiskOfComboText(L"E"), L"E");
}

TEST(PageCounters, ProcessorObjectGoesIntoItsCountersAndTheOrderIsKept) {
    // The processor object name is put into the _Total instance of the processor counters, while
    // memory counters keep their fixed path. The cn constants index one fixed order, ending with
    // the GPU adapter shared usage.
    const TPageCounterPaths info = PageCounterPaths(L"Processor Information");
    EXPECT_EQ(info[cnModifiedList], L"\\Memory\\Modified Page List Bytes");
    EXPECT_EQ(info[cnC1Time], L"\\Processor Information(_Total)\\% C1 Time");
    EXPECT_EQ(info[cnDPCsQueued], L"\\Processor Information(_Total)\\DPCs Queued/sec");
    EXPECT_EQ(PageCounterPaths(L"Processor")[cnPrivilegedTime], L"\\Processor(_Total)\\% Privileged Time");
    EXPECT_EQ(info[cnGPUUsage], kGpuUsageCounter);
    EXPECT_EQ(info[cnPageCounterCount - 1], L"\\GPU Adapter Memory(*)\\Shared Usage");
    // No finished path may still hold a doubled percent sign.
    for (const std::wstring& path : info)
        EXPECT_EQ(path.find(L"%%"), std::wstring::npos) << std::string(path.begin(), path.end());
}

TEST(PerformanceFigures, DeltaRatesAreGroupedWholeNumbers) {
    TLocaleFormat german;
    german.ThousandSeparator = L'.';
    struct {
        double Value;
        const wchar_t* Text;
    } cases[] = {{0, L"0"},          {999.4, L"999"}, {999.5, L"1,000"}, {1234567, L"1,234,567"},
                 {-4321, L"-4,321"}, {-0.2, L"0"},    {0.0 / 0.0, L"0"}, {100000, L"100,000"}};
    for (const auto& c : cases)
        EXPECT_EQ(FormatGroupedInteger(c.Value), c.Text) << c.Value;
    EXPECT_EQ(FormatGroupedInteger(1234567, german), L"1.234.567");
}

TEST(SmartAttributes, TemperatureComesFromAttribute194ElseFrom190) {
    // Attribute entries start at byte 2 and are 12 bytes each, with the id first and the lowest
    // raw byte at offset 5 of the entry.
    auto table = [](std::initializer_list<std::pair<std::uint8_t, std::uint8_t>> AEntries) {
        std::vector<std::uint8_t> data(kSmartDataSize, 0);
        std::size_t at = 2;
        for (auto [id, raw] : AEntries) {
            data[at] = id;
            data[at + 5] = raw;
            at += 12;
        }
        return data;
    };
    // Attribute 194 wins over 190 when both are present. Without either the result is 0, and a raw
    // 200 under 194 is rejected as a temperature.
    EXPECT_EQ(SmartTemperature(table({{9, 200}, {194, 41}, {190, 39}})), 41);
    EXPECT_EQ(SmartTemperature(table({{9, 200}, {190, 39}})), 39);
    EXPECT_EQ(SmartTemperature(table({{9, 200}})), 0);
    EXPECT_EQ(SmartTemperature(table({{194, 200}})), 0);
    // A short answer is read only as far as it goes.
    const std::vector<std::uint8_t> full = table({{1, 1}, {194, 35}});
    // The second entry spans bytes 14 to 25, so 20 bytes cut it off and give 0, while 26 bytes
    // hold it whole and give 35.
    EXPECT_EQ(SmartTemperature(std::span(full).first(20)), 0);
    EXPECT_EQ(SmartTemperature(std::span(full).first(26)), 35);
    EXPECT_EQ(SmartTemperature({}), 0);
}
