#pragma once
// The arithmetic of the text gauge: the share of its range that the progress covers, the clamping of the
// progress, the length of its bar and its text.
#include <cstdint>
#include <string>
#include <string_view>

namespace vantora {

// trunc(100 x (AProgress - AMin) / (AMax - AMin)) for a progress within the range; 0 when AMax = AMin.
int GaugePercentDone(std::int64_t AMin, std::int64_t AMax, std::int64_t AProgress);
// The progress held within [AMin, AMax].
std::int64_t ClampGaugeProgress(std::int64_t AMin, std::int64_t AMax, std::int64_t AProgress);
// The bar's length along an extent of AExtent pixels: trunc(AExtent x APercent / 100).
int GaugeBarLength(int AExtent, int APercent);
// The shown text: AText, followed by the percent and "%" when AProgressInText.
std::wstring GaugeText(std::wstring_view AText, int APercent, bool AProgressInText);

} // namespace vantora
