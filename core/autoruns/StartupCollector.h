#pragma once
// TQalix_Startup: the collection of autorun entries, from the registry's run keys and logon and boot hooks
// (under four bases: the machine's "System", "Software" and its 32-bit view "Software\Wow6432Node", and the
// user's "Software"), the startup folders, the legacy INI files and the scheduled tasks that start at boot
// or logon. Each entry gets its image file, that file's size, version resource and SHA-1.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include "core/autoruns/AutorunRecord.h"
#include "core/autoruns/AutorunSources.h"

namespace vantora {

struct TAutorunBase {
    TRegRoot Root = rrLocalMachine;
    std::wstring Key; // "Software"
};

// The four bases, in the order they are read.
std::vector<TAutorunBase> DefaultAutorunBases();

// The data of a RunOnceEx value as it runs: the first "||" removed, then the first "|" made a blank.
std::wstring RunOnceExCommand(std::wstring_view AData);
// An INI value as a command line: every blank, no-break space, CR and LF removed.
std::wstring IniCommand(std::wstring_view AValue);
// The value of AKey in the section ASection of an INI text (both without regard to case), if there is one.
std::optional<std::wstring> IniValue(std::wstring_view AText, std::wstring_view ASection,
                                     std::wstring_view AKey);

class TQalix_Startup {
public:
    explicit TQalix_Startup(IAutorunSources& ASources) : FSources(ASources) {}

    // Where to look; a test points them at its own key and folders. Empty folders: the sources' startup
    // folders and the Windows folder.
    std::vector<TAutorunBase> Bases = DefaultAutorunBases();
    std::vector<std::wstring> StartupFolders;
    std::wstring IniFolder;

    // Clears and collects every entry again.
    void RefreshData();
    int Count() const noexcept { return static_cast<int>(FAutoruns.size()); }
    const TAutorun& GetAutorun(int AIndex) const { return FAutoruns[static_cast<std::size_t>(AIndex)]; }
    const std::vector<TAutorun>& Autoruns() const noexcept { return FAutoruns; }
    std::vector<TAutorun> TakeAutoruns() { return std::move(FAutoruns); }

private:
    void CollectBase(const TAutorunBase& ABase);
    void CollectBrowserHelpers(const TAutorunBase& ABase);
    void CollectRunKey(const TAutorunBase& ABase, const std::wstring& AKey);
    void CollectRunOnceEx(const TAutorunBase& ABase);
    void CollectWinlogon(const TAutorunBase& ABase);
    void CollectNotify(const TAutorunBase& ABase);
    void CollectNamedValue(const TAutorunBase& ABase, const std::wstring& AKey, const wchar_t* AName,
                           TAutorunRemoval ARemoval);
    void CollectBootExecute(const TAutorunBase& ABase);
    void CollectFolders();
    void CollectIniFiles();
    void CollectTasks(const std::vector<TTSTask>& ATasks);
    // The add-entry step: finds the image (unless given), its file and its facts, and appends the entry.
    void Add(TAutorun AEntry, std::wstring AImage = {});
    std::wstring ImageOf(const std::wstring& ACmdLine);
    std::wstring SearchPath();

    IAutorunSources& FSources;
    std::vector<TAutorun> FAutoruns;
    std::wstring FSearchPath;
    std::map<std::wstring, TFileFacts> FFacts;
};

} // namespace vantora
