#pragma once
// Reading the service's JSON answers into report records, and the date format it uses.
#include <optional>
#include <string_view>

#include "core/text/DateTime.h"
#include "core/reputation/VirusTotalReport.h"

namespace vantora {

// The answer to a report request for AHashCount hashes: one record per hash when the body parses (an object
// fills the first, an array fills record i from element i; records without an element stay waiting and
// empty), nothing when it does not.
std::optional<TvtFileReports> ParseVTReportAnswer(std::string_view AUtf8, std::size_t AHashCount);
// The answer to an upload; nothing when the body does not parse as a JSON object.
std::optional<TvtFileSend> ParseVTScanAnswer(std::string_view AUtf8);
// "2024-05-01 13:45:10" (or with "T") read as UTC; nothing for any other text.
std::optional<TDateTime> ParseVTScanDate(std::string_view AText);

} // namespace vantora
