#pragma once
// Settings files in memory, with the failures a real disk can show: a file another program holds, a file that
// cannot be read, a replacement that fails. Waits are counted, not slept.
#include "core/settings/LayoutManagerStorage.h"
#include "core/settings/SettingsFileSystem.h"
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace vantora::test {

class TMemoryFileSystem : public ISettingsFileSystem {
public:
    std::map<std::wstring, std::string> FFiles;
    std::set<std::wstring> FFolders;
    // Files held exclusively by "another program": probing and replacing them answer frBusy, for the next
    // FBusyFor probes (forever when negative).
    std::set<std::wstring> FBusy;
    int FBusyFor = -1;
    std::set<std::wstring> FUnreadable;
    bool FFailReplace = false;
    int FReplaces = 0;
    int FWaits = 0;

    bool FileExists(const std::wstring& path) override { return FFiles.count(path) != 0; }
    TFileResult ProbeFile(const std::wstring& path) override {
        if (!FileExists(path)) return TFileResult::frNotFound;
        if (IsBusy(path)) {
            if (FBusyFor > 0 && --FBusyFor == 0) FBusy.erase(path);
            return Fail(TFileResult::frBusy);
        }
        return TFileResult::frOk;
    }
    TFileResult ReadWhole(const std::wstring& path, std::string& bytes) override {
        if (!FileExists(path)) return TFileResult::frNotFound;
        if (FUnreadable.count(path)) return Fail(TFileResult::frFailed);
        if (IsBusy(path)) return Fail(TFileResult::frBusy);
        bytes = FFiles[path];
        return TFileResult::frOk;
    }
    bool CreateParentFolders(const std::wstring& path) override {
        FFolders.insert(path.substr(0, path.find_last_of(L"/\\")));
        return true;
    }
    TFileResult WriteWhole(const std::wstring& path, std::string_view bytes) override {
        if (IsBusy(path)) return Fail(TFileResult::frBusy);
        if (FFailReplace) return Fail(TFileResult::frFailed);
        ++FReplaces;
        FFiles[path] = bytes;
        return TFileResult::frOk;
    }
    void Wait(std::chrono::milliseconds) override { ++FWaits; }
    std::wstring LastErrorMessage() override { return FLastError; }

    // The system's words for the two kinds of failure.
    static constexpr const wchar_t* KBusyText = L"The file is in use by another program.";
    static constexpr const wchar_t* KFailedText = L"There is not enough space on the disk.";

private:
    bool IsBusy(const std::wstring& path) const { return FBusy.count(path) != 0; }
    TFileResult Fail(TFileResult result) {
        FLastError = result == TFileResult::frBusy ? KBusyText : KFailedText;
        return result;
    }
    std::wstring FLastError;
};

// A storage on one settings file in memory.
struct MemorySettingsTest : testing::Test {
    const std::wstring KIni = L"C:\\Users\\u\\AppData\\Roaming\\Vantora\\QRN64.ini";
    std::shared_ptr<TMemoryFileSystem> FFiles = std::make_shared<TMemoryFileSystem>();
    std::shared_ptr<TLayoutManagerINIStorage> FStorage = std::make_shared<TLayoutManagerINIStorage>(FFiles);

    MemorySettingsTest() { FStorage->SetFileName(KIni); }
    std::string& File() { return FFiles->FFiles[KIni]; }
};

} // namespace vantora::test
