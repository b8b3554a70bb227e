#pragma once
// Which services depend on a service, found by exact service name in their dependency lists.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vantora {

// One service and the names in its dependency list (services, and load-order groups with a "+" prefix).
struct TServiceDependency {
    std::wstring Name;
    std::vector<std::wstring> DependOn;
};

// The entries of a dependency list joined with "," (as TServiceRecord keeps it); empty entries are dropped.
std::vector<std::wstring> SplitDependencyList(std::wstring_view AJoined);

// Whether the joined list names AName as a whole entry (without regard to case). A service whose name merely
// contains AName, or a load-order group of that name ("+Name"), does not count.
bool DependencyListNames(std::wstring_view AJoined, std::wstring_view AName);

// All services that depend on AName directly or through other services, in post-order: every service comes
// after the services that depend on it, so stopping in list order is safe, and each service is listed once.
// AName itself is not listed. AAccept, when given, filters the dependants (for example: running only); a
// dependant it rejects is neither listed nor followed.
std::vector<std::wstring> CollectDependants(std::wstring_view AName,
                                            const std::vector<TServiceDependency>& AGraph,
                                            const std::function<bool(const std::wstring&)>& AAccept = {});

} // namespace vantora
