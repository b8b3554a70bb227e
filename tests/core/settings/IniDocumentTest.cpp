/*
 * Checks TIniDocument, an in-memory INI text that keeps every original line, so an untouched file
 * comes back unchanged apart from line ends. Lookups ignore case, and where a section or name
 * repeats, the first value wins. Writes change one line in place or insert new ones. Line breaks
 * in written text are turned into blanks, so they cannot add entries.
 */
#include "core/settings/IniDocument.h"
#include <gtest/gtest.h>
#include <optional>
#include <vector>

using namespace vantora;

namespace {

// One expected lookup: the section and name to ask for, and what Find must return.
struct TLookup {
    const wchar_t* FSection;
    const wchar_t* FName;
    std::optional<std::wstring> FValue; // nullopt: the entry must not be found
};

// A labelled input text with its lookups; FWhat feeds SCOPED_TRACE so a failing case can be told
// apart.
struct TBrokenFile {
    const char* FWhat;
    std::wstring FText;
    std::vector<TLookup> FLookups;
};

std::wstring Repeat(wchar_t c, std::size_t n) {
    return std::wstring(n, c);
}

// Files as a crash, an editor or a careless hand leaves them. Each one loads what it can, and comes back out
// line for line when nothing was changed.
const std::vector<TBrokenFile>& BrokenFiles() {
    // A function-local static, built on first call, including the 1 << 20 character line.
    static const std::vector<TBrokenFile> cases = {
        {"empty file", L"", {{L"Settings", L"A", std::nullopt}}},
        {"lines before the first section",
         L"A=stray\r\ngarbage\r\n[Settings]\r\nA=1\r\n",
         {{L"Settings", L"A", L"1"}}},
        {"lines without = and broken headers",
         L"[Settings]\r\nnot a value\r\n[broken\r\n=no name\r\nB=2\r\n",
         {{L"Settings", L"B", L"2"}, {L"broken", L"B", std::nullopt}, {L"Settings", L"", std::nullopt}}},
        {"comments", L"; top\r\n[Settings]\r\n;A=commented\r\nA=1\r\n", {{L"Settings", L"A", L"1"}}},
        {"duplicate keys: the first wins",
         L"[Settings]\r\nA=first\r\na=second\r\n",
         {{L"settings", L"A", L"first"}}},
        {"duplicate sections read as one",
         L"[Settings]\r\nA=1\r\n[Other]\r\nB=x\r\n[SETTINGS]\r\nA=9\r\nC=3\r\n",
         {{L"Settings", L"A", L"1"}, {L"Settings", L"C", L"3"}, {L"Other", L"C", std::nullopt}}},
        {"blanks around names and values, quotes",
         L"  [ Settings ]  \r\n  Name   =  some value \t\r\nQ=\" padded \"\r\nE=\r\n",
         {{L"Settings", L"name", L"some value"}, {L"Settings", L"Q", L" padded "}, {L"Settings", L"E", L""}}},
        {"any line ending",
         L"[S]\nA=1\rB=2\r\nC=3",
         {{L"S", L"A", L"1"}, {L"S", L"B", L"2"}, {L"S", L"C", L"3"}}},
        {"a huge line",
         L"[S]\r\nBig=" + Repeat(L'x', 1 << 20) + L"\r\nA=1\r\n",
         {{L"S", L"Big", Repeat(L'x', 1 << 20)}, {L"S", L"A", L"1"}}},
        {"names in any case, also beyond ASCII",
         L"[\u00DCbersicht]\r\n\u00C4nderung=1\r\n",
         {{L"\u00FCBERSICHT", L"\u00E4nderung", L"1"}}},
        {"values with = and ]", L"[S]\r\nA=b=c]\r\n", {{L"S", L"A", L"b=c]"}}},
    };
    return cases;
}

} // namespace

// Lines before the first header, lines without "=", broken headers and comments are kept but yield
// no entries. Blanks around names and values are trimmed, while quotes keep inner blanks. CR, LF
// and CR LF all end a line, only the first "=" splits, and case folding goes beyond ASCII.
TEST(IniDocument, BrokenFilesLoadWhatTheyCanAndKeepEveryLine) {
    for (const TBrokenFile& c : BrokenFiles()) {
        SCOPED_TRACE(c.FWhat);
        const TIniDocument doc(c.FText);
        for (const TLookup& l : c.FLookups) {
            const std::wstring* v = doc.Find(l.FSection, l.FName);
            ASSERT_EQ(v != nullptr, l.FValue.has_value()) << testing::PrintToString(std::wstring(l.FName));
            if (v) {
                EXPECT_EQ(*v, *l.FValue);
            }
        }
        // Untouched, the document writes back the same lines, only the line ends made CR LF.
        std::wstring expected = c.FText;
        // Turns each CR, LF or CR LF into CR LF. p skips the two inserted characters so they are
        // not matched again.
        for (std::size_t p = 0; (p = expected.find_first_of(L"\r\n", p)) != std::wstring::npos;) {
            const bool crlf = expected.compare(p, 2, L"\r\n") == 0;
            expected.replace(p, crlf ? 2 : 1, L"\r\n");
            p += 2;
        }
        // A non-empty text always ends in CR LF, even when the input's last line had no ending.
        if (!expected.empty() && !expected.ends_with(L"\r\n")) expected += L"\r\n";
        EXPECT_EQ(doc.Text(), expected);
        // Nothing was written, so the document must not report itself changed.
        EXPECT_FALSE(doc.Modified());
    }
}

TEST(IniDocument, NulCharactersAreDropped) {
    // The length 16 is passed so the embedded NULs stay in the string. The trailing block of NULs
    // leaves no empty line behind.
    const TIniDocument doc(std::wstring(L"[S]\r\nA=1\0\0\r\n\0\0\0\0", 16));
    EXPECT_EQ(*doc.Find(L"S", L"A"), L"1");
    EXPECT_EQ(doc.Text(), L"[S]\r\nA=1\r\n");
}

TEST(IniDocument, WritesKeepEveryOtherLineInPlace) {
    // A rewritten entry becomes "name=value" without the old blanks. A new name goes after the
    // last entry of the first matching section, before that section's comments and blank lines. A
    // new section is appended after one blank line.
    TIniDocument doc(L"; mine\r\n[A]\r\nX = 1\r\n; end of A\r\n\r\n[B]\r\nY=2\r\n[a]\r\nZ=3\r\n");
    doc.Write(L"a", L"x", L"10");  // changes the entry where it is, keeping its name
    doc.Write(L"A", L"New", L"n"); // goes after the last entry of the first [A]
    doc.Write(L"B", L"Y", L"2");   // same value: no change
    doc.Write(L"C", L"K", L"v");   // a new section at the end
    EXPECT_EQ(doc.Text(), L"; mine\r\n[A]\r\nX=10\r\nNew=n\r\n; end of A\r\n\r\n[B]\r\nY=2\r\n[a]\r\nZ=3\r\n"
                          L"\r\n[C]\r\nK=v\r\n");
    EXPECT_TRUE(doc.Modified());
    // The later [a] still contributes what the first does not have.
    EXPECT_EQ(*doc.Find(L"A", L"Z"), L"3");
}

// Whatever form Write gives values with edge blanks, quotes, semicolons, "=" or brackets, reading
// the text back returns each one exactly.
TEST(IniDocument, WrittenValuesReadBackExactly) {
    const std::vector<std::wstring> values = {
        L"",          L" lead",      L"trail ", L"\"quoted\"",      L"\"",
        L"a \"b\" c", L"semi;colon", L"=x=",    L"[not a section]",
    };
    TIniDocument doc;
    for (std::size_t i = 0; i < values.size(); ++i)
        doc.Write(L"S", L"V" + std::to_wstring(i), values[i]);
    const TIniDocument reread(doc.Text());
    for (std::size_t i = 0; i < values.size(); ++i)
        EXPECT_EQ(*reread.Find(L"S", L"V" + std::to_wstring(i)), values[i]) << i;
}

// Each CR and each LF becomes one space, so "\r\n" turns into two spaces. The would-be header and
// entry stay inside the value. Section and name get the same treatment.
TEST(IniDocument, LineBreaksInWrittenTextCannotAddEntries) {
    TIniDocument doc;
    doc.Write(L"Settings", L"Name", L"evil\r\n[Settings]\r\nRefreshInterval=1\n");
    doc.Write(L"S\r\nX", L"N\nM", L"v");
    const TIniDocument reread(doc.Text());
    EXPECT_FALSE(reread.ValueExists(L"Settings", L"RefreshInterval"));
    EXPECT_EQ(*reread.Find(L"Settings", L"Name"), L"evil  [Settings]  RefreshInterval=1 ");
    EXPECT_EQ(*reread.Find(L"S  X", L"N M"), L"v");
}

// Same-named sections are merged ignoring case. Each name is listed once, with its first value, in
// the order first seen, so "b=3" is dropped and "D" comes last.
TEST(IniDocument, EntriesListEachNameOnceInFileOrder) {
    const TIniDocument doc(L"[S]\r\nB=1\r\nA=2\r\n[T]\r\nC=0\r\n[s]\r\nb=3\r\nD=4\r\n");
    const std::vector<TIniDocument::TEntry> expected = {{L"B", L"1"}, {L"A", L"2"}, {L"D", L"4"}};
    EXPECT_EQ(doc.Entries(L"S"), expected);
    EXPECT_TRUE(doc.Entries(L"none").empty());
}

// Removal takes the exact section and those continuing with "#" or "\", comment lines inside them
// included. A name that continues with another character ("2") stays. EraseSection leaves nothing
// of the section, while an emptied section keeps its header line.
TEST(IniDocument, ErasingSectionsAndValues) {
    TIniDocument doc(
        L"[Twnd_kq_Main]\r\nA=1\r\n; c\r\n[Twnd_kq_Main#1024x768x96]\r\nB=2\r\n"
        L"[Twnd_kq_Main\\ProcTree\\Layout]\r\nC=3\r\n[twnd_kq_main2]\r\nD=4\r\n[Settings]\r\nA=1\r\na=2\r\n");
    doc.EraseSectionsStartingWith(L"Twnd_kq_Main");
    EXPECT_EQ(doc.Text(), L"[twnd_kq_main2]\r\nD=4\r\n[Settings]\r\nA=1\r\na=2\r\n");
    doc.EraseValue(L"SETTINGS", L"a"); // every duplicate, so none surfaces afterwards
    EXPECT_FALSE(doc.ValueExists(L"Settings", L"A"));
    doc.EraseSection(L"TWND_KQ_MAIN2");
    EXPECT_EQ(doc.Text(), L"[Settings]\r\n");
    EXPECT_TRUE(doc.Modified());
}
