#pragma once
// Reverse look-up of an address: the host name the resolver knows for it.
#include "core/network/NetworkAddress.h"
#include <string>

namespace vantora {

// The host name of AAddress (AFamily AddressFamilyIPv4 or AddressFamilyIPv6), or empty when it has none or
// the look-up fails. Blocks for as long as the system's resolver takes.
std::wstring ResolveHostName(const TNetworkAddress& AAddress, std::int32_t AFamily);

} // namespace vantora
