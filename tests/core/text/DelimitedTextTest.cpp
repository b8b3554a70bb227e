#include "core/text/DelimitedText.h"
#include <gtest/gtest.h>

using namespace vantora;

namespace {

struct TDelimitedCase {
    const wchar_t* Cell;
    const wchar_t* Csv;
    const wchar_t* Tsv;
};

const TDelimitedCase kDelimitedCases[] = {
    {L"svchost.exe", L"\"svchost.exe\"", L"svchost.exe"},
    {L"", L"\"\"", L""},
    {L"a;b", L"\"a;b\"", L"a;b"},
    {L"say \"hi\"", L"\"say \"\"hi\"\"\"", L"say \"hi\""},
    {L"\"", L"\"\"\"\"", L"\""},
    // The formula guard: only at the start of a cell.
    {L"=cmd|' /C calc'!A0", L"\"'=cmd|' /C calc'!A0\"", L"=cmd|' /C calc'!A0"},
    {L"+1", L"\"'+1\"", L"+1"},
    {L"-x", L"\"'-x\"", L"-x"},
    {L"@sum(A1)", L"\"'@sum(A1)\"", L"@sum(A1)"},
    {L"=\"a\"", L"\"'=\"\"a\"\"\"", L"=\"a\""},
    {L"1-2=3", L"\"1-2=3\"", L"1-2=3"},
    {L" =1", L"\" =1\"", L" =1"},
    // Separators and line breaks inside a cell: kept inside the quotes, blanks on the clipboard.
    {L"1,5 MB", L"\"1,5 MB\"", L"1,5 MB"},
    {L"a,b\r\nc", L"\"a,b\r\nc\"", L"a,b c"},
    {L"a\nb\rc\td", L"\"a\nb\rc\td\"", L"a b c d"},
    {L"\r\n\r\n", L"\"\r\n\r\n\"", L"  "},
    {L"Gr\u00FC\u00DFe \u65E5\u672C", L"\"Gr\u00FC\u00DFe \u65E5\u672C\"", L"Gr\u00FC\u00DFe \u65E5\u672C"},
};

} // namespace

TEST(DelimitedText, FieldsAreQuotedGuardedAndFlattened) {
    for (const auto& c : kDelimitedCases) {
        EXPECT_EQ(CsvField(c.Cell), c.Csv) << c.Cell;
        EXPECT_EQ(TsvField(c.Cell), c.Tsv) << c.Cell;
    }
    // An embedded NUL would cut the clipboard's text short.
    const std::wstring nul(L"a\0b", 3);
    EXPECT_EQ(TsvField(nul), L"a b");
    EXPECT_EQ(CsvField(nul), L"\"a b\"");
}

TEST(DelimitedText, TablesHaveAHeaderLineAndCrLfLineEnds) {
    const TTextTable table{{L"Name", L"PID"}, {{L"a\tb", L"12"}, {L"", L"-1"}}};
    EXPECT_EQ(TsvText(table), L"Name\tPID\r\na b\t12\r\n\t-1\r\n");
    EXPECT_EQ(CsvText(table), L"\"Name\",\"PID\"\r\n\"a\tb\",\"12\"\r\n\"\",\"'-1\"\r\n");
    // A list without rows still gives its header.
    EXPECT_EQ(CsvText({{L"Name"}, {}}), L"\"Name\"\r\n");
}

TEST(DelimitedText, CsvFileIsUtf8WithByteOrderMark) {
    // U+00E9 (two bytes), U+20AC (three) and U+1F600 (four; a surrogate pair where wchar_t is 16-bit).
    const TTextTable table{{L"Caf\u00E9"}, {{L"\u20AC \U0001F600"}}};
    EXPECT_EQ(CsvFileBytes(table), "\xEF\xBB\xBF\"Caf\xC3\xA9\"\r\n\"\xE2\x82\xAC \xF0\x9F\x98\x80\"\r\n");
}
