/*
 * Applies caller-supplied stop and start actions to a service and its dependants. The caller fixes
 * the dependant order, and both functions change ADependants in place by appending the service
 * itself last before acting.
 */
#include "core/services/ServiceTree.h"
#include <algorithm>

namespace vantora {

bool StopServiceTree(const std::wstring& AName, std::vector<std::wstring>& ADependants,
                     const TServiceAction& AStop) {
    ADependants.push_back(AName);
    return std::all_of(ADependants.begin(), ADependants.end(), AStop);
}

bool RestartServiceTree(const std::wstring& AName, std::vector<std::wstring>& ADependants,
                        const TServiceAction& AStop, const TServiceAction& AStart) {
    ADependants.push_back(AName);
    for (const auto& name : ADependants)
        AStop(name);
    return std::all_of(ADependants.rbegin(), ADependants.rend(), AStart);
}

} // namespace vantora
