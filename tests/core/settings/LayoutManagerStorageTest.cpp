/*
 * Checks TLayoutManagerINIStorage over the fixture's in-memory file system. Reads are typed and
 * fall back to defaults. Edits are held in memory and written in one replace when Close or Save
 * runs. The encoding is chosen on save, a busy file gets a bounded wait, and a file that could not
 * be read is never overwritten. File() gives the bytes of the fixture's settings file, and FFiles
 * counts replaces and waits.
 */
#include "core/settings/LayoutManagerStorage.h"
#include "core/text/TextFileEncoding.h"
#include "tests/core/MemoryFileSystem.h"
#include <gtest/gtest.h>

using namespace vantora;

using LayoutManagerStorageTest = test::MemorySettingsTest;

TEST_F(LayoutManagerStorageTest, ReadsTypedValuesOrTheirDefaults) {
    File() = "[Settings]\r\nInt=0x1F\r\nBad=abc\r\nBool=2\r\nWord=true\r\nF=2.5\r\nComma=2,5\r\n"
             "When=2024-02-29 13:05:09\r\nDotted=29.02.2024 13:05:09\r\nText= padded \r\n";
    // ReadInteger accepts a "0x" hexadecimal form. A non-number or a missing name gives the
    // default.
    EXPECT_EQ(FStorage->ReadInteger(L"Settings", L"int", 7), 31);
    EXPECT_EQ(FStorage->ReadInteger(L"Settings", L"Bad", 7), 7);
    EXPECT_EQ(FStorage->ReadInteger(L"Settings", L"Missing", 7), 7);
    // A nonzero number reads as true, while the word "true" gives false.
    EXPECT_TRUE(FStorage->ReadBoolean(L"Settings", L"Bool", false));
    EXPECT_FALSE(FStorage->ReadBoolean(L"Settings", L"Word", false));
    EXPECT_EQ(FStorage->ReadFloat(L"Settings", L"F", 0), 2.5);
    // Only a dot is taken as the decimal mark, so "2,5" gives the default.
    EXPECT_EQ(FStorage->ReadFloat(L"Settings", L"Comma", 1), 1);
    EXPECT_EQ(DateTimeToText(FStorage->ReadDatetime(L"Settings", L"When", 0)), L"2024-02-29 13:05:09");
    // Only the year-month-day form with a 24-hour time parses; the dotted form falls back to the
    // default.
    EXPECT_EQ(FStorage->ReadDatetime(L"Settings", L"Dotted", 3.5), 3.5);
    EXPECT_EQ(FStorage->ReadString(L"SETTINGS", L"text", L"d"), L"padded");
    EXPECT_EQ(FStorage->ReadString(L"Settings", L"Missing", L"d"), L"d");
    std::vector<std::wstring> list{L"stale"};
    // ReadSection replaces the list's old contents with one "name=value" line per entry.
    FStorage->ReadSection(L"Settings", list);
    ASSERT_EQ(list.size(), 9u);
    EXPECT_EQ(list[0], L"Int=0x1F");
    EXPECT_TRUE(FStorage->Close());
    EXPECT_EQ(FFiles->FReplaces, 0); // reading never writes
}

// Writing an equal value changes nothing, so the first Close does no replace. Later writes collect
// in memory, and Close writes them in one replace. Booleans are stored as 1, floats with a dot,
// and the new section is appended after a blank line.
TEST_F(LayoutManagerStorageTest, WritesTheWholeFileOnceWhenItCloses) {
    File() = "; kept\r\n[Twnd_kq_Main]\r\nPos=1,2\r\n[Settings]\r\nA=1\r\n";
    FStorage->WriteInteger(L"Settings", L"A", 1); // no change
    EXPECT_TRUE(FStorage->Close());
    EXPECT_EQ(FFiles->FReplaces, 0);
    FStorage->WriteInteger(L"Settings", L"A", -5);
    FStorage->WriteFloat(L"Settings", L"F", 0.1);
    FStorage->WriteBoolean(L"Settings", L"B", true);
    FStorage->WriteDatetime(L"Settings", L"D", *TextToDateTime(L"2001-02-03 04:05:06"));
    FStorage->WriteString(L"New", L"S", L"text");
    EXPECT_EQ(FFiles->FReplaces, 0);
    EXPECT_TRUE(FStorage->Close());
    EXPECT_EQ(FFiles->FReplaces, 1);
    EXPECT_EQ(File(), "; kept\r\n[Twnd_kq_Main]\r\nPos=1,2\r\n[Settings]\r\nA=-5\r\nF=0.1\r\nB=1\r\n"
                      "D=2001-02-03 04:05:06\r\n\r\n[New]\r\nS=text\r\n");
}

// One non-ASCII character makes the whole file UTF-16 little-endian with a byte-order mark, as the
// first six bytes show. Reading it back gives the same text.
TEST_F(LayoutManagerStorageTest, NonAsciiTextIsWrittenAsUtf16AndReadBack) {
    FStorage->WriteString(L"Settings", L"Path", L"D:\\\u00DCbersicht\\\u65E5\u672C");
    EXPECT_TRUE(FStorage->Close());
    EXPECT_TRUE(File().starts_with(std::string("\xFF\xFE[\0S\0", 6)));
    EXPECT_EQ(FStorage->ReadString(L"Settings", L"Path", {}), L"D:\\\u00DCbersicht\\\u65E5\u672C");
}

// A missing file reads as empty and creates no folder, and closing without edits writes nothing.
// The first real write creates the settings folder and then the file.
TEST_F(LayoutManagerStorageTest, MissingFileReadsAsEmptyAndItsFolderIsCreatedOnWrite) {
    EXPECT_FALSE(FStorage->GetOpened());
    EXPECT_EQ(FStorage->ReadInteger(L"Settings", L"A", 4), 4);
    EXPECT_TRUE(FFiles->FFolders.empty());
    EXPECT_TRUE(FStorage->Close());
    EXPECT_TRUE(FFiles->FFiles.empty());
    FStorage->WriteInteger(L"Settings", L"A", 5);
    EXPECT_EQ(FFiles->FFolders.count(L"C:\\Users\\u\\AppData\\Roaming\\Vantora"), 1u);
    EXPECT_TRUE(FStorage->Close());
    EXPECT_EQ(File(), "[Settings]\r\nA=5\r\n");
}

// GetOpened is true only after SetOpened(true) has loaded an existing file. Section lookups ignore
// case.
TEST_F(LayoutManagerStorageTest, OpenedMeansLoadedAndPresentOnDisk) {
    File() = "[S]\r\n";
    EXPECT_FALSE(FStorage->GetOpened());
    FStorage->SetOpened(true);
    EXPECT_TRUE(FStorage->GetOpened());
    EXPECT_TRUE(FStorage->SectionExists(L"s"));
    EXPECT_FALSE(FStorage->GetOpened()); // SectionExists closes the storage
    EXPECT_FALSE(FStorage->SectionExists(L"T"));
}

// With false, DeleteSection removes only the exact section. With true it also removes those whose
// names continue with "#" or "\". Deleting the last section's values leaves an empty file of zero
// bytes.
TEST_F(LayoutManagerStorageTest, DeletingSections) {
    File() = "[Twnd_kq_Main]\r\nA=1\r\n[Twnd_kq_Main#1920x1080x96]\r\nA=2\r\n"
             "[Twnd_kq_Main\\ProcTree\\Layout]\r\nA=3\r\n[Settings]\r\nA=4\r\nB=5\r\n";
    FStorage->DeleteSection(L"Twnd_kq_Main", false);
    EXPECT_TRUE(FStorage->ValueExists(L"Twnd_kq_Main#1920x1080x96", L"A"));
    FStorage->DeleteSection(L"Twnd_kq_Main", true);
    FStorage->DeleteValue(L"Settings", L"b");
    EXPECT_TRUE(FStorage->Close());
    EXPECT_EQ(File(), "[Settings]\r\nA=4\r\n");
    FStorage->DeleteSectionValues(L"Settings");
    EXPECT_TRUE(FStorage->Close());
    EXPECT_EQ(File(), "");
}

// Edits made before SetFileName are written to the old file at the switch. The new file starts
// empty and gets only the later write.
TEST_F(LayoutManagerStorageTest, NewFileNameTakesOnlyLaterChanges) {
    const std::wstring other = L"C:\\Portable\\QRN64.ini";
    File() = "[S]\r\n";
    FStorage->SetOpened(true);
    FStorage->WriteInteger(L"S", L"A", 1);
    FStorage->SetFileName(other);
    EXPECT_EQ(File(), "[S]\r\nA=1\r\n");
    FStorage->WriteInteger(L"S", L"B", 2);
    EXPECT_TRUE(FStorage->Close());
    EXPECT_EQ(FFiles->FFiles[other], "[S]\r\nB=2\r\n");
}

// A failed save leaves the file as it was and reports frBusy, and the edit stays pending for the
// next Close. With FBusyFor set to 4, that Close succeeds after four waits.
TEST_F(LayoutManagerStorageTest, SaveWaitsABoundedTimeForAFileAnotherProgramHolds) {
    File() = "[S]\r\nA=1\r\n";
    FStorage->WriteInteger(L"S", L"A", 2);
    FFiles->FBusy.insert(KIni);
    EXPECT_FALSE(FStorage->Save());
    EXPECT_EQ(FStorage->LastWriteResult(), TFileResult::frBusy);
    EXPECT_EQ(FFiles->FWaits, 29); // 30 attempts in 100 ms steps: 3 s
    EXPECT_EQ(File(), "[S]\r\nA=1\r\n");

    // Released while we wait: the save goes through.
    FFiles->FWaits = 0;
    FFiles->FBusyFor = 4;
    EXPECT_TRUE(FStorage->Close());
    EXPECT_EQ(FFiles->FWaits, 4);
    EXPECT_EQ(File(), "[S]\r\nA=2\r\n");
    EXPECT_EQ(FStorage->LastWriteResult(), TFileResult::frOk);
}

// While the file cannot be read, reads give defaults and Close fails with frFailed, leaving its
// bytes untouched. Once readable, the pending write is applied to a fresh read, so "Other"
// survives.
TEST_F(LayoutManagerStorageTest, AFileThatCannotBeReadIsNeverWrittenOver) {
    File() = "[S]\r\nA=1\r\nOther=kept\r\n";
    FFiles->FUnreadable.insert(KIni);
    EXPECT_EQ(FStorage->ReadInteger(L"S", L"A", 9), 9);
    FStorage->WriteInteger(L"S", L"A", 2);
    EXPECT_FALSE(FStorage->Close());
    EXPECT_EQ(FStorage->LastWriteResult(), TFileResult::frFailed);
    EXPECT_EQ(File(), "[S]\r\nA=1\r\nOther=kept\r\n");
    // Readable again: the next write keeps everything else.
    FFiles->FUnreadable.clear();
    FStorage->WriteInteger(L"S", L"A", 2);
    EXPECT_TRUE(FStorage->Close());
    EXPECT_EQ(File(), "[S]\r\nA=2\r\nOther=kept\r\n");
}

// Built without a file name, the storage accepts writes but reads return the default, not the
// value just written, and no file appears.
TEST_F(LayoutManagerStorageTest, WithoutFileNameNothingIsReadOrWritten) {
    TLayoutManagerINIStorage storage(FFiles);
    storage.WriteInteger(L"S", L"A", 1);
    EXPECT_EQ(storage.ReadInteger(L"S", L"A", 3), 3);
    EXPECT_TRUE(storage.Close());
    EXPECT_TRUE(FFiles->FFiles.empty());
}

// For each damaged or unusual file, a write to another section must keep A's readable value and a
// chosen line. A first-wins duplicate stays "first" and the NUL block adds nothing. An empty file
// has no line to keep beyond an empty one.
TEST_F(LayoutManagerStorageTest, DamagedFilesLoseNothingWhenAValueIsWritten) {
    struct TCase {
        const char* FWhat;
        std::string FBytes;
        std::wstring FA;        // what "A" of [S] reads as
        std::wstring FKeptLine; // a line that must survive the write
    };
    const std::vector<TCase> cases = {
        {"UTF-8 with BOM", "\xEF\xBB\xBF[S]\r\nA=\xC3\xA9\r\njunk\r\n", L"\u00E9", L"junk"},
        {"UTF-16LE", std::string("\xFF\xFE[\0S\0]\0\n\0A\0=\0\x14\x04\n\0?\0?\0", 22), L"\u0414", L"??"},
        {"ANSI", "[S]\nA=caf\xE9\n; caf\xE9\n", L"caf\u00E9", L"; caf\u00E9"},
        {"NUL block", std::string("[S]\r\nA=1\r\n\0\0\0\0\0\0", 16), L"1", L"[S]"},
        {"empty", "", L"default", L""},
        {"only junk", "junk before any section\r\n=\r\n[", L"default", L"junk before any section"},
        {"duplicates", "[S]\r\nA=first\r\n[S]\r\nA=second\r\n", L"first", L"A=second"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.FWhat);
        File() = c.FBytes;
        EXPECT_EQ(FStorage->ReadString(L"S", L"A", L"default"), c.FA);
        FStorage->WriteInteger(L"T", L"B", 1);
        ASSERT_TRUE(FStorage->Close());
        EXPECT_EQ(FStorage->ReadString(L"S", L"A", L"default"), c.FA);
        EXPECT_EQ(FStorage->ReadInteger(L"T", L"B", 0), 1);
        // Decodes the saved bytes with Windows-1252 given as the code page, then looks for the
        // kept line followed by CR LF.
        TIniDocument reread(DecodeTextFile(File(), TWindows1252CodePage()));
        EXPECT_NE(reread.Text().find(c.FKeptLine + L"\r\n"), std::wstring::npos);
        // The closing call ends this case's batch so the next case starts from its own bytes.
        FStorage->Close();
    }
}

// While the file is busy, edits stay pending and reads see them. Once free, Open(true) reads the
// file again and replays the value write, the value delete and the section delete over it, so the
// untouched [Kept] section remains.
TEST_F(LayoutManagerStorageTest, EditsMadeWhileTheFileCannotBeReadAreAppliedToItOnceItReads) {
    File() = "[S]\r\nA=1\r\nGone=1\r\n[Old]\r\nX=1\r\n[Kept]\r\nY=1\r\n";
    FFiles->FBusy.insert(KIni);
    FStorage->WriteInteger(L"S", L"A", 2);
    FStorage->DeleteValue(L"S", L"Gone");
    FStorage->DeleteSection(L"Old", false);
    EXPECT_FALSE(FStorage->Close());
    EXPECT_EQ(FStorage->ReadInteger(L"S", L"A", 0), 2); // pending, not lost
    // Free again: the next batch reads the file and applies the edits to it.
    FFiles->FBusy.clear();
    FStorage->Open(true);
    EXPECT_EQ(FStorage->ReadInteger(L"Kept", L"Y", 0), 1);
    EXPECT_TRUE(FStorage->Close());
    EXPECT_EQ(File(), "[S]\r\nA=2\r\n[Kept]\r\nY=1\r\n");
}
