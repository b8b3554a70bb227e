#include "core/text/CaseFold.h"
#include "core/text/CodePoint.h"
#include <gtest/gtest.h>
#include <map>

using namespace vantora;

namespace {

// A text from code points, encoded for this platform's wchar_t (surrogate pairs where it is 16-bit).
std::wstring Text(std::u32string_view cps) {
    std::wstring s;
    for (char32_t c : cps)
        AppendCodePoint(s, c);
    return s;
}

} // namespace

TEST(CaseFold, FoldsLettersOfManyScripts) {
    const std::pair<char32_t, char32_t> cases[] = {
        {U'A', U'a'},
        {U'Z', U'z'},
        {U'a', U'a'},
        {U'@', U'@'},
        {U'[', U'['},
        {U'0', U'0'},
        {U'\u00C0', U'\u00E0'},
        {U'\u00C4', U'\u00E4'},
        {U'\u00D7', U'\u00D7'}, // multiplication sign between the upper-case Latin-1 letters
        {U'\u00DF', U'\u00DF'},
        {U'\u1E9E', U'\u00DF'},
        {U'\u0178', U'\u00FF'},
        {U'\u0130', U'\u0130'},
        {U'\u0100', U'\u0101'},
        {U'\u0101', U'\u0101'},
        {U'\u01C5', U'\u01C6'},
        {U'\u03A3', U'\u03C3'},
        {U'\u03C2', U'\u03C3'},
        {U'\u0416', U'\u0436'},
        {U'\u0401', U'\u0451'},
        {U'\u0531', U'\u0561'},
        {U'\u212A', U'k'},
        {U'\uFF21', U'\uFF41'},
        {U'\U00010400', U'\U00010428'},
    };
    for (auto [c, folded] : cases)
        EXPECT_EQ(FoldCase(c), folded) << std::hex << static_cast<unsigned>(c);
}

TEST(CaseFold, FoldingIsIdempotentAndStaysInItsPlane) {
    // A run with a wrong step or delta would fold a lower-case letter onto another letter.
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        const char32_t f = FoldCase(c);
        ASSERT_EQ(FoldCase(f), f) << std::hex << static_cast<unsigned>(c);
        ASSERT_EQ(c > 0xFFFF, f > 0xFFFF) << std::hex << static_cast<unsigned>(c);
        ASSERT_FALSE(f >= 0xD800 && f <= 0xDFFF) << std::hex << static_cast<unsigned>(c);
    }
}

TEST(CaseFold, ComparesTexts) {
    struct Case {
        std::wstring a, b;
        int sign;
    } cases[] = {
        {L"abc", L"ABC", 0},
        {L"abc", L"abd", -1},
        {L"ab", L"ABC", -1},
        {L"", L"", 0},
        {L"", L"a", -1},
        {L"\u00C4rger", L"\u00E4RGER", 0},
        {L"_x", L"ax", -1},              // folding goes to lower case, so '_' sorts before letters
        {L"Stra\u00DFe", L"STRASSE", 1}, // simple folding: one code point never becomes two
        {Text(U"x\U00010400"), Text(U"X\U00010428"), 0},
        // Code point order on both platforms: U+FFFD before a supplementary letter even though its UTF-16
        // code unit is larger than a surrogate.
        {Text(U"\uFFFD"), Text(U"\U00010428"), -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.a) + " vs " + testing::PrintToString(c.b));
        const int r = CompareTextNoCase(c.a, c.b);
        EXPECT_EQ((r > 0) - (r < 0), c.sign);
        const int back = CompareTextNoCase(c.b, c.a);
        EXPECT_EQ((back > 0) - (back < 0), -c.sign);
        EXPECT_EQ(SameTextNoCase(c.a, c.b), c.sign == 0);
    }
    EXPECT_EQ(FoldText(Text(U"\u00C4B\U00010400c")), Text(U"\u00E4b\U00010428c"));
}

TEST(CaseFold, FindsAndMatchesPrefixes) {
    constexpr auto npos = std::wstring_view::npos;
    EXPECT_EQ(FindTextNoCase(L"Hello World", L"WORLD"), 6u);
    EXPECT_EQ(FindTextNoCase(L"aaab", L"AAB"), 1u);
    EXPECT_EQ(FindTextNoCase(L"abab", L"AB", 1), 2u);
    EXPECT_EQ(FindTextNoCase(L"ab", L"abc"), npos);
    EXPECT_EQ(FindTextNoCase(L"x", L""), 0u);
    EXPECT_EQ(FindTextNoCase(L"x", L"", 2), npos);
    EXPECT_EQ(FindTextNoCase(L"\u0416\u0418\u0422\u042C", L"\u0438\u0442"), 1u);
    EXPECT_TRUE(ContainsTextNoCase(Text(U"a\U00010400b"), Text(U"\U00010428B")));
    EXPECT_FALSE(ContainsTextNoCase(L"svchost.exe", L"svchost.exe "));

    EXPECT_TRUE(StartsTextNoCase(L"WinLogon.exe", L"winl"));
    EXPECT_TRUE(StartsTextNoCase(L"x", L""));
    EXPECT_FALSE(StartsTextNoCase(L"win", L"winl"));

    std::map<std::wstring, int, TLessNoCase> keys{{L"RefreshInterval", 1}};
    EXPECT_EQ(keys.count(std::wstring_view(L"REFRESHINTERVAL")), 1u);
}
