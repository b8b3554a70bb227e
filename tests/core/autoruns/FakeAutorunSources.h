/*
 * Implements IAutorunSources over public maps that a test fills before running the code under
 * test. Registry keys are map entries keyed by root and path, and subkeys are found by scanning
 * for direct children of a path. Set, SetRaw and AddKey therefore create every parent key, so
 * enumeration from the top reaches nested keys. File lookups, link resolution and text reads
 * answer from their maps. Paths are expanded by fixed replacements under C:\Windows.
 */
#pragma once
// Autorun sources held in memory: a registry of keys and values, folders of files, links, text files, tasks
// and image files with their facts, under "C:\Windows".
#include <map>
#include <set>
#include "core/autoruns/AutorunSources.h"

namespace vantora::test {

class TFakeAutorunSources : public IAutorunSources {
public:
    using TKeyId = std::pair<TRegRoot, std::wstring>;
    // A key exists only if it has an entry here, even an empty one; parent keys hold no values.
    std::map<TKeyId, std::vector<TRegValue>> Keys;
    std::map<std::wstring, std::vector<std::wstring>> Folders;
    std::map<std::wstring, TShellLinkTarget> Links;
    std::map<std::wstring, std::wstring> Texts;
    std::map<std::wstring, TFileFacts> Files;
    std::vector<TTSTask> TaskList;
    // Two startup folders by default; a test can replace them.
    std::vector<std::wstring> Startup{L"C:\\ProgramData\\Startup", L"C:\\Users\\me\\Startup"};

    // Adds a key (and its parents) with string values.
    void Set(TRegRoot ARoot, const std::wstring& AKey, const std::wstring& AName, const std::wstring& AText,
             std::uint32_t AType = kRegSz) {
        AddKey(ARoot, AKey);
        Keys[{ARoot, AKey}].push_back(MakeRegString(AName, AText, AType));
    }
    void SetRaw(TRegRoot ARoot, const std::wstring& AKey, TRegValue AValue) {
        AddKey(ARoot, AKey);
        Keys[{ARoot, AKey}].push_back(std::move(AValue));
    }
    void AddKey(TRegRoot ARoot, const std::wstring& AKey) {
        // For "A\\B\\C" this inserts "A" and "A\\B" before the key itself; without them RegSubKeys
        // for "A" would find nothing, since it lists only direct children.
        for (std::size_t p = AKey.find(L'\\'); p != std::wstring::npos; p = AKey.find(L'\\', p + 1))
            Keys[{ARoot, AKey.substr(0, p)}];
        Keys[{ARoot, AKey}];
    }
    void AddFile(const std::wstring& APath, std::int64_t ASize = 1000) {
        TFileFacts f;
        f.Size = ASize;
        // Hash and description are derived from the path, so tests can tell which file's facts
        // they got.
        f.SHA1 = L"SHA1-OF-" + APath;
        f.VersionInfo.FileName = APath;
        f.VersionInfo.Description = L"Description of " + APath;
        Files[APath] = f;
    }

    std::vector<TRegValue> RegValues(TRegRoot ARoot, const std::wstring& AKey) override {
        auto it = Keys.find({ARoot, AKey});
        // An unknown key and a key without values both give an empty list.
        return it == Keys.end() ? std::vector<TRegValue>{} : it->second;
    }
    std::vector<std::wstring> RegSubKeys(TRegRoot ARoot, const std::wstring& AKey) override {
        std::vector<std::wstring> subs;
        const std::wstring prefix = AKey + L"\\";
        for (const auto& [id, values] : Keys) {
            // Compares case-sensitively and keeps only children one level down, those whose
            // remainder has no backslash.
            if (id.first != ARoot || id.second.compare(0, prefix.size(), prefix) != 0) continue;
            const std::wstring rest = id.second.substr(prefix.size());
            if (rest.find(L'\\') == std::wstring::npos) subs.push_back(rest);
        }
        return subs;
    }
    std::optional<TRegValue> RegValue(TRegRoot ARoot, const std::wstring& AKey,
                                      const std::wstring& AName) override {
        // The first value whose name matches exactly wins.
        for (const TRegValue& v : RegValues(ARoot, AKey))
            if (v.Name == AName) return v;
        return std::nullopt;
    }
    std::vector<std::wstring> StartupFolders() override { return Startup; }
    std::vector<std::wstring> FolderFiles(const std::wstring& AFolder) override {
        auto it = Folders.find(AFolder);
        return it == Folders.end() ? std::vector<std::wstring>{} : it->second;
    }
    std::optional<TShellLinkTarget> ResolveLink(const std::wstring& APath) override {
        auto it = Links.find(APath);
        return it == Links.end() ? std::nullopt : std::optional(it->second);
    }
    std::optional<std::wstring> ReadText(const std::wstring& APath) override {
        auto it = Texts.find(APath);
        return it == Texts.end() ? std::nullopt : std::optional(it->second);
    }
    std::vector<TTSTask> Tasks() override { return TaskList; }
    std::wstring WindowsDir() override { return L"C:\\Windows"; }
    std::wstring SystemDir() override { return L"C:\\Windows\\system32"; }
    // Each pattern is replaced at its first occurrence only; "\\SystemRoot\\" is handled only when
    // AExpandRoot is set.
    std::wstring ExpandPath(const std::wstring& AText, bool AExpandRoot) override {
        std::wstring s = AText;
        Replace(s, L"%SystemRoot%", L"C:\\Windows");
        Replace(s, L"%ProgramFiles%", L"C:\\Program Files");
        if (AExpandRoot) Replace(s, L"\\SystemRoot\\", L"C:\\Windows\\");
        return s;
    }
    bool FileExists(const std::wstring& APath) override { return Files.count(APath) > 0; }
    // Splits AFolders on ';' and returns the first folder whose "folder\\name" is a known file.
    // For "C:\\a;;C:\\b" it tries C:\\a then C:\\b and returns empty when neither holds the file.
    std::wstring FindOnPath(const std::wstring& AName, const std::wstring& AFolders) override {
        std::size_t start = 0;
        while (start < AFolders.size()) {
            std::size_t end = AFolders.find(L';', start);
            if (end == std::wstring::npos) end = AFolders.size();
            const std::wstring candidate = AFolders.substr(start, end - start) + L"\\" + AName;
            // An empty segment is skipped, instead of trying "\\name".
            if (end > start && Files.count(candidate)) return candidate;
            start = end + 1;
        }
        return {};
    }
    // at throws std::out_of_range for a path never added with AddFile or set in Files.
    TFileFacts FileFacts(const std::wstring& APath) override { return Files.at(APath); }

private:
    static void Replace(std::wstring& AText, const std::wstring& AFrom, const std::wstring& ATo) {
        if (auto p = AText.find(AFrom); p != std::wstring::npos) AText.replace(p, AFrom.size(), ATo);
    }
};

} // namespace vantora::test
