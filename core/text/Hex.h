#pragma once
#include <cstdint>
#include <span>
#include <string>

namespace vantora {

// Each byte as two upper-case hexadecimal digits, in order: the form in which file hashes are shown and sent.
std::wstring BytesToHex(std::span<const std::uint8_t> bytes);

} // namespace vantora
