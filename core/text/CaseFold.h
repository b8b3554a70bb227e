#pragma once
// Case-insensitive text comparison for every list, filter and key lookup of the program. It folds by
// Unicode's simple case folding from a table compiled in, so it depends neither on the C locale nor on the
// width of wchar_t, and gives the same answers under Windows and Linux.
#include <string>
#include <string_view>

namespace vantora {

// The case-folded (lower-case) form of one code point; a code point without one is returned unchanged.
char32_t FoldCase(char32_t c);
// The whole text case-folded; same length in code units as the input.
std::wstring FoldText(std::wstring_view text);

// < 0, 0 or > 0: order of the case-folded code points (a shorter prefix first).
int CompareTextNoCase(std::wstring_view a, std::wstring_view b);
bool SameTextNoCase(std::wstring_view a, std::wstring_view b);
// < 0, 0 or > 0: exact order of the code points, the same under 16-bit and 32-bit wchar_t.
int CompareTextOrdinal(std::wstring_view a, std::wstring_view b);
bool StartsTextNoCase(std::wstring_view text, std::wstring_view prefix);
// Position of the first case-insensitive occurrence of needle at or after from, or npos. An empty needle is
// found at from.
std::size_t FindTextNoCase(std::wstring_view text, std::wstring_view needle, std::size_t from = 0);
bool ContainsTextNoCase(std::wstring_view text, std::wstring_view needle);

// For ordered containers keyed by text without regard to case.
struct TLessNoCase {
    using is_transparent = void;
    bool operator()(std::wstring_view a, std::wstring_view b) const { return CompareTextNoCase(a, b) < 0; }
};

} // namespace vantora
