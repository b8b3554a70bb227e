/*
 * Keeps each tree branch's open or closed state across rebuilds by mark and sweep over a map keyed
 * by id and name. A rebuild calls BeginPass, then Visit for each shown process, then EndPass; Set
 * and Find may come at any time.
 */
#include "core/processlist/ProcessExpandedState.h"
#include <iterator>

namespace vantora {

std::wstring TProcessExpandedState::Key(std::uint32_t APID, std::wstring_view AName) {
    // 1234 and "app.exe" give "1234_app.exe", so a reused id with a new name gets its own entry.
    std::wstring key = std::to_wstring(APID);
    key += L'_';
    key += AName;
    return key;
}

void TProcessExpandedState::BeginPass() {
    for (auto& [key, entry] : FEntries)
        entry.Marked = true;
}

bool TProcessExpandedState::Visit(const std::wstring& AKey) {
    auto [it, added] = FEntries.try_emplace(AKey);
    it->second.Marked = false;
    return it->second.Expanded;
}

void TProcessExpandedState::EndPass() {
    std::erase_if(FEntries, [](const auto& AItem) { return AItem.second.Marked; });
}

void TProcessExpandedState::Set(const std::wstring& AKey, bool AExpanded) {
    // Adds an unknown key as well.
    FEntries[AKey].Expanded = AExpanded;
}

std::optional<bool> TProcessExpandedState::Find(const std::wstring& AKey) const {
    const auto it = FEntries.find(AKey);
    if (it == FEntries.end()) return std::nullopt;
    return it->second.Expanded;
}

std::wstring TProcessExpandedState::Text() const {
    std::wstring text;
    for (const auto& [key, entry] : FEntries) {
        if (entry.Marked) text += L':';
        text += key;
        text += entry.Expanded ? L"=1\r\n" : L"=0\r\n";
    }
    return text;
}

} // namespace vantora
