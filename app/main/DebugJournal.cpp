#include "app/main/DebugJournal.h"
#include "core/journal/JournalLine.h"
#include "core/text/Utf8.h"
#include "platform/text/LocalTime.h"

namespace vantora {

void TDebugJournal::SetLogFile(const std::wstring& ALogFile) {
    FLog.Reset();
    if (ALogFile.empty()) return;
    FLog.Reset(CreateFileW(ALogFile.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr));
    for (const std::wstring& line : FLines)
        AppendToLog(line, true);
}

void TDebugJournal::Write(const std::wstring& AText, bool ANewLine) noexcept {
    try {
        if (ANewLine || FLines.empty())
            FLines.push_back(FormatJournalLine(LocalNow(), AText));
        else
            FLines.back() += AText;
        AppendToLog(ANewLine ? FLines.back() : AText, ANewLine);
        if (OnChange) OnChange(FLines.size() - 1);
    } catch (...) {
        // The journal is diagnostics only: a failure to record a line never disturbs the caller.
    }
}

void TDebugJournal::AppendToLog(const std::wstring& AText, bool ANewLine) {
    if (!FLog) return;
    // Each line ends with CR LF, as a whole rewrite of the journal would; a continuation goes in front of the
    // last line end so that the file keeps the same content.
    LARGE_INTEGER back{};
    back.QuadPart = ANewLine ? 0 : -2;
    if (!SetFilePointerEx(FLog.Get(), back, nullptr, FILE_END)) return;
    const std::string bytes = Utf8FromWide(AText) + "\r\n";
    DWORD written = 0;
    WriteFile(FLog.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

} // namespace vantora
