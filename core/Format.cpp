/*
 * Formats a byte count with two decimals in the largest power-of-1024 unit that the rounded count
 * reaches; 1023.6 rounds to 1024, so it prints "1.00 KB" rather than "1023.60 B".
 */
#include "core/Format.h"
#include <cmath>
#include <cstdio>

namespace vantora {

std::wstring FormatSize(double bytes) {
    const double rounded = std::nearbyint(bytes);
    wchar_t buf[64];
    if (rounded >= 1073741824.0)
        std::swprintf(buf, 64, L"%1.2f GB", bytes / 1073741824.0);
    else if (rounded >= 1048576.0)
        std::swprintf(buf, 64, L"%1.2f MB", bytes / 1048576.0);
    else if (rounded >= 1024.0)
        std::swprintf(buf, 64, L"%1.2f KB", bytes / 1024.0);
    else
        std::swprintf(buf, 64, L"%1.2f B", bytes);
    return buf;
}

} // namespace vantora
