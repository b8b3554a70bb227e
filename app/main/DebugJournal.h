#pragma once
// The debug journal: time-stamped milestone lines, shown on the journal page and, in debug mode, appended to
// the log file as they are written.
#include <functional>
#include <string>
#include <vector>
#include "platform/base/UniqueHandle.h"

namespace vantora {

class TDebugJournal {
public:
    // With ALogFile non-empty every line is also appended there (the file is started afresh).
    void SetLogFile(const std::wstring& ALogFile);
    // ANewLine: a new "%26.26s: %s" line; otherwise AText is appended to the last line. Never raises.
    void Write(const std::wstring& AText, bool ANewLine = true) noexcept;
    const std::vector<std::wstring>& Lines() const noexcept { return FLines; }
    // Called after each change with the line that changed (its index).
    std::function<void(std::size_t AIndex)> OnChange;

private:
    void AppendToLog(const std::wstring& AText, bool ANewLine);
    std::vector<std::wstring> FLines;
    TKernelHandle FLog;
};

} // namespace vantora
