#pragma once
// What the Autoruns page shows: the entries that pass the name filter, grouped by where they live. The
// groups "Browser Helper Objects" and "Task Scheduler" come first; the browser helpers' group only when it
// has entries, the scheduler's always. Every other group is a key path or folder (told apart without regard
// to case), in the order of its first entry.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>
#include "core/autoruns/AutorunRecord.h"

namespace vantora {

inline constexpr wchar_t kBHOGroup[] = L"Browser Helper Objects";
inline constexpr wchar_t kTaskSchedulerGroup[] = L"Task Scheduler";

struct TAutorunGroup {
    TAutorunLocation Location = arlRegistry;
    std::wstring Path;
    std::vector<std::size_t> Entries; // indexes into the entries, in collection order
};

// The entry passes an empty filter, or one found (without regard to case) in its name or command line.
bool AutorunPassesFilter(const TAutorun& AEntry, std::wstring_view AFilter);
std::vector<TAutorunGroup> GroupAutoruns(const std::vector<TAutorun>& AEntries, std::wstring_view AFilter);
// "%s (%d)": the group's path and its number of entries.
std::wstring AutorunGroupCaption(const TAutorunGroup& AGroup);
// Whether the entry's row has a check box (it can be removed, or its removal be tried).
inline bool AutorunCheckable(const TAutorun& AEntry) {
    return AEntry._Removal != armNone;
}

} // namespace vantora
