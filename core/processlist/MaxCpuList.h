#pragma once
// The "Max CPU processes (10)" list and the CPU chart it feeds: the ten busiest processes (never the idle
// process), the list's columns, and the newest point of the chart's series with the hint text of that point.
#include "core/text/LocaleFormat.h"
#include "core/processlist/ProcessColumns.h"
#include "core/process/ProcessRecord.h"
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vantora {

inline constexpr std::size_t kMaxCpuListCount = 10;
// Ranks that get their own chart series.
inline constexpr std::size_t kChartedRanks = 5;

// Indexes of the AMax records with the highest CPU usage, highest first (ties in list order); PID 0 is left
// out.
std::vector<std::uint32_t> TopCpuIndexes(std::span<const TProcessRecord> ARecords,
                                         std::size_t AMax = kMaxCpuListCount);
// The same into AOrder, whose storage is kept from tick to tick: once grown, no allocation.
void TopCpuIndexes(std::span<const TProcessRecord> ARecords, std::vector<std::uint32_t>& AOrder,
                   std::size_t AMax = kMaxCpuListCount);

enum TMaxCpuColumn { mcPID, mcName, mcCPU, mcAvg, mcMem, mcSession, mcUser, mcDomain, mcVirusTotal, mcCount };
extern const std::array<TListColumnDef, mcCount> kMaxCpuColumns;

// A cell of the list. With AFileDescription the "Name" column shows the description, else the product
// name, else the name without extension (each trimmed); otherwise the process name.
std::wstring MaxCpuColumnText(const TProcessRecord& ARecord, int AColumn, bool AFileDescription,
                              const TLocaleFormat& ALocale = InvariantLocale());

// The newest point of the CPU chart: series 0 "CPU" the total, series 1 to 5 the usage of ranks 1 to 5 (0
// where the list is shorter), series 6 "Stacked CPU" the total less those five, and the hint text of the
// point: "CPU: %1.2f%%", an empty line and one "%s (%d): %1.2f%%" line per charted rank, trimmed.
struct TCpuChartPoint {
    double Total = 0;
    std::array<double, kChartedRanks> Ranks{};
    double Rest = 0;
    std::wstring Label;
};
TCpuChartPoint CpuChartPoint(double ATotalUsage, std::span<const TProcessRecord> ARecords,
                             std::span<const std::uint32_t> ATop,
                             const TLocaleFormat& ALocale = InvariantLocale());
// The same into APoint, whose label keeps its storage from tick to tick.
void CpuChartPoint(TCpuChartPoint& APoint, double ATotalUsage, std::span<const TProcessRecord> ARecords,
                   std::span<const std::uint32_t> ATop, const TLocaleFormat& ALocale = InvariantLocale());

} // namespace vantora
