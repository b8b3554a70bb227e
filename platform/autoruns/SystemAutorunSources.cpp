/*
 * Supplies the autorun sources from the live system. Registry reads go through the shared registry
 * helpers, folders through shell and find-file calls, and tasks through a new task scheduler on
 * each call. Paths and file facts go through the file helpers. Most methods turn a failure into an
 * empty string, an empty list or no value rather than an error. File facts come from the injected
 * reader when one is given, and otherwise are read from the file each time.
 */
#include "platform/autoruns/SystemAutorunSources.h"
#include <windows.h>
#include <shlobj.h>
#include <shobjidl.h>
#include <wrl/client.h>
#include "platform/autoruns/RegistryKeys.h"
#include "platform/autoruns/TaskScheduler.h"
#include "platform/base/UniqueHandle.h"
#include "platform/files/FileHash.h"
#include "platform/files/PathRoutines.h"
#include "platform/files/TextFileIO.h"
#include "platform/files/VersionResourceFile.h"

namespace vantora {

namespace {

std::wstring SpecialFolder(int ACsidl) {
    // SHGetFolderPathW fills a MAX_PATH buffer, and when it fails the folder comes back as an
    // empty string.
    wchar_t path[MAX_PATH] = {};
    return SUCCEEDED(SHGetFolderPathW(nullptr, ACsidl, nullptr, SHGFP_TYPE_CURRENT, path))
               ? std::wstring(path)
               : std::wstring();
}

struct TFindTraits {
    using handle_type = HANDLE;
    static handle_type Invalid() noexcept { return INVALID_HANDLE_VALUE; }
    // Both null and INVALID_HANDLE_VALUE count as no handle.
    static bool IsValid(handle_type h) noexcept { return h != INVALID_HANDLE_VALUE && h != nullptr; }
    static void Close(handle_type h) noexcept { ::FindClose(h); }
};

} // namespace

TSystemAutorunSources::TSystemAutorunSources(TFileFactsReader AFileFacts)
    : FFileFacts(std::move(AFileFacts)) {}

std::vector<TRegValue> TSystemAutorunSources::RegValues(TRegRoot ARoot, const std::wstring& AKey) {
    const TRegKey key = OpenRegKey(ARoot, AKey, KEY_READ);
    return key ? ReadRegValues(key.Get()) : std::vector<TRegValue>{};
}

std::vector<std::wstring> TSystemAutorunSources::RegSubKeys(TRegRoot ARoot, const std::wstring& AKey) {
    const TRegKey key = OpenRegKey(ARoot, AKey, KEY_READ);
    return key ? ReadRegSubKeys(key.Get()) : std::vector<std::wstring>{};
}

std::optional<TRegValue> TSystemAutorunSources::RegValue(TRegRoot ARoot, const std::wstring& AKey,
                                                         const std::wstring& AName) {
    const TRegKey key = OpenRegKey(ARoot, AKey, KEY_READ);
    return key ? ReadRegValue(key.Get(), AName) : std::nullopt;
}

std::vector<std::wstring> TSystemAutorunSources::StartupFolders() {
    // The common folder comes first, then the user's, and either may be an empty string.
    return {SpecialFolder(CSIDL_COMMON_STARTUP), SpecialFolder(CSIDL_STARTUP)};
}

std::vector<std::wstring> TSystemAutorunSources::FolderFiles(const std::wstring& AFolder) {
    std::vector<std::wstring> files;
    WIN32_FIND_DATAW found;
    // FindExInfoBasic leaves out the short 8.3 name, and the pattern matches every entry of the
    // folder.
    TUniqueHandle<TFindTraits> find(FindFirstFileExW((AFolder + L"\\*").c_str(), FindExInfoBasic, &found,
                                                     FindExSearchNameMatch, nullptr, 0));
    if (!find) return files;
    do {
        // Directories, including the . and .. entries, are skipped, and only bare file names are
        // returned, not full paths.
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) files.emplace_back(found.cFileName);
    } while (FindNextFileW(find.Get(), &found));
    return files;
}

std::optional<TShellLinkTarget> ResolveShellLink(const std::wstring& APath) {
    using Microsoft::WRL::ComPtr;
    ComPtr<IShellLinkW> link;
    ComPtr<IPersistFile> file;
    // The link is loaded through its IPersistFile interface, and a failure to create, query or
    // load it, as for a file that is not a link, gives no value.
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&link))) ||
        FAILED(link.As(&file)) || FAILED(file->Load(APath.c_str(), STGM_READ)))
        return std::nullopt;
    wchar_t target[MAX_PATH] = {};
    wchar_t args[1024] = {};
    // A part that cannot be read becomes an empty string, so a link with a target but no arguments
    // still resolves.
    if (FAILED(link->GetPath(target, MAX_PATH, nullptr, 0))) target[0] = 0;
    if (FAILED(link->GetArguments(args, 1024))) args[0] = 0;
    return TShellLinkTarget{target, args};
}

std::optional<TShellLinkTarget> TSystemAutorunSources::ResolveLink(const std::wstring& APath) {
    return ResolveShellLink(APath);
}

std::optional<std::wstring> TSystemAutorunSources::ReadText(const std::wstring& APath) {
    return ReadTextFile(APath);
}

std::vector<TTSTask> TSystemAutorunSources::Tasks() {
    // A new connection is made for each call and released on return, and without a connection the
    // list is empty.
    TTaskScheduler scheduler;
    return scheduler.Tasks();
}

std::wstring TSystemAutorunSources::WindowsDir() {
    wchar_t dir[MAX_PATH] = {};
    // GetWindowsDirectoryW returns zero on failure, which gives an empty string.
    return GetWindowsDirectoryW(dir, MAX_PATH) ? std::wstring(dir) : std::wstring();
}

std::wstring TSystemAutorunSources::SystemDir() {
    wchar_t dir[MAX_PATH] = {};
    return GetSystemDirectoryW(dir, MAX_PATH) ? std::wstring(dir) : std::wstring();
}

std::wstring TSystemAutorunSources::ExpandPath(const std::wstring& AText, bool AExpandRoot) {
    return ExpandPathVariables(AText, AExpandRoot);
}

bool TSystemAutorunSources::FileExists(const std::wstring& APath) {
    return vantora::FileExists(APath);
}

std::wstring TSystemAutorunSources::FindOnPath(const std::wstring& AName, const std::wstring& AFolders) {
    return FindFileOnPath(AName, AFolders);
}

TFileFacts TSystemAutorunSources::ReadFileFacts(const std::wstring& APath) {
    TFileFacts facts;
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (GetFileAttributesExW(APath.c_str(), GetFileExInfoStandard, &data))
        facts.Size = static_cast<std::int64_t>(static_cast<std::uint64_t>(data.nFileSizeHigh) << 32 |
                                               data.nFileSizeLow);
    ReadVersionInfo(APath, facts.VersionInfo);
    facts.SHA1 = FileSha1Text(APath);
    return facts;
}

TFileFacts TSystemAutorunSources::FileFacts(const std::wstring& APath) {
    // An empty std::function tests false, so a default-constructed reader falls back to reading
    // the file directly.
    return FFileFacts ? FFileFacts(APath) : ReadFileFacts(APath);
}

} // namespace vantora
