#pragma once
// The sample file: its name per day, its header and one ";"-separated line per sampled process.
#include "core/text/DateTime.h"
#include "core/process/SampleData.h"
#include <string>
#include <string_view>
#include <vector>

namespace vantora {

inline constexpr std::wstring_view kSampleHeader =
    L"Datetime;SessionID;PID;Name;CPU;Memory;CreateTime;CommandLine";

// The sample settings as the monitor thread reads them: a copy the UI thread replaces whole.
struct TSampleSettings {
    std::wstring FileName;
    bool DayFile = true;
    std::vector<std::wstring> ProcFilter; // process names; empty means all
};

// "C:\x\pc.csv" on 31 January 2024 with ADayFile gives "C:\x\pc_20240131.csv".
std::wstring SampleFilePath(std::wstring_view AFileName, bool ADayFile, TDateTime ADate);

// The comma-separated names of the process filter, blanks around each name kept as typed, empty items
// dropped.
std::vector<std::wstring> ParseSampleProcFilter(std::wstring_view AText);

// Whether the record is written: always when the filter is empty or for PID 0, else when its name is listed
// (case-insensitive).
bool SampleIncluded(const TSampleSettings& ASettings, const TSampleRecord& ARecord);

// A field as written: quoted with doubled quotes when it holds ";", a quote or a line break.
std::wstring SampleField(std::wstring_view AText);

// One line without the line end.
std::wstring FormatSampleLine(TDateTime ANow, const TSampleRecord& ARecord);

} // namespace vantora
