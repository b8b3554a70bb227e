/*
 * Tests the INI settings storage built on TWinSettingsFileSystem. It covers Save and Close while
 * another handle holds the file, the creation of missing folders, the replacing of the file, and
 * whether the system's private profile functions and the storage can read each other's files.
 * Subclasses override Wait, either to count the retries without sleeping or to release a holder at
 * a chosen retry. Hold opens the file with a given share mode, acting as another program. Written
 * values reach the file only on Save or Close, so each test checks the file's bytes around those
 * calls.
 */
#include "tests/platform/FileBytes.h"
#include "platform/settings/SettingsStorage.h"
#include "platform/base/ErrorText.h"
#include "platform/text/SystemAnsiCodePage.h"
#include "platform/base/UniqueHandle.h"
#include "platform/settings/WinSettingsFileSystem.h"
#include "tests/platform/SettingsTestFolder.h"
#include <fstream>
#include <gtest/gtest.h>

using namespace vantora;
using vantora::test::ReadAll;
using vantora::test::WriteAll;

namespace {

// Counts the waits between attempts instead of sleeping through them.
class TCountingFileSystem : public TWinSettingsFileSystem {
public:
    int FWaits = 0;
    // Counts each pause between attempts instead of sleeping, so a test that uses up every retry
    // finishes at once.
    void Wait(std::chrono::milliseconds) override { ++FWaits; }
};

// Share mode 0 denies every other open. FILE_SHARE_READ lets readers in but refuses writers and
// deletion.
TKernelHandle Hold(const std::wstring& path, DWORD share) {
    return TKernelHandle(::CreateFileW(path.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING,
                                       FILE_ATTRIBUTE_NORMAL, nullptr));
}

// Reads through the system profile API. "<absent>" comes back when the section or key is missing,
// and anything longer than 511 characters is cut.
std::wstring ProfileString(const std::wstring& ini, const wchar_t* section, const wchar_t* name) {
    wchar_t buf[512] = {};
    ::GetPrivateProfileStringW(section, name, L"<absent>", buf, 512, ini.c_str());
    return buf;
}

} // namespace

TEST(WinSettingsFileSystem, SaveGivesUpCleanlyWhileAnotherProgramHoldsTheFile) {
    test::TSettingsTestFolder folder;
    const std::wstring ini = folder.File(L"QRN64.ini");
    WriteAll(ini, "[Settings]\r\nA=1\r\n");
    const auto files = std::make_shared<TCountingFileSystem>();
    TLayoutManagerINIStorage storage(files, std::make_shared<TSystemAnsiCodePage>());
    storage.SetFileName(ini);
    // The file is read while it is still free, so the storage already has its content before the
    // holds below.
    ASSERT_EQ(storage.ReadInteger(L"Settings", L"A", 0), 1);
    storage.WriteInteger(L"Settings", L"A", 2);

    // Held exclusively, and held by a reader that does not share deletion (the file cannot be replaced).
    for (DWORD share : {DWORD{0}, DWORD{FILE_SHARE_READ}}) {
        SCOPED_TRACE(share);
        TKernelHandle holder = Hold(ini, share);
        ASSERT_TRUE(holder);
        files->FWaits = 0;
        EXPECT_FALSE(storage.Save());
        EXPECT_EQ(storage.LastWriteResult(), TFileResult::frBusy);
        // 29 waits between attempts means 30 attempts, all refused, before Save reports frBusy.
        EXPECT_EQ(files->FWaits, 29);
        holder.Reset();
        // With the holder gone, the file still has its old content: a failed Save left it
        // untouched.
        EXPECT_EQ(ReadAll(ini), "[Settings]\r\nA=1\r\n");
        EXPECT_EQ(folder.Count(), 1u); // no temporary left behind
    }
    // The pending change outlives both failed saves and is written once the file is free.
    EXPECT_TRUE(storage.Close());
    EXPECT_EQ(ReadAll(ini), "[Settings]\r\nA=2\r\n");
}

TEST(WinSettingsFileSystem, SaveWaitsForAHolderThatLetsGo) {
    test::TSettingsTestFolder folder;
    const std::wstring ini = folder.File(L"QRN64.ini");
    WriteAll(ini, "[Settings]\r\nA=1\r\n");
    // The holder lets go during the save's third wait, whenever that comes on a busy machine.
    TKernelHandle holder;
    // Everything runs on one thread, so the holder is released from inside the save's own retry
    // loop.
    struct TReleasingFileSystem : TWinSettingsFileSystem {
        TKernelHandle* Holder = nullptr;
        int Waits = 0;
        // Sleeps as the base class does, then drops the holder on the third wait, so the attempt
        // after it finds the file free.
        void Wait(std::chrono::milliseconds time) override {
            TWinSettingsFileSystem::Wait(time);
            if (++Waits == 3) Holder->Reset();
        }
    };
    const auto files = std::make_shared<TReleasingFileSystem>();
    files->Holder = &holder;
    TLayoutManagerINIStorage storage(files, std::make_shared<TSystemAnsiCodePage>());
    storage.SetFileName(ini);
    storage.WriteInteger(L"Settings", L"A", 2);
    // The hold starts after the value is written to the storage, so only Save meets it.
    holder = Hold(ini, 0);
    ASSERT_TRUE(holder);
    EXPECT_TRUE(storage.Save());
    EXPECT_EQ(files->Waits, 3);
    EXPECT_EQ(ReadAll(ini), "[Settings]\r\nA=2\r\n");
}

TEST(WinSettingsFileSystem, AFileHeldWhileLoadingIsNotWrittenOverAndTakesTheChangesOnceFree) {
    test::TSettingsTestFolder folder;
    const std::wstring ini = folder.File(L"QRN64.ini");
    WriteAll(ini, "[Settings]\r\nA=1\r\n[Twnd_kq_Main]\r\nPos=1,2\r\n");
    const auto files = std::make_shared<TCountingFileSystem>();
    TLayoutManagerINIStorage storage(files, std::make_shared<TSystemAnsiCodePage>());
    storage.SetFileName(ini);
    {
        TKernelHandle holder = Hold(ini, 0);
        ASSERT_TRUE(holder);
        // The held file cannot be read, so the default 7 comes back instead of the stored 1.
        EXPECT_EQ(storage.ReadInteger(L"Settings", L"A", 7), 7);
        storage.WriteInteger(L"Settings", L"A", 2);
        // Close refuses to write a file it could not load and reports the sharing violation
        // through SaveError. The window section it never read therefore stays in the file.
        EXPECT_FALSE(storage.Close());
        EXPECT_EQ(files->FWaits, 29); // waited for the file to read, then gave up
        ASSERT_TRUE(storage.SaveError().has_value());
        EXPECT_EQ(storage.SaveError()->Message, ErrorText(ERROR_SHARING_VIOLATION));
    }
    EXPECT_EQ(ReadAll(ini), "[Settings]\r\nA=1\r\n[Twnd_kq_Main]\r\nPos=1,2\r\n");
    // Free again: the change reaches the file, and nothing else of it is lost.
    EXPECT_TRUE(storage.Close());
    // The saved file keeps the window section it could not read earlier, next to the new value.
    EXPECT_EQ(ReadAll(ini), "[Settings]\r\nA=2\r\n[Twnd_kq_Main]\r\nPos=1,2\r\n");
}

TEST(WinSettingsFileSystem, CreatesTheFolderAndReplacesInOneStep) {
    test::TSettingsTestFolder folder;
    // The nested folders do not exist yet, and the first Close must create them.
    const std::wstring ini = folder.File(L"Company\\Product\\QRN64.ini");
    const auto storage = CreateSettingsStorage(ini);
    storage->WriteInteger(L"Settings", L"A", 1);
    EXPECT_TRUE(storage->Close());
    storage->WriteInteger(L"Settings", L"A", 2);
    EXPECT_TRUE(storage->Close());
    EXPECT_EQ(ReadAll(ini), "[Settings]\r\nA=2\r\n");
    // One entry at the top and one in the nested folder show that the two saves left no temporary
    // or extra file behind.
    EXPECT_EQ(folder.Count(), 1u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.File(L"Company\\Product")),
                            std::filesystem::directory_iterator()),
              1);
}

TEST(SettingsProfileInterop, TheProfileFunctionsReadWhatTheStorageWrites) {
    test::TSettingsTestFolder folder;
    const std::wstring ini = folder.File(L"QRN64.ini");
    const std::wstring path = L"C:\\Users\\J\u00FCrgen\\\u65E5\u672C\\report.csv";
    {
        const auto storage = CreateSettingsStorage(ini);
        storage->WriteString(L"Settings", L"Plain", L"text");
        storage->WriteString(L"Settings", L"Padded", L" padded ");
        storage->WriteString(L"Settings", L"ExportPath", path);
        storage->WriteFloat(L"Settings", L"Ratio", 0.75);
        storage->WriteInteger(L"Twnd_kq_Main#1024x768x96", L"Width", 800);
        ASSERT_TRUE(storage->Close());
    }
    // The storage starts the file with a UTF-16 little-endian byte order mark.
    EXPECT_EQ(ReadAll(ini).substr(0, 2), "\xFF\xFE");
    // Lower-case section and key names still find the values, because the profile functions match
    // names regardless of case.
    EXPECT_EQ(ProfileString(ini, L"settings", L"plain"), L"text");
    // Blanks at both ends of the value must survive into what the profile functions return.
    EXPECT_EQ(ProfileString(ini, L"Settings", L"Padded"), L" padded ");
    EXPECT_EQ(ProfileString(ini, L"Settings", L"ExportPath"), path);
    // The fraction is written with a dot as its separator.
    EXPECT_EQ(ProfileString(ini, L"Settings", L"Ratio"), L"0.75");
    EXPECT_EQ(::GetPrivateProfileIntW(L"Twnd_kq_Main#1024x768x96", L"Width", 0, ini.c_str()), 800u);
}

TEST(SettingsProfileInterop, TheStorageReadsWhatTheProfileFunctionsWrite) {
    test::TSettingsTestFolder folder;
    const std::wstring ini = folder.File(L"QRN64.ini");
    // The profile functions create the file here and write it in their own format.
    ASSERT_TRUE(::WritePrivateProfileStringW(L"Settings", L"RefreshInterval", L"2000", ini.c_str()));
    ASSERT_TRUE(::WritePrivateProfileStringW(L"Settings", L"Name", L"Caf\u00E9", ini.c_str()));
    ASSERT_TRUE(::WritePrivateProfileStringW(L"Twnd_kq_Main", L"Pos", L"10,20", ini.c_str()));
    const std::wstring name = ProfileString(ini, L"Settings", L"Name");
    EXPECT_EQ(name, L"Caf\u00E9");

    const auto storage = CreateSettingsStorage(ini);
    // Section and key names given in another case still find their values.
    EXPECT_EQ(storage->ReadInteger(L"Settings", L"refreshinterval", 1000), 2000);
    EXPECT_EQ(storage->ReadString(L"Settings", L"Name", {}), name);
    EXPECT_EQ(storage->ReadString(L"TWND_KQ_MAIN", L"Pos", {}), L"10,20");

    // And back again: after our write the profile functions still read every value.
    storage->WriteString(L"Settings", L"Path", L"D:\\\u0414\u0430\u043D\u043D\u044B\u0435");
    ASSERT_TRUE(storage->Close());
    EXPECT_EQ(ProfileString(ini, L"Settings", L"Name"), name);
    EXPECT_EQ(ProfileString(ini, L"Settings", L"Path"), L"D:\\\u0414\u0430\u043D\u043D\u044B\u0435");
    EXPECT_EQ(ProfileString(ini, L"Twnd_kq_Main", L"Pos"), L"10,20");
}
