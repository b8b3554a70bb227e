#pragma once
// Which branches of the process tree are open, kept for the life of the window and not on disk: one entry
// per process seen in tree view, keyed "%d_%s" (id and name), "1" expanded or "0" collapsed. Each rebuild
// marks every entry as not seen yet (the ":" mark), visits the processes it shows and then drops the entries
// still marked, whose processes are gone.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace vantora {

class TProcessExpandedState {
public:
    static std::wstring Key(std::uint32_t APID, std::wstring_view AName);

    // Marks every entry as not seen in this rebuild.
    void BeginPass();
    // A process shown in this rebuild: an unknown one is added expanded; a known one loses its mark. Returns
    // whether its branch is open.
    bool Visit(const std::wstring& AKey);
    // Drops every entry still marked.
    void EndPass();

    // The user opened or closed a branch.
    void Set(const std::wstring& AKey, bool AExpanded);
    std::optional<bool> Find(const std::wstring& AKey) const;
    std::size_t Count() const noexcept { return FEntries.size(); }
    // "name=value" lines in no particular order, marked names prefixed ":".
    std::wstring Text() const;

private:
    struct TEntry {
        bool Expanded = true;
        bool Marked = false;
    };
    std::unordered_map<std::wstring, TEntry> FEntries;
};

} // namespace vantora
