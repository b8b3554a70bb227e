#pragma once
// Trimming as every text of the program is trimmed: control characters and blanks (code points up to U+0020)
// are removed from both ends; other white space such as U+00A0 is kept.
#include <string>
#include <string_view>

namespace vantora {

inline std::wstring_view TrimView(std::wstring_view s) {
    std::size_t first = 0, last = s.size();
    while (first < last && static_cast<unsigned long>(s[first]) <= 0x20)
        ++first;
    while (last > first && static_cast<unsigned long>(s[last - 1]) <= 0x20)
        --last;
    return s.substr(first, last - first);
}

inline std::wstring Trim(std::wstring_view s) {
    return std::wstring(TrimView(s));
}

} // namespace vantora
