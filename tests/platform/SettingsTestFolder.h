/*
 * Gives each test its own folder in the temporary folder, named by process id and tick count, and
 * removes it with everything in it on destruction; File builds paths inside it and Count tells how
 * many entries sit directly in it.
 */
#pragma once
// A fresh folder under the temporary folder for one test, removed with everything in it afterwards.
#include <windows.h>
#include <filesystem>
#include <string>

namespace vantora::test {

class TSettingsTestFolder {
public:
    TSettingsTestFolder() {
        wchar_t temp[MAX_PATH + 1] = {};
        ::GetTempPathW(MAX_PATH + 1, temp);
        FPath = std::wstring(temp) + L"vantora-settings-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
                std::to_wstring(::GetTickCount64());
        ::CreateDirectoryW(FPath.c_str(), nullptr);
    }
    ~TSettingsTestFolder() {
        std::error_code ec;
        // The error_code overload keeps the destructor from throwing when removal fails.
        std::filesystem::remove_all(FPath, ec);
    }
    TSettingsTestFolder(const TSettingsTestFolder&) = delete;
    TSettingsTestFolder& operator=(const TSettingsTestFolder&) = delete;

    std::wstring File(const std::wstring& name) const { return FPath + L"\\" + name; }
    std::size_t Count() const {
        return static_cast<std::size_t>(
            std::distance(std::filesystem::directory_iterator(FPath), std::filesystem::directory_iterator()));
    }

private:
    std::wstring FPath;
};

} // namespace vantora::test
