#pragma once
// Whether a web site can be reached: one GET of a URL, bounded in time as a whole.
#include <cstdint>
#include <string>
#include <string_view>

namespace vantora {

// The site the program asks by default.
inline constexpr wchar_t kInternetProbeUrl[] = L"http://www.example.com/";

// True when an HTTP answer (any status) arrives from AUrl within ATimeoutMs, wherever the request hangs
// (name resolution, connection, answer): at the bound the answer is taken as none. Blocks for at most the
// bound: never on the UI thread.
bool ProbeInternetAccess(std::wstring_view AUrl, std::uint32_t ATimeoutMs);

} // namespace vantora
