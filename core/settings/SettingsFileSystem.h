#pragma once
// File access of the settings store, behind an interface: the Windows implementation lives in platform/, the
// portable one here serves the native tests and any build without the Windows API.
#include <chrono>
#include <string>
#include <string_view>
#include <system_error>

namespace vantora {

enum class TFileResult {
    frOk,
    frNotFound, // the file does not exist
    frBusy,     // another program holds the file so that it cannot be read or replaced now
    frFailed,   // anything else: no access, disk full, bad path ...
};

// A settings file that could not be written: its name, how the write failed and the system's words for why
// ("The process cannot access the file because it is being used by another process.").
struct TSettingsSaveError {
    std::wstring FileName;
    TFileResult Result = TFileResult::frFailed;
    std::wstring Message;
};

class ISettingsFileSystem {
public:
    virtual ~ISettingsFileSystem() = default;

    virtual bool FileExists(const std::wstring& path) = 0;
    // frOk when the file exists and can be opened for reading with all sharing allowed.
    virtual TFileResult ProbeFile(const std::wstring& path) = 0;
    // The whole file.
    virtual TFileResult ReadWhole(const std::wstring& path, std::string& bytes) = 0;
    // Creates the folder that holds path, with every missing parent.
    virtual bool CreateParentFolders(const std::wstring& path) = 0;
    // Writes bytes completely into a new file beside path, flushes it to disk and puts it in path's place in
    // one step. Whatever fails, path keeps its old content and no temporary file is left behind.
    virtual TFileResult WriteWhole(const std::wstring& path, std::string_view bytes) = 0;
    // Sleeps between attempts on a busy file (tests hand in one that does not wait).
    virtual void Wait(std::chrono::milliseconds time) = 0;
    // The system's message for the last call on this object that failed; empty when it gave none.
    virtual std::wstring LastErrorMessage() = 0;
};

// Writes the settings file through fs, waiting while another program holds it: up to attempts tries spaced
// by step (3 s in 100 ms steps by default), then the save fails with frBusy and the old file stays.
TFileResult SaveSettingsFile(ISettingsFileSystem& fs, const std::wstring& path, std::string_view bytes,
                             int attempts = 30,
                             std::chrono::milliseconds step = std::chrono::milliseconds(100));
// Reads the settings file through fs with the same bounded wait while another program holds it.
TFileResult LoadSettingsFile(ISettingsFileSystem& fs, const std::wstring& path, std::string& bytes,
                             int attempts = 30,
                             std::chrono::milliseconds step = std::chrono::milliseconds(100));

// Portable implementation on the standard library. The replacement is a rename over the old file, which
// replaces it in one step on POSIX systems; its flush reaches the operating system, not necessarily the disk.
// It cannot see other programs' sharing modes: it is never busy.
class TStdSettingsFileSystem : public ISettingsFileSystem {
public:
    bool FileExists(const std::wstring& path) override;
    TFileResult ProbeFile(const std::wstring& path) override;
    TFileResult ReadWhole(const std::wstring& path, std::string& bytes) override;
    bool CreateParentFolders(const std::wstring& path) override;
    TFileResult WriteWhole(const std::wstring& path, std::string_view bytes) override;
    void Wait(std::chrono::milliseconds time) override;
    std::wstring LastErrorMessage() override;

protected:
    // Writes the whole temporary file and flushes it; false on any failure. Tests override it to fail half
    // way.
    virtual bool WriteTemporary(const std::wstring& tempPath, std::string_view bytes);

private:
    TFileResult Fail(std::error_code error, TFileResult result);

    std::error_code FLastError;
};

} // namespace vantora
