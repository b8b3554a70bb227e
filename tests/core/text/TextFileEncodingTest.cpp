/*
 * Checks the reading and writing of text files. DecodeTextFile honours a UTF-16LE, UTF-16BE or
 * UTF-8 byte order mark. Without one, it reads each line as UTF-8 and falls back to the given ANSI
 * code page for lines that are not valid UTF-8. EncodeTextFile writes pure ASCII unchanged and
 * anything else as UTF-16LE with a byte order mark, so the two round-trip.
 */
#include "core/text/TextFileEncoding.h"
#include <gtest/gtest.h>
#include <vector>

using namespace vantora;

namespace {

struct TDecodeCase {
    const char* FWhat;
    std::string FBytes;
    std::wstring FText;
};

} // namespace

// In the UTF-16LE cases, a lone trailing byte is dropped, and a surrogate pair decodes to one
// supplementary character.
TEST(TextFileEncoding, DecodesEveryFormTheFileCanHave) {
    const TWindows1252CodePage ansi;
    const std::vector<TDecodeCase> cases = {
        {"ASCII", "[S]\r\nA=1", L"[S]\r\nA=1"},
        {"UTF-8", "A=\xC3\xA9\xE2\x82\xAC", L"A=\u00E9\u20AC"},
        {"UTF-8 with BOM",
         "\xEF\xBB\xBF"
         "A=\xC3\xA9",
         L"A=\u00E9"},
        {"UTF-16LE",
         std::string("\xFF\xFE"
                     "A\0=\0\xAC\x20",
                     8),
         L"A=\u20AC"},
        {"UTF-16BE", std::string("\xFE\xFF\0A\0=\x20\xAC", 8), L"A=\u20AC"},
        {"UTF-16LE, odd last byte",
         std::string("\xFF\xFE"
                     "A\0B",
                     5),
         L"A"},
        {"UTF-16LE, surrogate pair", std::string("\xFF\xFE\x3D\xD8\x00\xDE", 6), L"\U0001F600"},
        {"ANSI", "A=\xE9t\xE9\x80", L"A=\u00E9t\u00E9\u20AC"},
        // A line in the ANSI code page inside a UTF-8 file: only that line is read through it.
        {"mixed lines", "A=\xC3\xA9\nB=\xE9\r\nC=\xE2\x82\xAC", L"A=\u00E9\nB=\u00E9\r\nC=\u20AC"},
        {"overlong UTF-8 is not UTF-8", "A=\xC0\xAF", L"A=\u00C0\u00AF"},
        {"UTF-8 surrogates are not UTF-8", "A=\xED\xA0\x80", L"A=\u00ED\u00A0\u20AC"},
    };
    for (const TDecodeCase& c : cases)
        EXPECT_EQ(DecodeTextFile(c.FBytes, ansi), c.FText) << c.FWhat;
}

TEST(TextFileEncoding, WritesAsciiPlainAndAnythingElseAsUtf16LE) {
    EXPECT_EQ(EncodeTextFile(L"[S]\r\nA=1\r\n"), "[S]\r\nA=1\r\n");
    EXPECT_EQ(EncodeTextFile(L"A=\u00E9"), std::string("\xFF\xFE"
                                                       "A\0=\0\xE9\0",
                                                       8));
    const std::wstring text = L"[S]\r\nPath=C:\\\u0414\u0430\u043D\u043D\u044B\u0435\\\U0001F600\r\n";
    // Cyrillic and a supplementary character force the UTF-16LE form, and decoding must give back
    // the same text.
    EXPECT_EQ(DecodeTextFile(EncodeTextFile(text), TWindows1252CodePage()), text);
}

TEST(Windows1252CodePage, MapsBothWaysWithDefaultCharacter) {
    const TWindows1252CodePage cp;
    // 0x81 has no assigned character in this code page and maps to U+0081 both ways.
    EXPECT_EQ(cp.ToWide("\x80\x81\x9F\xE9"), L"\u20AC\u0081\u0178\u00E9");
    EXPECT_EQ(cp.FromWide(L"\u20AC\u0081\u0178\u00E9A"), "\x80\x81\x9F\xE9"
                                                         "A");
    // Characters the code page cannot hold become '?'. U+0080 is one of them because byte 0x80 is
    // taken by €.
    EXPECT_EQ(cp.FromWide(L"\u0414\u0080"), "??"); // Cyrillic, and a C1 control the code page reassigned
}
