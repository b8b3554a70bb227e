#pragma once
// Stopping and restarting a service together with its dependants, in an order that never stops a service
// while another still depends on it.
#include <functional>
#include <string>
#include <vector>

namespace vantora {

using TServiceAction = std::function<bool(const std::wstring& AName)>;

// Appends AName to ADependants (collected by CollectDependants) and stops the entries in that order; after
// the first failure nothing further is stopped. True when every stop succeeded.
bool StopServiceTree(const std::wstring& AName, std::vector<std::wstring>& ADependants,
                     const TServiceAction& AStop);

// Appends AName to ADependants, stops every entry in order (failures are ignored), then starts them in
// reverse order: the service itself first, each dependant before the services that depend on it. After the
// first failed start nothing further is started. True when every start succeeded.
bool RestartServiceTree(const std::wstring& AName, std::vector<std::wstring>& ADependants,
                        const TServiceAction& AStop, const TServiceAction& AStart);

} // namespace vantora
