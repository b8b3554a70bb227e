/*
 * Collects the entries of the Autoruns page through an IAutorunSources. The sources are the
 * registry run keys and logon values under each base, the startup folders, two INI files, and
 * tasks that start at boot or logon. RefreshData clears its state and reads the tasks first. It
 * then walks every base, the folders and the INI files, and lists the tasks last. Every entry
 * passes through Add, which finds its image file and copies the image's size, hash and version
 * from a cache kept for one refresh. Each entry also records the root, key, value or task path its
 * removal needs.
 */
#include "core/autoruns/StartupCollector.h"
#include "core/services/ServicePath.h"
#include "core/text/CaseFold.h"
#include "core/text/Trim.h"
#include "core/text/Utf16.h"

namespace vantora {

namespace {

constexpr wchar_t kCurrentVersion[] = L"\\Microsoft\\Windows\\CurrentVersion";
constexpr wchar_t kWinlogon[] = L"\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon";

bool IsStringType(std::uint32_t AType) {
    return AType == kRegSz || AType == kRegExpandSz;
}

// The key shown to the user: the base rooted in HKLM with the key "Software\X" shows as
// "HKLM\Software\X".
std::wstring DisplayPath(const TAutorunBase& ABase, const std::wstring& AKey) {
    return std::wstring(RegRootPrefix(ABase.Root)) + L"\\" + AKey;
}

bool EndsWithNoCase(std::wstring_view AText, std::wstring_view AEnd) {
    return AText.size() >= AEnd.size() && SameTextNoCase(AText.substr(AText.size() - AEnd.size()), AEnd);
}

// APathKey is the key shown in Path, while AKey and AValue name what removal deletes. They differ
// for RunOnceEx, whose entries show the RunOnceEx key but are removed from its sub-key.
TAutorun RegistryEntry(const TAutorunBase& ABase, const std::wstring& APathKey, const std::wstring& AName,
                       std::wstring ACmdLine, TAutorunRemoval ARemoval, const std::wstring& AKey,
                       const std::wstring& AValue) {
    TAutorun a;
    a.Location = arlRegistry;
    a.Path = DisplayPath(ABase, APathKey);
    a.Name = AName;
    a.CmdLine = std::move(ACmdLine);
    a._Removal = ARemoval;
    a._Root = ABase.Root;
    a._Key = AKey;
    a._Value = AValue;
    return a;
}

} // namespace

const wchar_t* RegRootPrefix(TRegRoot ARoot) {
    return ARoot == rrLocalMachine ? L"HKLM" : L"HKCU";
}

std::wstring RegValueText(const TRegValue& AValue) {
    return WideFromUtf16LE(AValue.Data, true);
}

TRegValue MakeRegString(std::wstring AName, std::wstring_view AText, std::uint32_t AType) {
    TRegValue v{std::move(AName), AType, {}};
    v.Data.reserve((AText.size() + 1) * 2);
    for (wchar_t c : AText) {
        const auto u = static_cast<std::uint32_t>(c);
        // With a 16-bit wchar_t no value exceeds 0xFFFF and this branch is not taken. With a
        // 32-bit wchar_t, U+1F600 gives v2 = 0xF600 and the units 0xD83D and 0xDE00.
        if (u > 0xFFFF) { // a code point beyond the basic plane (where wchar_t is 32 bits): a surrogate pair
            const std::uint32_t v2 = u - 0x10000;
            for (std::uint32_t unit : {0xD800 + (v2 >> 10), 0xDC00 + (v2 & 0x3FF)}) {
                v.Data.push_back(static_cast<std::uint8_t>(unit & 0xFF));
                v.Data.push_back(static_cast<std::uint8_t>(unit >> 8));
            }
            continue;
        }
        // Low byte first, as UTF-16LE stores it.
        v.Data.push_back(static_cast<std::uint8_t>(u & 0xFF));
        v.Data.push_back(static_cast<std::uint8_t>(u >> 8));
    }
    // These two zero bytes are the final NUL that RegValueText and IsPlainString expect.
    v.Data.push_back(0);
    v.Data.push_back(0);
    return v;
}

std::vector<TAutorunBase> DefaultAutorunBases() {
    // Every collector runs on every base. The System base supplies the CurrentControlSet path that
    // CollectBootExecute appends, and Wow6432Node reaches the 32-bit view of the 64-bit registry.
    return {{rrLocalMachine, L"System"},
            {rrLocalMachine, L"Software"},
            {rrLocalMachine, L"Software\\Wow6432Node"},
            {rrCurrentUser, L"Software"}};
}

// Removes the first "||" and then turns the first remaining "|" into a blank, so "||a.dll|Fn"
// becomes "a.dll Fn".
std::wstring RunOnceExCommand(std::wstring_view AData) {
    std::wstring s(AData);
    if (const auto p = s.find(L"||"); p != std::wstring::npos) s.erase(p, 2);
    if (const auto p = s.find(L'|'); p != std::wstring::npos) s[p] = L' ';
    return s;
}

// Drops every blank, no-break space and line break, inside the value too, so "a b.exe" becomes
// "ab.exe".
std::wstring IniCommand(std::wstring_view AValue) {
    std::wstring s;
    for (wchar_t c : AValue)
        if (c != L' ' && c != L'\u00A0' && c != L'\r' && c != L'\n') s += c;
    return s;
}

std::optional<std::wstring> IniValue(std::wstring_view AText, std::wstring_view ASection,
                                     std::wstring_view AKey) {
    bool inSection = false;
    std::size_t pos = 0;
    // The loop runs while pos is at most the size, so a last line without a line end is still
    // read. A CR LF pair yields an empty line, which is skipped. A line starting with ";" is a
    // comment, and the first matching key of the section wins: "[boot]" then "shell = x.exe" gives
    // "x.exe".
    while (pos <= AText.size()) {
        std::size_t end = AText.find_first_of(L"\r\n", pos);
        if (end == std::wstring_view::npos) end = AText.size();
        const std::wstring_view line = TrimView(AText.substr(pos, end - pos));
        pos = end + 1;
        if (line.empty() || line[0] == L';') continue;
        if (line.front() == L'[') {
            const auto close = line.find(L']');
            inSection = close != std::wstring_view::npos &&
                        SameTextNoCase(TrimView(line.substr(1, close - 1)), ASection);
            continue;
        }
        if (!inSection) continue;
        const auto eq = line.find(L'=');
        if (eq != std::wstring_view::npos && SameTextNoCase(TrimView(line.substr(0, eq)), AKey))
            return std::wstring(TrimView(line.substr(eq + 1)));
    }
    return std::nullopt;
}

void TQalix_Startup::RefreshData() {
    FAutoruns.clear();
    FSearchPath.clear();
    FFacts.clear();
    // The scheduler is read first, as it is the slowest source, and its entries listed last.
    const std::vector<TTSTask> tasks = FSources.Tasks();
    for (const TAutorunBase& base : Bases)
        CollectBase(base);
    CollectFolders();
    CollectIniFiles();
    CollectTasks(tasks);
    // Clearing the facts again after collecting means no cached file facts outlive this refresh.
    FFacts.clear();
}

void TQalix_Startup::CollectBase(const TAutorunBase& ABase) {
    // Every run key below hangs under this base's Microsoft\Windows\CurrentVersion key.
    const std::wstring cv = ABase.Key + kCurrentVersion;
    CollectBrowserHelpers(ABase);
    CollectRunKey(ABase, cv + L"\\Run");
    CollectRunKey(ABase, cv + L"\\RunOnce");
    CollectRunOnceEx(ABase);
    CollectRunKey(ABase, cv + L"\\RunServices");
    CollectRunKey(ABase, cv + L"\\RunServicesOnce");
    CollectWinlogon(ABase);
    CollectNotify(ABase);
    CollectNamedValue(ABase, ABase.Key + L"\\Microsoft\\Windows NT\\CurrentVersion\\Windows", L"AppInit_DLLs",
                      armRegValue);
    CollectBootExecute(ABase);
}

void TQalix_Startup::CollectBrowserHelpers(const TAutorunBase& ABase) {
    const std::wstring key = ABase.Key + kCurrentVersion + L"\\Explorer\\Browser Helper Objects";
    for (const std::wstring& clsid : FSources.RegSubKeys(ABase.Root, key)) {
        const std::wstring classKey = ABase.Key + L"\\Classes\\CLSID\\" + clsid;
        // A CLSID without a default value under InprocServer32 is skipped. The name falls back
        // from the class key's default value to the CLSID itself. These entries keep armNone, so
        // their rows have no check box.
        const auto dll = FSources.RegValue(ABase.Root, classKey + L"\\InprocServer32", L"");
        if (!dll) continue;
        const auto name = FSources.RegValue(ABase.Root, classKey, L"");
        TAutorun a;
        a.Location = arlBHO;
        a.Path = L"Browser Helper Objects";
        a.Name = name ? RegValueText(*name) : std::wstring();
        if (a.Name.empty()) a.Name = clsid;
        a.CmdLine = RegValueText(*dll);
        Add(std::move(a));
    }
}

void TQalix_Startup::CollectRunKey(const TAutorunBase& ABase, const std::wstring& AKey) {
    // The default value, a name of blanks only, and non-string types are skipped.
    for (const TRegValue& v : FSources.RegValues(ABase.Root, AKey))
        if (!TrimView(v.Name).empty() && IsStringType(v.Type))
            Add(RegistryEntry(ABase, AKey, v.Name, RegValueText(v), armRegValue, AKey, v.Name));
}

void TQalix_Startup::CollectRunOnceEx(const TAutorunBase& ABase) {
    const std::wstring key = ABase.Key + kCurrentVersion + L"\\RunOnceEx";
    for (const std::wstring& sub : FSources.RegSubKeys(ABase.Root, key)) {
        // The "Depend" sub-key holds no commands; every other sub-key's string values become
        // entries.
        if (SameTextNoCase(sub, L"Depend")) continue;
        const std::wstring subKey = key + L"\\" + sub;
        for (const TRegValue& v : FSources.RegValues(ABase.Root, subKey))
            if (!TrimView(v.Name).empty() && IsStringType(v.Type))
                Add(RegistryEntry(ABase, key, v.Name, RunOnceExCommand(RegValueText(v)), armRegValue, subKey,
                                  v.Name));
    }
}

void TQalix_Startup::CollectWinlogon(const TAutorunBase& ABase) {
    const std::wstring key = ABase.Key + kWinlogon;
    // The logon shell and user-init programs are listed but never removed: without them nobody logs on.
    CollectNamedValue(ABase, key, L"UserInit", armNone);
    CollectNamedValue(ABase, key, L"Shell", armNone);
    // GinaDLL's text is always prefixed with the system folder, whatever the value holds.
    if (const auto gina = FSources.RegValue(ABase.Root, key, L"GinaDLL"); gina && IsStringType(gina->Type))
        Add(RegistryEntry(ABase, key, L"GinaDLL", FSources.SystemDir() + L"\\" + RegValueText(*gina),
                          armRegValue, key, L"GinaDLL"));
}

void TQalix_Startup::CollectNamedValue(const TAutorunBase& ABase, const std::wstring& AKey,
                                       const wchar_t* AName, TAutorunRemoval ARemoval) {
    const auto v = FSources.RegValue(ABase.Root, AKey, AName);
    if (!v || !IsStringType(v->Type)) return;
    std::wstring text = RegValueText(*v);
    // A value whose text is blank adds no entry.
    if (TrimView(text).empty()) return;
    Add(RegistryEntry(ABase, AKey, AName, std::move(text), ARemoval, AKey, AName));
}

void TQalix_Startup::CollectNotify(const TAutorunBase& ABase) {
    const std::wstring key = ABase.Key + kWinlogon + L"\\Notify";
    for (const std::wstring& sub : FSources.RegSubKeys(ABase.Root, key)) {
        const std::wstring subKey = key + L"\\" + sub;
        const auto v = FSources.RegValue(ABase.Root, subKey, L"DLLName");
        if (!v || !IsStringType(v->Type)) continue;
        std::wstring dll = RegValueText(*v);
        // Only REG_EXPAND_SZ is expanded, without the kernel forms. A name without a backslash is
        // then placed in the system folder.
        if (v->Type == kRegExpandSz) dll = FSources.ExpandPath(dll, false);
        if (dll.find(L'\\') == std::wstring::npos) dll = FSources.SystemDir() + L"\\" + dll;
        // The package is its key: removing it removes the key with everything under it.
        Add(RegistryEntry(ABase, key, sub, std::move(dll), armRegKey, subKey, L""));
    }
}

void TQalix_Startup::CollectBootExecute(const TAutorunBase& ABase) {
    const std::wstring key = ABase.Key + L"\\CurrentControlSet\\Control\\Session Manager";
    const auto v = FSources.RegValue(ABase.Root, key, L"BootExecute");
    // Multi-string, binary and string values are accepted; RegValueText takes the text up to the
    // first NUL, so a multi-string gives its first string.
    if (!v || (v->Type != kRegMultiSz && v->Type != kRegBinary && v->Type != kRegSz)) return;
    std::wstring text = RegValueText(*v);
    if (TrimView(text).empty()) return;
    // The boot-time disk check: listed, never removed.
    Add(RegistryEntry(ABase, key, L"BootExecute", std::move(text), armNone, key, L"BootExecute"));
}

void TQalix_Startup::CollectFolders() {
    // A non-empty StartupFolders member replaces the folders the sources report, and empty folder
    // names are skipped.
    const std::vector<std::wstring> folders =
        StartupFolders.empty() ? FSources.StartupFolders() : StartupFolders;
    for (const std::wstring& folder : folders) {
        if (folder.empty()) continue;
        for (const std::wstring& file : FSources.FolderFiles(folder)) {
            if (EndsWithNoCase(file, L".ini")) continue;
            const std::wstring full = folder + L"\\" + file;
            TAutorun a;
            a.Location = arlFolder;
            a.Path = folder;
            a.Name = file;
            a._Removal = armFile;
            std::wstring image = full;
            a.CmdLine = file;
            // A resolved link gives the target plus its arguments as the command line and the
            // target as the image. A link that cannot be resolved keeps the file name as the
            // command line and the link file itself as the image.
            if (EndsWithNoCase(file, L".lnk")) {
                if (auto link = FSources.ResolveLink(full); link && !link->Target.empty()) {
                    a.CmdLine =
                        link->Arguments.empty() ? link->Target : link->Target + L" " + link->Arguments;
                    image = link->Target;
                }
            }
            Add(std::move(a), std::move(image));
        }
    }
}

void TQalix_Startup::CollectIniFiles() {
    struct TIniKey {
        const wchar_t *File, *Section, *Key;
    };
    static constexpr TIniKey kKeys[] = {
        {L"SYSTEM.INI", L"boot", L"run"},          {L"SYSTEM.INI", L"boot", L"load"},
        {L"SYSTEM.INI", L"boot", L"scrnsave.exe"}, {L"SYSTEM.INI", L"boot", L"shell"},
        {L"WIN.INI", L"windows", L"run"},          {L"WIN.INI", L"windows", L"load"}};
    const std::wstring folder = IniFolder.empty() ? FSources.WindowsDir() : IniFolder;
    std::wstring lastFile;
    std::optional<std::wstring> text;
    for (const TIniKey& k : kKeys) {
        // The keys are ordered by file, so each file is read once. A file that cannot be read
        // skips all of its keys.
        if (lastFile != k.File) {
            lastFile = k.File;
            text = FSources.ReadText(folder + L"\\" + k.File);
        }
        if (!text) continue;
        const auto value = IniValue(*text, k.Section, k.Key);
        if (!value) continue;
        std::wstring cmd = IniCommand(*value);
        if (cmd.empty()) continue;
        TAutorun a;
        a.Location = arlFile;
        a.Path = k.File;
        a.Name = k.Key;
        a.CmdLine = std::move(cmd);
        // INI entries get a check box, but their removal is reported as failed.
        a._Removal = armIniValue;
        Add(std::move(a));
    }
}

void TQalix_Startup::CollectTasks(const std::vector<TTSTask>& ATasks) {
    for (const TTSTask& t : ATasks) {
        // Only enabled tasks with an image that start at boot or at logon are listed.
        if (!t.Enabled || t.ImagePath.empty() || !(t.Boot || t.Logon)) continue;
        std::wstring image = FSources.ExpandPath(t.ImagePath, true);
        TAutorun a;
        a.Location = arlTaskScheduler;
        const auto slash = t.Path.find_last_of(L'\\');
        // The task's folder: "\Folder\Name" gives "\Folder", and "\Name" (its slash at 0) or a
        // path without a slash gives "\".
        a.Path = slash == std::wstring::npos || slash == 0 ? std::wstring(L"\\") : t.Path.substr(0, slash);
        a.Name = t.Name;
        a.CmdLine = t.Args.empty() ? image : image + L" " + t.Args;
        a._Removal = armTask;
        a._TaskPath = t.Path;
        Add(std::move(a), std::move(image));
    }
}

std::wstring TQalix_Startup::SearchPath() {
    // Built once from the Windows and system folders and cleared by RefreshData, so each refresh
    // asks for the folders at most once.
    if (FSearchPath.empty()) FSearchPath = FSources.WindowsDir() + L";" + FSources.SystemDir() + L";";
    return FSearchPath;
}

std::wstring TQalix_Startup::ImageOf(const std::wstring& ACmdLine) {
    // Items are joined with blanks until the joined text names a file, as given or (a bare name) in the
    // Windows and system folders: unquoted paths with blanks resolve, and arguments are dropped.
    const std::vector<std::wstring> items = SplitCommandLine(ACmdLine);
    std::wstring joined;
    // For the items C:\Program and Files\App\app.exe, the first try names no file, and the second,
    // C:\Program Files\App\app.exe, is returned if it exists.
    for (const std::wstring& item : items) {
        if (!joined.empty()) joined += L' ';
        joined += item;
        const std::wstring expanded = FSources.ExpandPath(joined, false);
        if (FSources.FileExists(expanded)) return expanded;
        // Only a bare name, one without a backslash, is searched for in the Windows and system
        // folders.
        if (expanded.find(L'\\') == std::wstring::npos) {
            std::wstring found = FSources.FindOnPath(expanded, SearchPath());
            if (!found.empty()) return found;
        }
    }
    // When nothing names a file, the first item is returned expanded even though it names no file,
    // and an empty command line gives an empty image.
    return items.empty() ? std::wstring() : FSources.ExpandPath(items.front(), false);
}

void TQalix_Startup::Add(TAutorun AEntry, std::wstring AImage) {
    // An empty AImage means the image is derived from the command line; folder and task entries
    // pass theirs.
    AEntry.ImageName = AImage.empty() ? ImageOf(AEntry.CmdLine) : std::move(AImage);
    if (!AEntry.ImageName.empty()) {
        bool exists = FSources.FileExists(AEntry.ImageName);
        if (!exists) {
            // An image not found as given is looked for in the Windows and system folders, so
            // "notepad.exe" can become a full path there.
            std::wstring found = FSources.FindOnPath(AEntry.ImageName, SearchPath());
            if (!found.empty()) {
                AEntry.ImageName = std::move(found);
                exists = true;
            }
        }
        if (exists) {
            // Many entries start one image (rundll32, a vendor's updater): its facts are read once a refresh.
            auto known = FFacts.find(AEntry.ImageName);
            if (known == FFacts.end())
                known = FFacts.emplace(AEntry.ImageName, FSources.FileFacts(AEntry.ImageName)).first;
            // The cached facts are copied, because later entries with the same image read them
            // again; the moves below only move this copy.
            TFileFacts facts = known->second;
            AEntry.Size = facts.Size;
            AEntry.SHA1 = std::move(facts.SHA1);
            AEntry.VersionInfo = std::move(facts.VersionInfo);
        }
        // An image without version data still shows its path as the version's file name.
        if (AEntry.VersionInfo.FileName.empty()) AEntry.VersionInfo.FileName = AEntry.ImageName;
    }
    FAutoruns.push_back(std::move(AEntry));
}

} // namespace vantora
