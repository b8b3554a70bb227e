/*
 * Runs the INI storage against the real file system, in a fresh temporary folder for each test.
 * One test swaps in a file system whose temporary write stops halfway and reports failure, then
 * checks that the old file survives with nothing left beside it. The other checks that writing
 * creates missing folders and leaves one file there with the latest content.
 */
#include "core/settings/LayoutManagerStorage.h"
#include "core/settings/SettingsFileSystem.h"
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>

using namespace vantora;
namespace fs = std::filesystem;

namespace {

// Writes half of the file, then fails as a full disk would.
class THalfWritingFileSystem : public TStdSettingsFileSystem {
protected:
    // Writes half the bytes so that a partial temporary file really exists, then reports failure.
    bool WriteTemporary(const std::wstring& tempPath, std::string_view bytes) override {
        TStdSettingsFileSystem::WriteTemporary(tempPath, bytes.substr(0, bytes.size() / 2));
        return false;
    }
};

struct SettingsFileSystemTest : testing::Test {
    fs::path FDir;
    void SetUp() override {
        // A random suffix keeps concurrent runs from sharing a folder.
        FDir = fs::temp_directory_path() / ("vantora-settings-" + std::to_string(std::random_device()()));
        fs::create_directories(FDir);
    }
    void TearDown() override { fs::remove_all(FDir); }

    static std::string Content(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    std::size_t FilesInDir() const {
        return static_cast<std::size_t>(
            std::distance(fs::directory_iterator(FDir), fs::directory_iterator()));
    }
};

} // namespace

TEST_F(SettingsFileSystemTest, AFailedWriteLeavesTheOldFileAndNoTemporary) {
    const fs::path ini = FDir / "QRN64.ini";
    std::ofstream(ini, std::ios::binary) << "[Settings]\r\nA=1\r\n";
    TLayoutManagerINIStorage storage(std::make_shared<THalfWritingFileSystem>());
    storage.SetFileName(ini.wstring());
    storage.WriteString(L"Settings", L"A", std::wstring(4096, L'x'));
    EXPECT_FALSE(storage.Close());
    EXPECT_EQ(storage.LastWriteResult(), TFileResult::frFailed);
    EXPECT_EQ(Content(ini), "[Settings]\r\nA=1\r\n");
    // Only the original file remains, so the half-written temporary was removed.
    EXPECT_EQ(FilesInDir(), 1u);
}

TEST_F(SettingsFileSystemTest, ReplacesTheFileAndCreatesMissingFolders) {
    const fs::path ini = FDir / "a" / "b" / "QRN64.ini";
    TLayoutManagerINIStorage storage;
    storage.SetFileName(ini.wstring());
    storage.WriteInteger(L"Settings", L"A", 1);
    EXPECT_TRUE(storage.Close());
    // After Close the storage still accepts writes, and Save writes them.
    storage.WriteInteger(L"Settings", L"A", 2);
    EXPECT_TRUE(storage.Save());
    EXPECT_EQ(Content(ini), "[Settings]\r\nA=2\r\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(ini.parent_path()), fs::directory_iterator()), 1);
    // Reading after the save returns the new value.
    EXPECT_EQ(storage.ReadInteger(L"Settings", L"A", 0), 2);
}
