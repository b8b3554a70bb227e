#pragma once
// Texts the program attaches to thread ids (a task's name, for example), kept as "%d=%s" lines in the order
// they were first set, and read back from such lines.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vantora {

class TThreadTexts {
public:
    // Adds the text of AID, or replaces it.
    void Set(std::uint32_t AID, std::wstring_view AText);
    // The text of AID, or empty.
    std::wstring Get(std::uint32_t AID) const;
    void Remove(std::uint32_t AID);
    void Clear() { FItems.clear(); }
    bool Empty() const { return FItems.empty(); }

    // One "%d=%s" line per thread, CR LF after each.
    std::wstring Text() const;

    // The id and text of each line of AText ("id=text", the first "=" separates them); lines without a
    // decimal id are skipped. CR LF, LF and CR all end a line.
    static std::vector<std::pair<std::uint32_t, std::wstring>> Parse(std::wstring_view AText);

private:
    std::vector<std::pair<std::uint32_t, std::wstring>> FItems;
};

// The file an instance keeps its thread texts in: the executable's path without its extension, "_", the
// session id, "_", the process id and ".tdi" ("C:\Tools\QRN64_1_4242.tdi").
std::wstring ThreadDescFileName(std::wstring_view AExePath, std::uint32_t ASession, std::uint32_t APid);
// The pattern that matches the files of every instance of a session ("C:\Tools\QRN64_1_*.tdi").
std::wstring ThreadDescFilePattern(std::wstring_view AExePath, std::uint32_t ASession);

} // namespace vantora
