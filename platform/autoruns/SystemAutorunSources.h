#pragma once
// The autorun sources of the running system: the registry in its 64-bit view, the shell's startup folders
// and links, the task scheduler, and the image files. COM must be initialised on the calling thread.
#include <functional>
#include "core/autoruns/AutorunSources.h"

namespace vantora {

class TSystemAutorunSources : public IAutorunSources {
public:
    // AFileFacts reads the facts of an existing file (a cache by file, say); empty: read each time.
    using TFileFactsReader = std::function<TFileFacts(const std::wstring&)>;
    explicit TSystemAutorunSources(TFileFactsReader AFileFacts = {});

    std::vector<TRegValue> RegValues(TRegRoot ARoot, const std::wstring& AKey) override;
    std::vector<std::wstring> RegSubKeys(TRegRoot ARoot, const std::wstring& AKey) override;
    std::optional<TRegValue> RegValue(TRegRoot ARoot, const std::wstring& AKey,
                                      const std::wstring& AName) override;
    std::vector<std::wstring> StartupFolders() override;
    std::vector<std::wstring> FolderFiles(const std::wstring& AFolder) override;
    std::optional<TShellLinkTarget> ResolveLink(const std::wstring& APath) override;
    std::optional<std::wstring> ReadText(const std::wstring& APath) override;
    std::vector<TTSTask> Tasks() override;
    std::wstring WindowsDir() override;
    std::wstring SystemDir() override;
    std::wstring ExpandPath(const std::wstring& AText, bool AExpandRoot) override;
    bool FileExists(const std::wstring& APath) override;
    std::wstring FindOnPath(const std::wstring& AName, const std::wstring& AFolders) override;
    TFileFacts FileFacts(const std::wstring& APath) override;

    // Reads the facts of a file without a cache.
    static TFileFacts ReadFileFacts(const std::wstring& APath);

private:
    TFileFactsReader FFileFacts;
};

// A shell link's target and arguments (COM initialised on the calling thread).
std::optional<TShellLinkTarget> ResolveShellLink(const std::wstring& APath);

} // namespace vantora
