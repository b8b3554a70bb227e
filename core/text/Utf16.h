#pragma once
// UTF-16 text as Windows stores it (in other processes, snapshots and resources) turned into std::wstring
// without assuming the width of wchar_t: 16-bit on Windows, 32-bit on Linux where the core is also tested.
#include <cstdint>
#include <span>
#include <string>

namespace vantora {

// Appends the UTF-16LE code units of bytes (an odd trailing byte is ignored) to out. Stops at the first NUL
// when stopAtNul is set.
void AppendUtf16LE(std::wstring& out, std::span<const std::uint8_t> bytes, bool stopAtNul = false);

// The UTF-16LE text of bytes, up to the first NUL when stopAtNul is set.
std::wstring WideFromUtf16LE(std::span<const std::uint8_t> bytes, bool stopAtNul = false);

} // namespace vantora
