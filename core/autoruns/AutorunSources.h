#pragma once
// What the autoruns collection reads, behind one interface: the registry (always the 64-bit view, so that
// "Software\Wow6432Node" names the 32-bit one), the startup folders, text files, shell links, the task
// scheduler and the facts of image files. The system's implementation is in platform/autoruns; tests give
// their own.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>
#include "core/autoruns/AutorunRecord.h"
#include "core/files/VersionInfo.h"

namespace vantora {

inline constexpr std::uint32_t kRegSz = 1, kRegExpandSz = 2, kRegBinary = 3, kRegDword = 4, kRegMultiSz = 7,
                               kRegQword = 11;

struct TRegValue {
    std::wstring Name;
    std::uint32_t Type = 0;
    std::vector<std::uint8_t> Data; // as the registry stores it (strings in UTF-16LE)
};

// The text of a string value (up to its first NUL); the first string of a multi-string value.
std::wstring RegValueText(const TRegValue& AValue);
// A string value of AText as the registry stores it (with its final NUL).
TRegValue MakeRegString(std::wstring AName, std::wstring_view AText, std::uint32_t AType = kRegSz);

struct TFileFacts {
    std::int64_t Size = 0;
    TVersionInfo VersionInfo;
    std::wstring SHA1;
};

struct TShellLinkTarget {
    std::wstring Target, Arguments;
};

class IAutorunSources {
public:
    virtual ~IAutorunSources() = default;
    // Values of a key, in the registry's order; nothing when the key cannot be opened.
    virtual std::vector<TRegValue> RegValues(TRegRoot ARoot, const std::wstring& AKey) = 0;
    virtual std::vector<std::wstring> RegSubKeys(TRegRoot ARoot, const std::wstring& AKey) = 0;
    // One value (AName empty: the key's default value).
    virtual std::optional<TRegValue> RegValue(TRegRoot ARoot, const std::wstring& AKey,
                                              const std::wstring& AName) = 0;
    // The all-users startup folder, then the user's (either may be empty).
    virtual std::vector<std::wstring> StartupFolders() = 0;
    // Names of the files (not folders) in a folder.
    virtual std::vector<std::wstring> FolderFiles(const std::wstring& AFolder) = 0;
    virtual std::optional<TShellLinkTarget> ResolveLink(const std::wstring& APath) = 0;
    virtual std::optional<std::wstring> ReadText(const std::wstring& APath) = 0;
    // Every task of the scheduler, hidden ones and those of sub-folders included; nothing without it.
    virtual std::vector<TTSTask> Tasks() = 0;
    // Each without a final backslash.
    virtual std::wstring WindowsDir() = 0;
    virtual std::wstring SystemDir() = 0;
    // Environment variables expanded; with AExpandRoot also "\SystemRoot\" and the other kernel forms.
    virtual std::wstring ExpandPath(const std::wstring& AText, bool AExpandRoot) = 0;
    virtual bool FileExists(const std::wstring& APath) = 0;
    // The full path of a bare name in the ";"-separated folders, or empty.
    virtual std::wstring FindOnPath(const std::wstring& AName, const std::wstring& AFolders) = 0;
    // Size, version resource and SHA-1 of an existing file.
    virtual TFileFacts FileFacts(const std::wstring& APath) = 0;
};

} // namespace vantora
