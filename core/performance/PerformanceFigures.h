#pragma once
// The small sums of the Performance page's wheels and indicators, none of which divides by a zero total.
#include <cstdint>
#include <string>
#include "core/performance/SystemPerformance.h"
#include "core/text/LocaleFormat.h"

namespace vantora {

// rounded(APart / AWhole x 100) within 0..100; 0 when the whole is not above 0.
int RatioPercent(double APart, double AWhole);
// 100 less rounded(AFree / ATotal x 100), within 0..100: the used share of a disk or page file; 0 when the
// total is not above 0.
int UsedPercent(double AFree, double ATotal);
// The memory load in percent (what the memory status reports as its load) from the physical figures of a
// process-monitor pass: the header and the Performance page show it without asking the system again, each
// memory status being a round trip to the server under Wine.
int MemoryLoadOf(const TSystemPerformance& APerformance);

// A rate as a whole number with the locale's thousands grouping ("12,345"): rounded, negatives keep their
// sign, what is not a finite number shows as 0.
std::wstring FormatGroupedInteger(double AValue, const TLocaleFormat& ALocale = InvariantLocale());

} // namespace vantora
