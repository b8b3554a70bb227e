#pragma once
// The PNP vendor list: three-letter manufacturer codes and their names, shipped zlib-compressed as the
// program's "PNPID" resource and inflated once at start. The text holds one entry per line, "CODE=Name";
// blank lines, lines without "=" and codes that are not three characters are skipped.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

namespace vantora {

// The bytes of a zlib stream inflated; nothing when the stream is damaged or inflates past AMaxSize.
std::optional<std::string> InflateZlib(std::span<const std::uint8_t> APacked,
                                       std::size_t AMaxSize = 1u << 24);

class TPnpVendors {
public:
    // Replaces the list with the entries of a UTF-8 text; returns the number of entries.
    std::size_t Parse(std::string_view AText);
    // Inflates and parses the resource's bytes; false when the stream is damaged (the list is then empty).
    bool Load(std::span<const std::uint8_t> APacked);
    // The vendor's name; empty for an unknown code. Codes compare without regard to case.
    std::wstring Name(std::wstring_view ACode) const;
    std::size_t Count() const noexcept { return FNames.size(); }

private:
    std::unordered_map<std::wstring, std::wstring> FNames;
};

} // namespace vantora
