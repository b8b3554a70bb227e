// The texts and rules of the process monitor window: caption, thread states, mitigation rows, the figures of
// its property tree and the scale rule of its I/O charts.
#include <gtest/gtest.h>
#include "core/procmon/PMTexts.h"
#include "core/procmon/PMThreadColumns.h"

namespace vantora {
namespace {

TEST(PMTexts, TitleAndCaption) {
    // The bitness suffix appears only for a nonzero value; 0 leaves just [pid] name.
    EXPECT_EQ(PMTitle(4242, L"child.exe", 64), L"[4242] child.exe (64-bit)");
    EXPECT_EQ(PMTitle(8, L"System", 0), L"[8] System");
    // A suspended process shows SUSPENDED in place of its usage. Otherwise the usage follows with
    // two decimals, so 3.14159 becomes 3.14.
    EXPECT_EQ(PMCaption(L"[1] a.exe (32-bit)", true, 55.5), L"[1] a.exe (32-bit) - SUSPENDED");
    EXPECT_EQ(PMCaption(L"[1] a.exe", false, 3.14159), L"[1] a.exe - 3.14 %");
    // Only the decimal separator changes, so 0.5 shows as 0,50.
    TLocaleFormat comma;
    comma.DecimalSeparator = L',';
    EXPECT_EQ(PMCaption(L"[1] a.exe", false, 0.5, comma), L"[1] a.exe - 0,50 %");
}

TEST(PMTexts, ThreadStatesAndWaitReasons) {
    // State and wait reason are named separately and joined with a colon. A number without a name
    // prints in decimal, and 0xFFFFFFFF prints unsigned as 4294967295.
    struct {
        std::uint32_t State, Reason;
        const wchar_t* Text;
    } const cases[] = {
        {5, 6, L"Wait:UserRequest"},
        {2, 0, L"Running:Executive"},
        {5, 13, L"Wait:WrUserRequest"},
        {5, 15, L"Wait:WrQueue"},
        {9, 41, L"WaitingForProcessInSwap:WrMdlCache"},
        // Values a newer system may add read as their numbers.
        {10, 42, L"10:42"},
        {0xFFFFFFFF, 5, L"4294967295:Suspended"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ThreadStateText(c.State, c.Reason), c.Text) << c.State << ":" << c.Reason;
}

TEST(PMTexts, MitigationRowsOnePerSetFlagInOrder) {
    using R = std::vector<TMitigationRow>;
    const std::wstring aslr = L"Address Space Layout Randomization";
    // Each set bit that has a meaning adds one row, in bit order. 0b1101 sets bits 0, 2 and 3,
    // which gives three rows.
    EXPECT_EQ(MitigationRows(mpASLR, 0b1101), (R{{aslr, L"Bottom-up randomization enabled"},
                                                 {aslr, L"High entropy enabled"},
                                                 {aslr, L"Stripped images disallowed"}}));
    // 2 sets only bit 1, so exactly one row.
    EXPECT_EQ(MitigationRows(mpStrictHandleCheck, 2),
              (R{{L"Strict Handle Check", L"Handle exceptions permanently enabled "}}));
    EXPECT_EQ(MitigationRows(mpFontDisable, 3), (R{{L"Font Disable", L"Non-system fonts disabled"},
                                                   {L"Font Disable", L"Audit non-system font loading "}}));
    EXPECT_EQ(MitigationRows(mpBinarySignature, 4),
              (R{{L"Binary Signature", L"Only Microsoft, Windows Store and Windows Hardware Quality Labs "
                                       L"signatures allowed"}}));
    // Bits without a meaning give no row; nothing set, nothing shown.
    EXPECT_EQ(MitigationRows(mpSystemCallDisable, 0xFE), R{});
    EXPECT_EQ(MitigationRows(mpImageLoad, 0), R{});
    EXPECT_EQ(MitigationRows(mpControlFlowGuard, 1), (R{{L"Control Flow Guard", L"Enabled"}}));
}

TEST(PMTexts, DepRowsPreferPermanentOverEnabled) {
    using R = std::vector<TMitigationRow>;
    const std::wstring dep = L"Data Execution Prevention";
    // The third argument decides how bit 0 reads: true shows Permanent instead of Enabled. Bit 1
    // then adds its own row after it, as the 3 case shows.
    EXPECT_EQ(MitigationRows(mpDEP, 1, true), (R{{dep, L"Permanent"}}));
    EXPECT_EQ(MitigationRows(mpDEP, 1, false), (R{{dep, L"Enabled"}}));
    EXPECT_EQ(MitigationRows(mpDEP, 3, false),
              (R{{dep, L"Enabled"}, {dep, L"ATL thunk emulation disabled"}}));
    EXPECT_EQ(MitigationRows(mpDEP, 0, false), R{});
}

TEST(PMTexts, PropertyFigures) {
    // Known priority classes map to captions. 0, or a value with an extra bit such as 0x21, gives
    // no value rather than a text.
    EXPECT_EQ(PriorityClassCaption(0x20), L"Normal");
    EXPECT_EQ(PriorityClassCaption(0x4000), L"Below Normal");
    EXPECT_EQ(PriorityClassCaption(0x8000), L"Above Normal");
    EXPECT_EQ(PriorityClassCaption(0x100), L"Realtime");
    EXPECT_FALSE(PriorityClassCaption(0).has_value());
    EXPECT_FALSE(PriorityClassCaption(0x21).has_value());
    // Usage divided by the count with two decimals: 30 / 4 = 7.50%.
    EXPECT_EQ(AverageUsageText(30, 4), L"7.50%");
    EXPECT_EQ(AverageUsageText(30, 0), L"0.00%"); // no division by zero
    // Nonzero bitness prints as N-bit; 0 reads N/A.
    EXPECT_EQ(PlatformText(32), L"32-bit");
    EXPECT_EQ(PlatformText(0), L"N/A");
    // Only the file name of the path is shown, followed by the id in parentheses. An empty path
    // leaves the id alone.
    EXPECT_EQ(ParentProcessText(L"C:\\Windows\\explorer.exe", 120), L"explorer.exe (120)");
    EXPECT_EQ(ParentProcessText(L"", 120), L"120");
    // The used count and the quota are joined by a slash.
    EXPECT_EQ(HandleQuotaText(12, 10000), L"12 / 10000");
}

TEST(PMTexts, IOAxisStaysFixedUntilAValueComesIn) {
    // The axis stays fixed only while nothing has shifted and the newest value is not positive.
    // Either a shift or any value above zero frees it, while -1 keeps it fixed.
    struct {
        bool Shifted;
        double Newest;
        bool Fixed;
    } const cases[] = {
        {false, 0, true}, {false, 1, false}, {true, 0, false}, {true, 5, false}, {false, -1, true}};
    for (const auto& c : cases)
        EXPECT_EQ(IOAxisFixed(c.Shifted, c.Newest), c.Fixed) << c.Shifted << " " << c.Newest;
}

TEST(PMTexts, ChartSpanTitleRoundsToWholeMinutes) {
    // The cases fit interval times count, in milliseconds, divided by 60,000 and rounded. 1000 ×
    // 240 = 240,000 ms = 4 min, while 1200 × 240 gives 4.8, which rounds to 5.
    EXPECT_EQ(ChartSpanTitle(1000, 240), L"4 min");
    EXPECT_EQ(ChartSpanTitle(500, 240), L"2 min");
    EXPECT_EQ(ChartSpanTitle(1100, 240), L"4 min"); // 4.4
    EXPECT_EQ(ChartSpanTitle(1200, 240), L"5 min"); // 4.8
}

TEST(PMTexts, WindowOpensAtTheBottomLeftSizedByTheWorkArea) {
    // The cases fit a height capped at 700 and set against the bottom of the work area. A height
    // of 738 gives top 38 and height 700, while 600 and 650 keep the full height. A width of 1024
    // stays as it is; the wider areas get 1280.
    struct {
        int Left, Top, Width, Height;
        TPMBounds Bounds;
    } const cases[] = {
        {0, 0, 800, 600, {0, 0, 800, 600}}, // a small screen: the whole height
        {0, 0, 1024, 738, {0, 38, 1024, 700}},
        {0, 0, 1920, 1040, {0, 340, 1280, 700}},
        {100, 50, 1025, 650, {100, 50, 1280, 650}}, // taller than 600 but below 700: clamped
    };
    for (const auto& c : cases)
        EXPECT_EQ(PMWindowBounds(c.Left, c.Top, c.Width, c.Height), c.Bounds) << c.Width << "x" << c.Height;
}

TEST(PMThreadColumns, CellTextsAndEmptyBelowThreshold) {
    // CPU usage 0.01 and cycles delta 0.005 both sit at or below the 0.01 threshold, so their
    // cells stay empty.
    TThreadRecord t;
    t.ID = 77;
    t.State = 5;
    t.WaitReason = 6;
    t.CPUUsage = 0.01;
    t.Priority = 10;
    t.BasePriority = 8;
    t.Cycles.Value = 1234567;
    t.Cycles.Delta = 0.005;
    t.ContextSwitchCount = 4321;
    EXPECT_EQ(PMThreadCellText(t, tcID), L"77");
    EXPECT_EQ(PMThreadCellText(t, tcState), L"Wait:UserRequest");
    EXPECT_EQ(PMThreadCellText(t, tcCPU), L"");         // not above 0.01
    EXPECT_EQ(PMThreadCellText(t, tcCyclesDelta), L""); // not above 0.01
    // The current and base priority are joined by a slash.
    EXPECT_EQ(PMThreadCellText(t, tcPriority), L"10 / 8");
    // Counts use the default thousand separator, a comma.
    EXPECT_EQ(PMThreadCellText(t, tcCycles), L"1,234,567");
    EXPECT_EQ(PMThreadCellText(t, tcContextSwitches), L"4,321");
    EXPECT_EQ(PMThreadCellText(t, tcCreated), L""); // no creation time known
    // Above the threshold, usage shows with two decimals.
    t.CPUUsage = 12.345;
    EXPECT_EQ(PMThreadCellText(t, tcCPU), L"12.35");
}

TEST(PMThreadColumns, SortByValueNotByText) {
    // Each pair would order the other way as text, so the results show that these columns compare
    // numbers.
    TThreadRecord a, b;
    a.ID = 9;
    b.ID = 10; // "9" > "10" as text
    a.ContextSwitchCount = 900;
    b.ContextSwitchCount = 1000;
    a.StartAddressString = L"ntdll.dll!RtlUserThreadStart";
    b.StartAddressString = L"NTDLL.DLL!RtlUserThreadStart";
    a.State = 5;
    b.State = 2;
    EXPECT_LT(ComparePMThreads(a, b, tcID), 0);
    EXPECT_LT(ComparePMThreads(a, b, tcContextSwitches), 0);
    EXPECT_EQ(ComparePMThreads(a, b, tcStartAddress), 0); // case-insensitive
    EXPECT_GT(ComparePMThreads(a, b, tcState), 0);        // by state number
    EXPECT_EQ(ComparePMThreads(a, a, tcCycles), 0);
}

// A refresh repaints a row only when PMThreadColumnChanged says a cell of it changed: every change of a
// field that alters a cell's text must be seen, in that column and no other.
TEST(PMThreadColumns, ChangedColumnsAreThoseWhoseTextChanged) {
    // Every field a thread cell reads holds a value here, so that each change below alters exactly
    // one cell's text.
    TThreadRecord base;
    base.ID = 12;
    base.CreateTime = 45000.5;
    base.State = 5;
    base.WaitReason = 6;
    base.CPUUsage = 1.5;
    base.Priority = 10;
    base.BasePriority = 8;
    base.StartAddressString = L"ntdll.dll!RtlUserThreadStart";
    base.Description = L"Worker";
    base.Cycles.Value = 1000;
    base.Cycles.Delta = 50;
    base.ContextSwitchCount = 7;
    base.Text = L"TTask.Scan";
    // Each entry changes one field and names the single column whose text should change. The state
    // and priority columns are each fed by two fields.
    const struct {
        int Column;
        void (*Change)(TThreadRecord&);
    } changes[] = {
        {tcID, [](TThreadRecord& t) { t.ID = 13; }},
        {tcCreated, [](TThreadRecord& t) { t.CreateTime += 1; }},
        {tcState, [](TThreadRecord& t) { t.State = 2; }},
        {tcState, [](TThreadRecord& t) { t.WaitReason = 13; }},
        {tcCPU, [](TThreadRecord& t) { t.CPUUsage = 2.5; }},
        {tcPriority, [](TThreadRecord& t) { t.Priority = 11; }},
        {tcPriority, [](TThreadRecord& t) { t.BasePriority = 9; }},
        {tcStartAddress, [](TThreadRecord& t) { t.StartAddressString = L"app.exe+0x10"; }},
        {tcDescription, [](TThreadRecord& t) { t.Description = L"Reader"; }},
        {tcCyclesDelta, [](TThreadRecord& t) { t.Cycles.Delta = 60; }},
        {tcCycles, [](TThreadRecord& t) { t.Cycles.Value = 2000; }},
        {tcContextSwitches, [](TThreadRecord& t) { t.ContextSwitchCount = 8; }},
        {tcDebugInfo, [](TThreadRecord& t) { t.Text = L"TTask.Other"; }},
    };
    // A record compared with itself reports no change.
    EXPECT_FALSE(PMThreadRowChanged(base, base));
    for (const auto& c : changes) {
        TThreadRecord changed = base;
        c.Change(changed);
        EXPECT_TRUE(PMThreadRowChanged(base, changed)) << c.Column;
        // Every column is checked both ways: its text differs only in the named column, and
        // PMThreadColumnChanged agrees column by column.
        for (int column = 0; column < tcCount; ++column) {
            const bool textChanged = PMThreadCellText(base, column) != PMThreadCellText(changed, column);
            EXPECT_EQ(textChanged, column == c.Column) << c.Column << " " << column;
            EXPECT_EQ(PMThreadColumnChanged(base, changed, column), column == c.Column)
                << c.Column << " " << column;
        }
    }
}

TEST(PMThreadColumns, DebugLinePrefersDescription) {
    // The debug line is Text until Description is set, and Description from then on.
    TThreadRecord t;
    t.Text = L"TTask.Scan";
    EXPECT_EQ(PMThreadDebugLine(t), L"TTask.Scan");
    t.Description = L"Worker";
    EXPECT_EQ(PMThreadDebugLine(t), L"Worker");
}

} // namespace
} // namespace vantora
