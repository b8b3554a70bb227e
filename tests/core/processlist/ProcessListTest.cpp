// The process list's rules apart from the window: filters, colours, cell texts and orders, the busiest
// processes, the header gauges, the CPU chart's newest point and the texts handed to the shell.
#include "core/processlist/MaxCpuList.h"
#include "core/processlist/MaxProcessGauges.h"
#include "core/processlist/ProcessColumns.h"
#include "core/processlist/ProcessFilter.h"
#include "core/processlist/ProcessTextColor.h"
#include "core/files/ShellLinks.h"
#include <gtest/gtest.h>

using namespace vantora;

namespace {

// A record marked as existing, with one CPU reading, which is also the first value of its average.
TProcessRecord Proc(std::uint32_t APID, std::wstring AName, double ACPU = 0) {
    TProcessRecord r;
    r.PID = APID;
    r.Name = std::move(AName);
    r.Performance.CPUUsage.Update(ACPU);
    r._Exists = true;
    return r;
}

} // namespace

TEST(ProcessFilter, ModesAndNameFilter) {
    TProcessRecord idle = Proc(0, L"[System Idle Process]"), kernel = Proc(4, L"NT Kernel & System");
    // The System flag alone decides the system and non-system modes.
    idle.System = kernel.System = true;
    TProcessRecord mine = Proc(100, L"svchost.exe"), other = Proc(200, L"app.exe"),
                   unknown = Proc(300, L"u.exe");
    mine.UserName = L"Alice";
    other.UserName = L"bob";
    other.VersionInfo.Description = L"Some Svc host";
    const std::vector<const TProcessRecord*> all = {&idle, &kernel, &mine, &other, &unknown};
    auto passing = [&](int AMode, std::wstring_view AUser) {
        std::vector<std::uint32_t> pids;
        for (const TProcessRecord* r : all)
            if (PassesProcessFilter(*r, AMode, AUser)) pids.push_back(r->PID);
        return pids;
    };
    EXPECT_EQ(passing(pfAllProcesses, L"alice"), (std::vector<std::uint32_t>{0, 4, 100, 200, 300}));
    EXPECT_EQ(passing(pfNonSystem, L"alice"), (std::vector<std::uint32_t>{100, 200, 300}));
    EXPECT_EQ(passing(pfSystem, L"alice"), (std::vector<std::uint32_t>{0, 4}));
    // The logged-user mode compares user names without regard to case.
    EXPECT_EQ(passing(pfLoggedUser, L"ALICE"), (std::vector<std::uint32_t>{100}));
    // A user name that cannot be read matches nobody, not every process whose name is unknown as well.
    EXPECT_TRUE(passing(pfLoggedUser, L"").empty());
    EXPECT_EQ(std::wstring(kProcFilterItems[2]), L"System procesess");

    // A case-insensitive substring match on the name or the version description; an empty filter
    // lets every record through.
    EXPECT_TRUE(PassesNameFilter(mine, L"SVC"));
    EXPECT_TRUE(PassesNameFilter(other, L"svc")) << "the description counts";
    EXPECT_FALSE(PassesNameFilter(unknown, L"svc"));
    EXPECT_TRUE(PassesNameFilter(unknown, L""));
}

TEST(ProcessTextColor, FirstMatchingRuleWins) {
    TProcessRecord r = Proc(100, L"a.exe");
    r.UserName = L"alice";
    r.System = true;
    r.IsSuspended = true;
    // Rules are tried in order: selected, suspended, system, current user (any case), normal.
    EXPECT_EQ(ProcessColorRule(r, true, L"alice"), pcrSelected);
    EXPECT_EQ(ProcessColorRule(r, false, L"alice"), pcrSuspended);
    r.IsSuspended = false;
    EXPECT_EQ(ProcessColorRule(r, false, L"alice"), pcrSystem);
    r.System = false;
    EXPECT_EQ(ProcessColorRule(r, false, L"Alice"), pcrCurrentUser);
    EXPECT_EQ(ProcessColorRule(r, false, L"bob"), pcrNormal);

    // For the selected and normal rules the given colours are returned; the others have fixed
    // colours, and the boolean changes the current-user colour.
    constexpr TColorRef normal = 1, selection = 2;
    EXPECT_EQ(ProcessRuleColor(pcrSelected, false, normal, selection), selection);
    EXPECT_EQ(ProcessRuleColor(pcrSuspended, false, normal, selection), MakeColorRef(255, 0, 0));
    EXPECT_EQ(ProcessRuleColor(pcrSystem, true, normal, selection), MakeColorRef(0x80, 0x80, 0x80));
    EXPECT_EQ(ProcessRuleColor(pcrCurrentUser, false, normal, selection), MakeColorRef(0, 0, 255));
    EXPECT_EQ(ProcessRuleColor(pcrCurrentUser, true, normal, selection), MakeColorRef(0xA6, 0xCA, 0xF0));
    EXPECT_EQ(ProcessRuleColor(pcrNormal, true, normal, selection), normal);
}

TEST(ProcessColumns, TableAndCellTexts) {
    // 32 columns, of which 8 are shown by default.
    EXPECT_EQ(kProcessColumns.size(), 32u);
    EXPECT_STREQ(kProcessColumns[pcName].Caption, L"Name");
    EXPECT_EQ(kProcessColumns[pcName].MinWidth, 150);
    EXPECT_EQ(kProcessColumns[pcPlatform].Align, TTextAlign::taCenter);
    EXPECT_STREQ(kProcessColumns[pcAvgCPU].Caption, L"Avg CPU");
    int shown = 0;
    for (const auto& c : kProcessColumns)
        shown += c.Visible;
    EXPECT_EQ(shown, 8) << "PID, Session, Name, Platform, CPU, Private Bytes, Created, Description";

    TProcessRecord r = Proc(1234, L"app.exe", 12.345);
    r.ParentPID = 8;
    r.Platform = 64;
    r.BasePriority = 8;
    // The average (12.345 + 2.5) / 2 = 7.4225 shows as "7,42", while the CPU column shows the
    // latest 2.50.
    r.Performance.CPUUsage.Update(2.5);          // average (12.345 + 2.5) / 2
    // CPU time is in 100 ns units: 90061.5 s is 86400 s plus 3661.5 s, written as "001
    // 01:01:01.500".
    r.Performance.CPUTime.Update(90061.5 * 1e7); // 1 day 01:01:01.500
    // 1536 bytes is 1.5 KB. IOWrite is never updated, so its cell stays empty.
    r.Performance.IOReadUsage.Update(1536);
    r.VMCounters.PrivatePageCount = 3 * 1048576;
    r.VMCounters.WorkingSetSize = 0;
    r.Elevation = 2;
    r.DpiAwareness = dpiPerMonitorV2;
    r.CreationTime = 45322.5; // 2024-01-31 12:00
    // A locale with a comma as decimal separator and a day-first date, so the cells show that the
    // format is applied.
    TLocaleFormat de;
    de.DecimalSeparator = L',';
    de.ShortDateFormat = L"dd.MM.yyyy";
    const struct {
        int Column;
        const wchar_t* Text;
    } cells[] = {
        {pcPID, L"1234"},
        {pcParentPID, L"8"},
        {pcPlatform, L"64-bit"},
        {pcPriority, L"8"},
        {pcCPU, L"2,50"},
        {pcCPUTime, L"001 01:01:01.500"},
        {pcIORead, L"1,50 KB"},
        {pcIOWrite, L""},
        {pcPrivateBytes, L"3,00 MB"},
        {pcWorkingSet, L"0,00 B"},
        {pcElevation, L"Full"},
        {pcDpiAwareness, L"Per-Monitor (v2)"},
        {pcCreated, L"31.01.2024 12:00:00"},
        {pcAvgCPU, L"7,42"},
        {pcVirusTotal, L""},
    };
    for (const auto& c : cells)
        EXPECT_EQ(ProcessColumnText(r, c.Column, de), c.Text) << kProcessColumns[c.Column].Caption;

    r.Platform = 0;
    r.Elevation = 1;
    r.CreationTime = 0;
    r.VMCounters.PrivatePageCount = 0;
    r.Performance.CPUUsage.Update(0.005);
    // Without a locale argument the cells are formatted by default; platform 0 and elevation 1
    // show "N/A".
    EXPECT_EQ(ProcessColumnText(r, pcPlatform), L"N/A");
    EXPECT_EQ(ProcessColumnText(r, pcElevation), L"N/A");
    EXPECT_EQ(ProcessColumnText(r, pcCreated), L"");
    EXPECT_EQ(ProcessColumnText(r, pcPrivateBytes), L"");
    // 0.005 rounds below the 0.01 threshold and is hidden; a suspended process shows "N/A" in
    // place of its CPU.
    EXPECT_EQ(ProcessColumnText(r, pcCPU), L"") << "0.01 and below is not shown";
    r.IsSuspended = true;
    EXPECT_EQ(ProcessColumnText(r, pcCPU), L"N/A");
}

TEST(ProcessColumns, OrdersByValueNotByText) {
    TProcessRecord a = Proc(9, L"b.exe", 9), b = Proc(10, L"A.exe", 10);
    a.VMCounters.PrivatePageCount = 9 * 1024;
    b.VMCounters.PrivatePageCount = 10 * 1024;
    a.CreationTime = 2;
    b.CreationTime = 1;
    a.SHA1 = L"AA";
    b.SHA1 = L"BB";
    EXPECT_LT(CompareProcessColumn(a, b, pcPID), 0);
    // Numeric columns compare values, so 9 comes before 10, which text order would reverse.
    EXPECT_LT(CompareProcessColumn(a, b, pcCPU), 0) << "9 before 10";
    EXPECT_LT(CompareProcessColumn(a, b, pcPrivateBytes), 0);
    EXPECT_GT(CompareProcessColumn(a, b, pcName), 0) << "case-insensitive";
    EXPECT_GT(CompareProcessColumn(a, b, pcCreated), 0);
    EXPECT_EQ(CompareProcessColumn(a, a, pcCommandLine), 0);
    // The VirusTotal column orders by the text this callback gives for each SHA1: "3/70" for a
    // sorts after "0/70" for b.
    const TReportResultText result = [](const std::wstring& ASha) {
        return ASha == L"AA" ? std::wstring(L"3/70") : std::wstring(L"0/70");
    };
    EXPECT_GT(CompareProcessColumn(a, b, pcVirusTotal, result), 0);
}

TEST(MaxCpuList, TopTenWithoutTheIdleProcess) {
    std::vector<TProcessRecord> list = {Proc(0, L"idle", 90)};
    for (std::uint32_t i = 1; i <= 12; ++i)
        list.push_back(Proc(100 + i, L"p" + std::to_wstring(i) + L".exe", i % 4));
    const auto top = TopCpuIndexes(list);
    ASSERT_EQ(top.size(), 10u);
    std::vector<std::uint32_t> pids;
    for (auto i : top)
        pids.push_back(list[i].PID);
    // Usage 3 (103, 107, 111), then 2 (102, 106, 110), 1 (...), ties in list order.
    EXPECT_EQ(pids, (std::vector<std::uint32_t>{103, 107, 111, 102, 106, 110, 101, 105, 109, 104}));
    // A list holding only the idle process gives no indexes.
    EXPECT_TRUE(TopCpuIndexes(std::vector<TProcessRecord>{Proc(0, L"idle", 5)}).empty());
    // Into the indexes of the last tick: the same order, nothing of theirs left.
    std::vector<std::uint32_t> reused = {7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7};
    // The old contents, 13 entries, are replaced by exactly the 10 new indexes.
    TopCpuIndexes(list, reused);
    EXPECT_EQ(reused, top);

    TProcessRecord r = Proc(5, L"tool.exe");
    r.VersionInfo.ProductName = L" Product ";
    // With true, the description comes first, then the trimmed product name, then the file name
    // without its extension; with false, the file name as it stands.
    EXPECT_EQ(MaxCpuColumnText(r, mcName, true), L"Product");
    EXPECT_EQ(MaxCpuColumnText(r, mcName, false), L"tool.exe");
    r.VersionInfo.Description = L"Desc";
    EXPECT_EQ(MaxCpuColumnText(r, mcName, true), L"Desc");
    r.VersionInfo = {};
    EXPECT_EQ(MaxCpuColumnText(r, mcName, true), L"tool");
    EXPECT_EQ(MaxCpuColumnText(r, mcCPU, true), L"0.00");
}

TEST(MaxCpuList, ChartPointAndLabel) {
    std::vector<TProcessRecord> list = {Proc(10, L"a.exe", 20), Proc(11, L"b.exe", 5.5)};
    const std::vector<std::uint32_t> top = {0, 1};
    const TCpuChartPoint p = CpuChartPoint(40, list, top);
    EXPECT_EQ(p.Total, 40);
    // Ranks follow the top indexes in order.
    EXPECT_EQ(p.Ranks[0], 20);
    EXPECT_EQ(p.Ranks[1], 5.5);
    EXPECT_EQ(p.Ranks[2], 0) << "a rank the list does not fill is 0, not the value of the point before";
    // Rest is the total minus the ranked usages: 40 - 20 - 5.5 = 14.5.
    EXPECT_EQ(p.Rest, 14.5);
    EXPECT_EQ(p.Label, L"CPU: 40.00%\r\n\r\na.exe (10): 20.00%\r\nb.exe (11): 5.50%");
    // With no ranked processes the label is the total alone, with no blank line after it.
    EXPECT_EQ(CpuChartPoint(3, {}, {}).Label, L"CPU: 3.00%");
    // Filled again over the last tick's point: nothing of the longer point before is left.
    TCpuChartPoint reused = p;
    CpuChartPoint(reused, 3, list, std::vector<std::uint32_t>{1});
    EXPECT_EQ(reused.Label, L"CPU: 3.00%\r\n\r\nb.exe (11): 5.50%");
    EXPECT_EQ(reused.Ranks[1], 0);
    // Rest is not clamped: 3 - 5.5 gives -2.5.
    EXPECT_EQ(reused.Rest, 3 - 5.5);
}

TEST(MaxProcessGauges, ViewsAndTheNeverShrinkingIOMaximum) {
    std::vector<TProcessRecord> list = {Proc(0, L"idle", 99), Proc(10, L"cpu.exe", 42.126),
                                        Proc(20, L"mem.exe"), Proc(30, L"io.exe")};
    list[2].VMCounters.PrivatePageCount = 256 * 1048576;
    auto io = [&](double ABytes) {
        TSample& s = list[3].Performance.IOReadUsage;
        s.Update(s.Value + ABytes);
    };
    TMaxProcessGauges g;
    io(50000);
    // The id list names the CPU, memory and I/O maxima in that order; the last argument is the
    // total memory the memory gauge is measured against.
    g.Update(list, {10, 20, 30}, 1024ull * 1048576);
    EXPECT_EQ(g.CPU.Text, L"cpu.exe: 42.13%");
    EXPECT_EQ(g.CPU.Progress, 42);
    // 256 MB of 1024 MB gives 25, and 42.126 % is cut to 42 while the text rounds it to 42.13.
    EXPECT_EQ(g.Memory.Progress, 25);
    EXPECT_EQ(g.Memory.Text, L"mem.exe: 256.00 MB");
    // The I/O sample rose by 50000 bytes, giving 500, and the hint writes 50000 bytes as 48.83 KB.
    EXPECT_EQ(g.IO.Progress, 500);
    EXPECT_EQ(g.IOMax, 500);
    EXPECT_EQ(g.IOHint, L"Max I/O process (io.exe: 48.83 KB");
    io(1000);
    g.Update(list, {10, 20, 30}, 1024ull * 1048576);
    // A rise of only 1000 bytes gives 10, while IOMax and the hint stay at the earlier peak.
    EXPECT_EQ(g.IO.Progress, 10);
    EXPECT_EQ(g.IOMax, 500) << "the maximum never decreases";
    EXPECT_EQ(g.IOHint, L"Max I/O process (io.exe: 48.83 KB");

    // Id 0 is "nobody above 0": the idle process never becomes a maximum.
    g.Update(list, {0, 0, 0}, 1024ull * 1048576);
    EXPECT_EQ(g.CPU.Text, L"Idle");
    EXPECT_EQ(g.CPU.Progress, 0);
    EXPECT_EQ(g.Memory.Text, L"");
    EXPECT_EQ(g.IOMax, 500);
    // A process that vanished: the memory and I/O views stay as they were.
    g.Update(list, {10, 20, 30}, 0);
    g.Update(list, {77, 77, 77}, 0);
    // No record has id 77: the memory view keeps its last text, while the CPU view takes the id
    // and shows "Idle".
    EXPECT_FALSE(g.MemoryFound);
    EXPECT_EQ(g.Memory.Text, L"mem.exe: 256.00 MB");
    EXPECT_EQ(g.CPU.PID, 77u);
    EXPECT_EQ(g.CPU.Text, L"Idle");
}

TEST(ShellLinks, SearchAddressAndSelectParameters) {
    EXPECT_EQ(WebSearchUrl(L"my app.exe"), L"https://www.google.com/search?newwindow=1&q=my+app.exe");
    // Reserved characters, and '%' itself, are percent-encoded.
    EXPECT_EQ(EncodeQueryValue(L"a+b&c=d#e%"), L"a%2Bb%26c%3Dd%23e%25");
    // Non-ASCII text is encoded as its UTF-8 bytes, two for é and three for €.
    EXPECT_EQ(EncodeQueryValue(L"\u00e9\u20ac"), L"%C3%A9%E2%82%AC");
    std::wstring astral;
    astral += static_cast<wchar_t>(0xD83D);
    astral += static_cast<wchar_t>(0xDE00);
    // With 2-byte wchar_t the emoji is a surrogate pair and must be joined into one 4-byte UTF-8
    // sequence; with 4-byte wchar_t it is a single code point.
    if constexpr (sizeof(wchar_t) == 4) astral = std::wstring(1, static_cast<wchar_t>(0x1F600));
    EXPECT_EQ(EncodeQueryValue(astral), L"%F0%9F%98%80");

    // The path is quoted after "/select,", so its spaces and commas stay inside one argument.
    EXPECT_EQ(ExplorerSelectParams(L"C:\\a b,c\\x.exe"), L"/select,\"C:\\a b,c\\x.exe\"");
    EXPECT_FALSE(ExplorerSelectParams(L""));
    // An empty path, a path with a quote and a path with a line break give no parameters.
    EXPECT_FALSE(ExplorerSelectParams(L"C:\\x.exe\" /root,C:\\evil"));
    EXPECT_FALSE(ExplorerSelectParams(L"C:\\x\n.exe"));
}
