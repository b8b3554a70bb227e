#pragma once
// The operating-system generation that every Windows-version test of the program compares with.
#include <cstdint>

namespace vantora {

enum TOSVersion : std::uint8_t {
    osUnknown,
    os2K,
    osXP,
    os2K3,
    osVista,
    os2K8,
    osSeven,
    os2K8R2,
    osWin8,
    os2K12,
    osBlue,
    os2K12R2,
    osWin10,
    os2K16,
    os2K19
};

// The generation of a system with these version numbers; server marks a server product (not a workstation).
// Server 2019 and later report 10.0 with a build from 17763 on.
TOSVersion OSVersionFromNumbers(std::uint32_t major, std::uint32_t minor, std::uint32_t build,
                                bool server) noexcept;

} // namespace vantora
