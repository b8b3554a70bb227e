/*
 * Picks the busiest processes for the max CPU list, and formats the list's cells and the newest
 * point of the CPU chart. TopCpuIndexes yields record indexes, highest usage first. CpuChartPoint
 * reads the same index list to fill the rank series, the remainder and the hint label. Both
 * producers have an overload that writes into a caller-kept object, and the value-returning forms
 * only call it.
 */
#include "core/processlist/MaxCpuList.h"
#include <cstdio>
#include <algorithm>
#include "core/text/Format.h"
#include "core/text/Trim.h"
#include "core/files/VersionInfo.h"

namespace vantora {

// One entry per TMaxCpuColumn in enum order, since the array is sized by mcCount and indexed by
// those values.
const std::array<TListColumnDef, mcCount> kMaxCpuColumns = {{
    {L"PID", TTextAlign::taRightJustify, 50, 10, true},
    {L"Name", TTextAlign::taLeftJustify, 150, 10, true},
    {L"CPU", TTextAlign::taRightJustify, 50, 10, true},
    {L"Avg", TTextAlign::taRightJustify, 50, 10, true},
    {L"Mem", TTextAlign::taRightJustify, 75, 10, false},
    {L"Session", TTextAlign::taRightJustify, 50, 10, false},
    {L"User", TTextAlign::taLeftJustify, 100, 10, false},
    {L"Domain", TTextAlign::taLeftJustify, 10, 10, false},
    {L"VirusTotal", TTextAlign::taLeftJustify, 75, 10, false},
}};

std::vector<std::uint32_t> TopCpuIndexes(std::span<const TProcessRecord> ARecords, std::size_t AMax) {
    std::vector<std::uint32_t> order;
    TopCpuIndexes(ARecords, order, AMax);
    return order;
}

void TopCpuIndexes(std::span<const TProcessRecord> ARecords, std::vector<std::uint32_t>& AOrder,
                   std::size_t AMax) {
    // Every record except PID 0 competes: with AMax 10 and 30 records, one of them PID 0, 29
    // indexes compete for the 10 places.
    AOrder.clear();
    for (std::size_t i = 0; i < ARecords.size(); ++i)
        if (ARecords[i].PID != 0) AOrder.push_back(static_cast<std::uint32_t>(i));
    // Ties in list order, as a stable sort would leave them; a partial sort needs no buffer of its own.
    auto busier = [&](std::uint32_t a, std::uint32_t b) {
        const double ua = ARecords[a].Performance.CPUUsage.Value, ub = ARecords[b].Performance.CPUUsage.Value;
        // Equal usage falls back to the lower index, so the order is strict and total: records 3
        // and 7 both at 5.0 come out as 3, then 7.
        return ua > ub || (ua == ub && a < b);
    };
    // Clamped so that fewer candidates than AMax, or AMax 0, never puts the middle iterator past
    // the end.
    const std::size_t n = std::min(AMax, AOrder.size());
    std::partial_sort(AOrder.begin(), AOrder.begin() + static_cast<std::ptrdiff_t>(n), AOrder.end(), busier);
    AOrder.resize(n);
}

std::wstring MaxCpuColumnText(const TProcessRecord& R, int AColumn, bool AFileDescription,
                              const TLocaleFormat& ALocale) {
    switch (AColumn) {
    case mcPID:
        return std::to_wstring(R.PID);
    case mcName:
        if (!AFileDescription) return R.Name;
        if (auto d = TrimView(R.VersionInfo.Description); !d.empty()) return std::wstring(d);
        if (auto p = TrimView(R.VersionInfo.ProductName); !p.empty()) return std::wstring(p);
        // With no description and no product name, a record named "app.exe" shows "app".
        return Trim(BaseNameWithoutExtension(R.Name));
    case mcCPU:
        return FormatFixed2(R.Performance.CPUUsage.Value, ALocale);
    case mcAvg:
        return FormatFixed2(AverageCPUUsage(R), ALocale);
    case mcMem:
        return R.VMCounters.PrivatePageCount
                   ? FormatSize(static_cast<double>(R.VMCounters.PrivatePageCount), ALocale)
                   : std::wstring();
    case mcSession:
        return std::to_wstring(R.SessionID);
    case mcUser:
        return R.UserName;
    case mcDomain:
        return R.DomainName;
    default:
        return {};
    }
}

TCpuChartPoint CpuChartPoint(double ATotalUsage, std::span<const TProcessRecord> ARecords,
                             std::span<const std::uint32_t> ATop, const TLocaleFormat& ALocale) {
    TCpuChartPoint p;
    CpuChartPoint(p, ATotalUsage, ARecords, ATop, ALocale);
    return p;
}

void CpuChartPoint(TCpuChartPoint& APoint, double ATotalUsage, std::span<const TProcessRecord> ARecords,
                   std::span<const std::uint32_t> ATop, const TLocaleFormat& ALocale) {
    APoint.Total = ATotalUsage;
    // Ranks past the end of ATop stay 0, so a top list of three leaves series 4 and 5 at zero.
    APoint.Ranks.fill(0);
    wchar_t number[64];
    std::wstring& label = APoint.Label;
    // "CPU: x%", then after an empty line one "name (pid): x%" line per charted rank; no line ends the text.
    label.assign(L"CPU: ");
    label.append(number, FormatFixed2To(number, 64, ATotalUsage, ALocale)).append(L"%");
    double sum = 0;
    for (std::size_t rank = 0; rank < kChartedRanks && rank < ATop.size(); ++rank) {
        const TProcessRecord& r = ARecords[ATop[rank]];
        const double usage = r.Performance.CPUUsage.Value;
        APoint.Ranks[rank] = usage;
        sum += usage;
        // Two breaks before the first rank make the empty line after the total; later ranks get
        // one, e.g. "CPU: 12.50%", an empty line, "app (42): 8.00%".
        label.append(rank ? L"\r\n" : L"\r\n\r\n").append(r.Name).append(L" (");
        label.append(number, static_cast<std::size_t>(std::swprintf(number, 64, L"%u", r.PID)))
            .append(L"): ");
        label.append(number, FormatFixed2To(number, 64, usage, ALocale)).append(L"%");
    }
    // Whatever the charted ranks do not account for: a total of 40 with ranks 15, 10 and 5 leaves
    // 10 for the stacked series.
    APoint.Rest = ATotalUsage - sum;
}

} // namespace vantora
