/*
 * Tests TThreadTexts, which maps a thread id to a text, writes them as "id=text" lines each ending
 * in CRLF, and parses such text back. It also tests the helpers that build names for
 * thread-description files from a program path, a session number and a process id.
 */
#include "core/process/ThreadTexts.h"
#include <gtest/gtest.h>

using namespace vantora;

TEST(ThreadTexts, SetReplaceRemoveAndTheirLines) {
    TThreadTexts t;
    t.Set(12, L"TTask.Autoruns");
    t.Set(7, L"a=b");
    // Setting id 12 again replaces its text and keeps it ahead of 7 in Text().
    t.Set(12, L"TTask.KillProcess(40)");
    EXPECT_EQ(t.Get(12), L"TTask.KillProcess(40)");
    EXPECT_EQ(t.Get(99), L"");
    EXPECT_EQ(t.Text(), L"12=TTask.KillProcess(40)\r\n7=a=b\r\n");
    t.Remove(12);
    EXPECT_EQ(t.Text(), L"7=a=b\r\n");
}

TEST(ThreadTexts, ParseTakesIdsUpToTheFirstEqualsSign) {
    // A bare LF also ends a line. The text is whatever follows the first '='. Lines with a
    // non-numeric or empty id, an id above 32 bits, or no '=' at all are dropped. "5=" keeps an
    // empty text.
    const auto items = TThreadTexts::Parse(L"12=one\r\n7=a=b\nx=no\r=none\r\n4294967296=too big\r\n5=\r\n9");
    const std::vector<std::pair<std::uint32_t, std::wstring>> expected = {
        {12, L"one"}, {7, L"a=b"}, {5, L""}};
    EXPECT_EQ(items, expected);
}

TEST(ThreadTexts, DescriptionFileNamesComeFromTheProgramSessionAndProcess) {
    // The extension is replaced by _session_pid.tdi; the pattern puts * in place of the process
    // id.
    EXPECT_EQ(ThreadDescFileName(L"C:\\Tools\\QRN64.exe", 1, 4242), L"C:\\Tools\\QRN64_1_4242.tdi");
    EXPECT_EQ(ThreadDescFilePattern(L"C:\\Tools\\QRN64.exe", 1), L"C:\\Tools\\QRN64_1_*.tdi");
    // Only the file name's extension goes, not a dot in a folder name.
    EXPECT_EQ(ThreadDescFileName(L"C:\\v1.2\\QRN", 0, 8), L"C:\\v1.2\\QRN_0_8.tdi");
}
