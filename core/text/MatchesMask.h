#pragma once
#include <string_view>

namespace vantora {

// File-name style mask: "*" matches any text (also none), "?" any one character; everything else matches
// itself without regard to case. No other character is special.
bool MatchesMask(std::wstring_view AText, std::wstring_view AMask);

} // namespace vantora
