/*
 * Tests the opened-files list. It covers filtering handle records by a case-insensitive substring
 * of their name, the text of each column, and removing one record while a separate vector of row
 * indices into the records stays consistent. It also covers deciding whether a handle found again
 * still refers to the same object. SampleFiles gives four file records across three processes, one
 * with a handle value above 16 bits.
 */
#include "core/handles/OpenedFiles.h"
#include <gtest/gtest.h>

using namespace vantora;

namespace {

THandleRecord FileRow(std::uint32_t APid, NativeUInt AHandle, const wchar_t* AName) {
    THandleRecord r;
    r.PID = APid;
    r.Handle = AHandle;
    r.Typ = 28;
    r.Name = AName;
    // The process-name column shows only the file name of this full path.
    r._ProcessName = L"C:\\Apps\\owner.exe";
    return r;
}

std::vector<THandleRecord> SampleFiles() {
    return {FileRow(10, 0x4, L"C:\\Data\\Report.TXT"), FileRow(10, 0x8, L"C:\\Windows\\win.ini"),
            FileRow(20, 0x1'0044, L"C:\\data\\notes.txt"), FileRow(30, 0xC, L"D:\\log.bin")};
}

} // namespace

TEST(OpenedFiles, FilterMatchesNamesWithoutRegardToCase) {
    const auto files = SampleFiles();
    EXPECT_EQ(FilterOpenedFiles(files, L"").size(), 4u);
    // Results are indices into the record list, in list order; an empty filter returns all four.
    EXPECT_EQ(FilterOpenedFiles(files, L".txt"), (std::vector<std::uint32_t>{0, 2}));
    EXPECT_EQ(FilterOpenedFiles(files, L"DATA\\"), (std::vector<std::uint32_t>{0, 2}));
    EXPECT_TRUE(FilterOpenedFiles(files, L"nothing-like-it").empty());
}

TEST(OpenedFiles, CellTextsShowTheWholeHandleValueAndTheOwnersFileName) {
    const auto files = SampleFiles();
    EXPECT_EQ(OpenedFileCellText(files[2], ofcPID), L"20");
    EXPECT_EQ(OpenedFileCellText(files[2], ofcProcessName), L"owner.exe");
    EXPECT_EQ(OpenedFileCellText(files[2], ofcHandle), L"0x10044");
    EXPECT_EQ(OpenedFileCellText(files[2], ofcFilename), L"C:\\data\\notes.txt");
}

TEST(OpenedFiles, RemovingARecordKeepsEveryOtherRowOnItsOwnRecord) {
    auto files = SampleFiles();
    auto rows = FilterOpenedFiles(files, L"");
    std::swap(rows[0], rows[3]); // rows in a sorted order, not list order
    std::vector<std::wstring> before;
    for (auto row : rows)
        if (files[row].Handle != 0x8) before.push_back(files[row].Name);
    // After the swap rows is {3, 1, 2, 0}; removing row 1 deletes files[1] (handle 0x8) and its
    // row, and indices above 1 shift down, giving {2, 1, 0}.
    RemoveOpenedFile(files, rows, 1);
    ASSERT_EQ(files.size(), 3u);
    ASSERT_EQ(rows.size(), 3u);
    std::vector<std::wstring> after;
    for (auto row : rows)
        after.push_back(files[row].Name);
    EXPECT_EQ(after, before);
    RemoveOpenedFile(files, rows, 7); // out of range: nothing
    EXPECT_EQ(files.size(), 3u);
}

TEST(OpenedFiles, AHandleFoundAgainIsTheRowsOnlyWithSameProcessTypeAndName) {
    // The handle value needs more than 16 bits, so a match must compare it whole.
    const THandleRecord row = FileRow(10, 0x1'0044, L"C:\\a.txt");
    THandleRecord same = row;
    // Process name and file position differ in this copy yet it still matches, so neither takes
    // part in the comparison.
    same._ProcessName.clear();
    same.FilePos = 99;
    EXPECT_TRUE(SameHandleObject(row, same));
    THandleRecord other = row;
    other.Name = L"C:\\b.txt"; // the value was closed and reused for another file
    EXPECT_FALSE(SameHandleObject(row, other));
    other = row;
    other.Typ = 9;
    EXPECT_FALSE(SameHandleObject(row, other));
    other = row;
    other.Handle = 0x44; // the same low 16 bits name another handle
    EXPECT_FALSE(SameHandleObject(row, other));
    other = row;
    // A record with an empty name does not match, even when everything else is equal.
    other.Name.clear();
    EXPECT_FALSE(SameHandleObject(row, other));
}
