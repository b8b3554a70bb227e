/*
 * Reads and writes whole settings files with bounded retries, and provides a file-system
 * implementation on the standard library. SaveSettingsFile and LoadSettingsFile try up to attempts
 * times and wait step between tries for as long as the interface reports frBusy.
 * TStdSettingsFileSystem writes through a temporary file with a unique name that is renamed over
 * the target. It keeps the error code of its last failure in FLastError, which is what
 * LastErrorMessage reports.
 */
#include "core/settings/SettingsFileSystem.h"
#include "core/text/Utf8.h"
#include <atomic>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <thread>

namespace vantora {

namespace fs = std::filesystem;

TFileResult SaveSettingsFile(ISettingsFileSystem& files, const std::wstring& path, std::string_view bytes,
                             int attempts, std::chrono::milliseconds step) {
    TFileResult result = TFileResult::frBusy;
    for (int i = 0; i < attempts; ++i) {
        if (i > 0) files.Wait(step);
        // A file another program holds exclusively is not touched; a file that does not exist is no reason
        // to wait.
        if (files.ProbeFile(path) == TFileResult::frBusy) continue;
        result = files.WriteWhole(path, bytes);
        if (result != TFileResult::frBusy) return result;
    }
    return TFileResult::frBusy;
}

// The loop stops on the first result that is not busy. With attempts of 0 or less nothing is read,
// the result is frBusy and bytes is untouched.
TFileResult LoadSettingsFile(ISettingsFileSystem& files, const std::wstring& path, std::string& bytes,
                             int attempts, std::chrono::milliseconds step) {
    TFileResult result = TFileResult::frBusy;
    for (int i = 0; i < attempts && result == TFileResult::frBusy; ++i) {
        if (i > 0) files.Wait(step);
        result = files.ReadWhole(path, bytes);
    }
    return result;
}

// A zero error code, for example from a stream that failed without setting errno, is replaced by
// EIO, so the message is never empty after a failure.
TFileResult TStdSettingsFileSystem::Fail(std::error_code error, TFileResult result) {
    FLastError = error ? error : std::error_code(EIO, std::generic_category());
    return result;
}

std::wstring TStdSettingsFileSystem::LastErrorMessage() {
    return FLastError ? WideFromUtf8(FLastError.message()) : std::wstring();
}

// Filesystem errors go into ec and count as absent. A directory is not a regular file, so it also
// gives false.
bool TStdSettingsFileSystem::FileExists(const std::wstring& path) {
    std::error_code ec;
    return fs::is_regular_file(fs::path(path), ec);
}

// errno is cleared first so that a value left by an earlier call is not reported. This
// implementation returns frOk, frNotFound or frFailed, never frBusy.
TFileResult TStdSettingsFileSystem::ProbeFile(const std::wstring& path) {
    if (!FileExists(path)) return TFileResult::frNotFound;
    errno = 0;
    std::ifstream in(fs::path(path), std::ios::binary);
    return in ? TFileResult::frOk
              : Fail(std::error_code(errno, std::generic_category()), TFileResult::frFailed);
}

// The data goes into a local buffer, so bytes changes only on success. The iterator stops at end
// of file, so only bad() marks a read error.
TFileResult TStdSettingsFileSystem::ReadWhole(const std::wstring& path, std::string& bytes) {
    if (!FileExists(path)) return TFileResult::frNotFound;
    errno = 0;
    std::ifstream in(fs::path(path), std::ios::binary);
    if (!in) return Fail(std::error_code(errno, std::generic_category()), TFileResult::frFailed);
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return Fail(std::error_code(errno, std::generic_category()), TFileResult::frFailed);
    bytes = std::move(data);
    return TFileResult::frOk;
}

// A bare file name has an empty parent and needs no folder.
bool TStdSettingsFileSystem::CreateParentFolders(const std::wstring& path) {
    const fs::path folder = fs::path(path).parent_path();
    std::error_code ec;
    if (folder.empty() || fs::is_directory(folder, ec)) return true;
    fs::create_directories(folder, ec);
    return !ec;
}

// The counter is an atomic shared by all objects, so concurrent writers get different names. Names
// that already exist are skipped: "a.ini" first tries "a.ini.1.tmp". On a failed write or rename
// the temporary file is removed, and the error of the failing step is kept.
TFileResult TStdSettingsFileSystem::WriteWhole(const std::wstring& path, std::string_view bytes) {
    // One name per attempt, so a temporary left by a crashed run is never written into.
    static std::atomic<unsigned> counter{0};
    std::wstring temp;
    std::error_code ec;
    do {
        temp = path + L"." + std::to_wstring(++counter) + L".tmp";
    } while (fs::exists(fs::path(temp), ec));
    errno = 0;
    if (!WriteTemporary(temp, bytes)) {
        const std::error_code error(errno, std::generic_category());
        fs::remove(fs::path(temp), ec);
        return Fail(error, TFileResult::frFailed);
    }
    fs::rename(fs::path(temp), fs::path(path), ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(fs::path(temp), ignored);
        return Fail(ec, TFileResult::frFailed);
    }
    return TFileResult::frOk;
}

// Checking the stream state after flush covers failures of both the write and the flush.
bool TStdSettingsFileSystem::WriteTemporary(const std::wstring& tempPath, std::string_view bytes) {
    std::ofstream out(fs::path(tempPath), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    return static_cast<bool>(out);
}

void TStdSettingsFileSystem::Wait(std::chrono::milliseconds time) {
    std::this_thread::sleep_for(time);
}

} // namespace vantora
