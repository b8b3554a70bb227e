#include "platform/settings/WinSettingsFileSystem.h"
#include "platform/base/ErrorText.h"
#include "platform/base/UniqueHandle.h"
#include <atomic>

namespace vantora {

namespace {

// A file held by another program: opened without the sharing we ask for, or (when we replace it) without
// delete sharing, which the system reports as access denied.
TFileResult ResultOf(DWORD error) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return TFileResult::frNotFound;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return TFileResult::frBusy;
    default:
        return TFileResult::frFailed;
    }
}

TKernelHandle OpenForReading(const std::wstring& path) {
    return TKernelHandle(::CreateFileW(path.c_str(), GENERIC_READ,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
}

bool IsFolder(const std::wstring& path) {
    const DWORD attr = ::GetFileAttributesW(path.c_str());
    return attr != INVALID_FILE_ATTRIBUTES && (attr & FILE_ATTRIBUTE_DIRECTORY);
}

bool WriteAll(HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 20));
        DWORD written = 0;
        if (!::WriteFile(file, bytes.data(), chunk, &written, nullptr) || written == 0) return false;
        bytes.remove_prefix(written);
    }
    return true;
}

} // namespace

bool TWinSettingsFileSystem::FileExists(const std::wstring& path) {
    const DWORD attr = ::GetFileAttributesW(path.c_str());
    return attr != INVALID_FILE_ATTRIBUTES && !(attr & FILE_ATTRIBUTE_DIRECTORY);
}

TFileResult TWinSettingsFileSystem::Fail(DWORD error, TFileResult result) {
    FLastError = error;
    ::SetLastError(error);
    return result;
}

TFileResult TWinSettingsFileSystem::Fail(DWORD error) {
    return Fail(error, ResultOf(error));
}

std::wstring TWinSettingsFileSystem::LastErrorMessage() {
    return FLastError == ERROR_SUCCESS ? std::wstring() : ErrorText(FLastError);
}

TFileResult TWinSettingsFileSystem::ProbeFile(const std::wstring& path) {
    return OpenForReading(path) ? TFileResult::frOk : Fail(::GetLastError());
}

TFileResult TWinSettingsFileSystem::ReadWhole(const std::wstring& path, std::string& bytes) {
    TKernelHandle file = OpenForReading(path);
    if (!file) return Fail(::GetLastError());
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(file.Get(), &size)) return Fail(::GetLastError(), TFileResult::frFailed);
    // A settings file is small; anything beyond 1 GiB is not one and is not loaded whole.
    if (size.QuadPart > (1LL << 30)) return Fail(ERROR_FILE_TOO_LARGE, TFileResult::frFailed);
    std::string data(static_cast<std::size_t>(size.QuadPart), '\0');
    std::size_t done = 0;
    while (done < data.size()) {
        DWORD read = 0;
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(data.size() - done, 1u << 20));
        if (!::ReadFile(file.Get(), data.data() + done, chunk, &read, nullptr)) return Fail(::GetLastError());
        if (read == 0) break; // shorter than it was a moment ago
        done += read;
    }
    data.resize(done);
    bytes = std::move(data);
    return TFileResult::frOk;
}

bool TWinSettingsFileSystem::CreateParentFolders(const std::wstring& path) {
    const std::size_t last = path.find_last_of(L"\\/");
    if (last == std::wstring::npos) return true;
    const std::wstring folder = path.substr(0, last);
    if (folder.empty() || IsFolder(folder)) return true;
    // Every prefix ending before a separator, from the root down; the root, a drive or a share cannot be
    // created and need not be.
    for (std::size_t pos = folder.find_first_of(L"\\/", 1);; pos = folder.find_first_of(L"\\/", pos + 1)) {
        const std::wstring prefix = folder.substr(0, pos);
        if (!IsFolder(prefix)) ::CreateDirectoryW(prefix.c_str(), nullptr);
        if (pos == std::wstring::npos) break;
    }
    return IsFolder(folder);
}

TFileResult TWinSettingsFileSystem::WriteWhole(const std::wstring& path, std::string_view bytes) {
    static std::atomic<unsigned> counter{0};
    const std::wstring temp =
        path + L"." + std::to_wstring(::GetCurrentProcessId()) + L"." + std::to_wstring(++counter) + L".tmp";
    DWORD error = ERROR_SUCCESS;
    {
        TKernelHandle file(::CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                         FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file) {
            const DWORD openError = ::GetLastError();
            return Fail(openError, ResultOf(openError) == TFileResult::frBusy ? TFileResult::frBusy
                                                                              : TFileResult::frFailed);
        }
        if (!WriteAll(file.Get(), bytes) || !::FlushFileBuffers(file.Get())) {
            error = ::GetLastError();
            if (error == ERROR_SUCCESS) error = ERROR_WRITE_FAULT; // a write that took nothing
        }
    }
    if (error == ERROR_SUCCESS &&
        !::MoveFileExW(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        error = ::GetLastError();
    if (error == ERROR_SUCCESS) return TFileResult::frOk;
    ::DeleteFileW(temp.c_str());
    TFileResult result = ResultOf(error);
    // Replacing a file that another program keeps open without delete sharing fails with access denied;
    // so does replacing a read-only file, which no wait will help.
    if (error == ERROR_ACCESS_DENIED) {
        const DWORD attr = ::GetFileAttributesW(path.c_str());
        result = attr != INVALID_FILE_ATTRIBUTES && !(attr & FILE_ATTRIBUTE_READONLY) ? TFileResult::frBusy
                                                                                      : TFileResult::frFailed;
    }
    return Fail(error, result == TFileResult::frNotFound ? TFileResult::frFailed : result);
}

void TWinSettingsFileSystem::Wait(std::chrono::milliseconds time) {
    ::Sleep(static_cast<DWORD>(time.count()));
}

} // namespace vantora
