#pragma once
// The text form of a security identifier ("S-1-5-18") from its binary form.
#include <cstdint>
#include <span>
#include <string>

namespace vantora {

// Empty for anything that is not a complete SID (revision 1, at most 15 sub-authorities, all of it inside
// data). The identifier authority is the 48-bit big-endian number it is: decimal below 2^32, else
// hexadecimal with "0x" and twelve digits, as the system itself writes it.
std::wstring SidBytesToText(std::span<const std::uint8_t> data);

} // namespace vantora
