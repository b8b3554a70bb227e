#pragma once
// The privileges and groups of a process token, as text and attribute bits.
#include <cstdint>
#include <string>
#include <vector>

namespace vantora {

struct TPrivilegeInfo {
    std::wstring Name;        // such as "SeDebugPrivilege"
    std::wstring DisplayName; // the system's description
    std::uint32_t Flags = 0;  // enabled, enabled by default, removed

    bool operator==(const TPrivilegeInfo&) const = default;
};
using TPrivilegeList = std::vector<TPrivilegeInfo>;

struct TTokenGroupInfo {
    std::wstring SID; // text form, "S-1-..."
    std::wstring Domain;
    std::wstring Name;
    std::uint32_t Flags = 0; // group attribute bits

    bool operator==(const TTokenGroupInfo&) const = default;
};
using TTokenGroupList = std::vector<TTokenGroupInfo>;

} // namespace vantora
