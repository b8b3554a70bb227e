/*
 * Splits joined dependency lists and walks a dependency graph backwards to find every service that
 * depends on a given one. TWalk searches depth-first and scans the whole graph at each step for
 * services listing the current name. It recurses before appending, so dependants of a dependant
 * come first. Every name comparison ignores case, in the visited set as well as in the result.
 */
#include "core/services/ServiceDependants.h"
#include "core/text/CaseFold.h"
#include <algorithm>
#include <set>

namespace vantora {

std::vector<std::wstring> SplitDependencyList(std::wstring_view AJoined) {
    std::vector<std::wstring> items;
    std::size_t pos = 0;
    // The loop runs up to pos equal to the size so that the last entry is taken: "A,,B," gives A
    // and B, with the empty pieces skipped.
    while (pos <= AJoined.size()) {
        const std::size_t comma = std::min(AJoined.find(L',', pos), AJoined.size());
        if (comma > pos) items.emplace_back(AJoined.substr(pos, comma - pos));
        pos = comma + 1;
    }
    return items;
}

bool DependencyListNames(std::wstring_view AJoined, std::wstring_view AName) {
    // Only whole entries match: "Tcpip" does not match "Tcpip6", and "+Name" is not "Name".
    for (const auto& item : SplitDependencyList(AJoined))
        if (SameTextNoCase(item, AName)) return true;
    return false;
}

namespace {

struct TWalk {
    const std::vector<TServiceDependency>& Graph;
    const std::function<bool(const std::wstring&)>& Accept;
    std::set<std::wstring, TLessNoCase> Visited;
    std::vector<std::wstring> Result;

    void Visit(std::wstring_view AName) {
        // The visited set ends cycles and repeated visits; a name already seen returns without
        // another scan of the graph.
        if (!Visited.emplace(AName).second) return;
        for (const auto& svc : Graph) {
            const bool depends = std::any_of(svc.DependOn.begin(), svc.DependOn.end(),
                                             [&](const std::wstring& d) { return SameTextNoCase(d, AName); });
            // A rejected dependant is never visited, so services that depend on it are reached
            // only through other paths.
            if (!depends || (Accept && !Accept(svc.Name))) continue;
            Visit(svc.Name);
            // A service reached again through a second dependency is not visited again, but it
            // would be appended twice without this check.
            const bool listed = std::any_of(Result.begin(), Result.end(), [&](const std::wstring& r) {
                return SameTextNoCase(r, svc.Name);
            });
            if (!listed) Result.push_back(svc.Name);
        }
    }
};

} // namespace

std::vector<std::wstring> CollectDependants(std::wstring_view AName,
                                            const std::vector<TServiceDependency>& AGraph,
                                            const std::function<bool(const std::wstring&)>& AAccept) {
    TWalk walk{AGraph, AAccept, {}, {}};
    walk.Visit(AName);
    // A cycle through AName (possible in a damaged configuration) must not put it into its own list.
    std::erase_if(walk.Result, [&](const std::wstring& r) { return SameTextNoCase(r, AName); });
    return std::move(walk.Result);
}

} // namespace vantora
