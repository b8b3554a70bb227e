#include "core/base/OSVersion.h"

namespace vantora {

TOSVersion OSVersionFromNumbers(std::uint32_t major, std::uint32_t minor, std::uint32_t build,
                                bool server) noexcept {
    if (major > 10 || (major == 10 && minor > 0))
        return server ? os2K19 : osWin10; // newer than we know: the newest generation we do
    if (major == 10) return server ? (build >= 17763 ? os2K19 : os2K16) : osWin10;
    if (major == 6) {
        switch (minor) {
        case 0:
            return server ? os2K8 : osVista;
        case 1:
            return server ? os2K8R2 : osSeven;
        case 2:
            return server ? os2K12 : osWin8;
        default:
            return server ? os2K12R2 : osBlue;
        }
    }
    if (major == 5) {
        if (minor == 0) return os2K;
        // 5.2 is Server 2003, and also 64-bit XP, which is a workstation.
        return minor == 1 || !server ? osXP : os2K3;
    }
    return osUnknown;
}

} // namespace vantora
