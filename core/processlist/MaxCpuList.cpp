#include "core/processlist/MaxCpuList.h"
#include <algorithm>
#include "core/text/Format.h"
#include "core/text/Trim.h"
#include "core/files/VersionInfo.h"

namespace vantora {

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
    order.reserve(ARecords.size());
    for (std::size_t i = 0; i < ARecords.size(); ++i)
        if (ARecords[i].PID != 0) order.push_back(static_cast<std::uint32_t>(i));
    auto busier = [&](std::uint32_t a, std::uint32_t b) {
        return ARecords[a].Performance.CPUUsage.Value > ARecords[b].Performance.CPUUsage.Value;
    };
    const std::size_t n = std::min(AMax, order.size());
    std::stable_sort(order.begin(), order.end(), busier);
    order.resize(n);
    return order;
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
    p.Total = ATotalUsage;
    std::wstring label = L"CPU: " + FormatFixed2(ATotalUsage, ALocale) + L"%\r\n\r\n";
    double sum = 0;
    for (std::size_t rank = 0; rank < kChartedRanks && rank < ATop.size(); ++rank) {
        const TProcessRecord& r = ARecords[ATop[rank]];
        const double usage = r.Performance.CPUUsage.Value;
        p.Ranks[rank] = usage;
        sum += usage;
        label += r.Name + L" (" + std::to_wstring(r.PID) + L"): " + FormatFixed2(usage, ALocale) + L"%\r\n";
    }
    p.Rest = ATotalUsage - sum;
    p.Label = Trim(label);
    return p;
}

} // namespace vantora
