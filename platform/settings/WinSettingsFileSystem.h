#pragma once
// The settings store's file access on Windows: whole-file reads, and writes that replace the file in one step
// (a temporary file beside it, flushed, then moved over it with write-through), so a crash or a full disk
// never leaves half a file.
#include "core/settings/SettingsFileSystem.h"
#include <windows.h>

namespace vantora {

class TWinSettingsFileSystem : public ISettingsFileSystem {
public:
    bool FileExists(const std::wstring& path) override;
    TFileResult ProbeFile(const std::wstring& path) override;
    TFileResult ReadWhole(const std::wstring& path, std::string& bytes) override;
    bool CreateParentFolders(const std::wstring& path) override;
    // frBusy when another program holds the file so that it cannot be replaced; the system's error stays
    // the last error after every failure.
    TFileResult WriteWhole(const std::wstring& path, std::string_view bytes) override;
    void Wait(std::chrono::milliseconds time) override;
    // The system's message for the error of the last failed call, as the system words it.
    std::wstring LastErrorMessage() override;

private:
    // Keeps error for LastErrorMessage (and as the thread's last error) and returns result.
    TFileResult Fail(DWORD error, TFileResult result);
    TFileResult Fail(DWORD error);

    DWORD FLastError = ERROR_SUCCESS;
};

} // namespace vantora
