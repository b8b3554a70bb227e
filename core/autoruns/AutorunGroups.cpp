/*
 * Filters autorun entries by name or command line and sorts them into groups that hold indexes
 * into the entries. The browser-helper group and the scheduler group are created first, in slots 0
 * and 1. Every other entry joins the group whose path matches its own without regard to case, or
 * starts a new group at the end. An empty browser-helper group is dropped last, which leaves the
 * scheduler group first.
 */
#include "core/autoruns/AutorunGroups.h"
#include "core/text/CaseFold.h"

namespace vantora {

bool AutorunPassesFilter(const TAutorun& AEntry, std::wstring_view AFilter) {
    return AFilter.empty() || ContainsTextNoCase(AEntry.Name, AFilter) ||
           ContainsTextNoCase(AEntry.CmdLine, AFilter);
}

std::vector<TAutorunGroup> GroupAutoruns(const std::vector<TAutorun>& AEntries, std::wstring_view AFilter) {
    std::vector<TAutorunGroup> groups;
    groups.push_back({arlBHO, kBHOGroup, {}});
    groups.push_back({arlTaskScheduler, kTaskSchedulerGroup, {}});
    for (std::size_t i = 0; i < AEntries.size(); ++i) {
        const TAutorun& e = AEntries[i];
        if (!AutorunPassesFilter(e, AFilter)) continue;
        TAutorunGroup* group = nullptr;
        if (e.Location == arlBHO)
            group = &groups[0];
        else if (e.Location == arlTaskScheduler)
            group = &groups[1];
        else {
            // Path groups start at slot 2 and are searched linearly; the pointer is used before
            // the next emplace_back can move the vector.
            for (std::size_t g = 2; g < groups.size() && !group; ++g)
                if (SameTextNoCase(groups[g].Path, e.Path)) group = &groups[g];
            if (!group) group = &groups.emplace_back(TAutorunGroup{e.Location, e.Path, {}});
        }
        group->Entries.push_back(i);
    }
    // Slot 0 is the browser-helper group.
    if (groups[0].Entries.empty()) groups.erase(groups.begin());
    return groups;
}

std::wstring AutorunGroupCaption(const TAutorunGroup& AGroup) {
    return AGroup.Path + L" (" + std::to_wstring(AGroup.Entries.size()) + L")";
}

} // namespace vantora
