/*
 * Builds the sample file's name and its lines. SampleFilePath adds the day to the name.
 * ParseSampleProcFilter and SampleIncluded choose which records are written. FormatSampleLine
 * joins a record's fields in the header's column order and quotes the text fields through
 * SampleField.
 */
#include "core/process/SampleFile.h"
#include "core/text/CaseFold.h"
#include "core/settings/SettingsText.h"
#include <cstdio>

namespace vantora {

std::wstring SampleFilePath(std::wstring_view AFileName, bool ADayFile, TDateTime ADate) {
    std::wstring path(AFileName);
    if (!ADayFile) return path;
    const TDateTimeParts p = DecodeDateTime(ADate);
    wchar_t day[16];
    // The text "_YYYYMMDD" is nine characters plus the terminator, so it fits the 16-character
    // buffer for four-digit years.
    std::swprintf(day, 16, L"_%04d%02d%02d", p.Year, p.Month, p.Day);
    // The extension is the last "." after the last path delimiter.
    const std::size_t slash = path.find_last_of(L"\\/");
    std::size_t dot = path.rfind(L'.');
    // A dot that sits only in a directory name, or no dot at all, puts the day at the end, so
    // "C:\a.b\pc" becomes "C:\a.b\pc_20240131".
    if (dot == std::wstring::npos || (slash != std::wstring::npos && dot < slash)) dot = path.size();
    path.insert(dot, day);
    return path;
}

std::vector<std::wstring> ParseSampleProcFilter(std::wstring_view AText) {
    std::vector<std::wstring> names;
    std::size_t start = 0;
    while (start <= AText.size()) {
        std::size_t comma = AText.find(L',', start);
        if (comma == std::wstring_view::npos) comma = AText.size();
        if (comma > start) names.emplace_back(AText.substr(start, comma - start));
        // Stepping past the end stops the loop, so "a,,b," gives "a" and "b", and empty text gives
        // no names.
        start = comma + 1;
    }
    return names;
}

bool SampleIncluded(const TSampleSettings& ASettings, const TSampleRecord& ARecord) {
    if (ASettings.ProcFilter.empty() || ARecord.ID == 0) return true;
    for (const std::wstring& name : ASettings.ProcFilter)
        if (SameTextNoCase(name, ARecord.Name)) return true;
    return false;
}

std::wstring SampleField(std::wstring_view AText) {
    if (AText.find_first_of(L";\"\r\n") == std::wstring_view::npos) return std::wstring(AText);
    std::wstring quoted = L"\"";
    for (wchar_t c : AText) {
        // Each quote is doubled, so the text say "hi" is written as "say ""hi""".
        if (c == L'"') quoted += L'"';
        quoted += c;
    }
    quoted += L'"';
    return quoted;
}

std::wstring FormatSampleLine(TDateTime ANow, const TSampleRecord& ARecord) {
    std::wstring line = SampleField(DateTimeToText(ANow));
    // Numbers are never quoted; only the date and text fields go through SampleField.
    line += L';' + std::to_wstring(ARecord.SessionID);
    line += L';' + std::to_wstring(ARecord.ID);
    line += L';' + SampleField(ARecord.Name);
    line += L';' + FormatSettingsFloat(ARecord.CPUUsage);
    line += L';' + std::to_wstring(ARecord.MemUsage);
    line += L';' + SampleField(DateTimeToText(ARecord.CreateTime));
    line += L';' + SampleField(ARecord.CommandLine);
    return line;
}

} // namespace vantora
