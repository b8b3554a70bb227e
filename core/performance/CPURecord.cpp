/*
 * Finds a processor record by its Number with a linear scan; the first match wins.
 */
#include "core/performance/CPURecord.h"

namespace vantora {

int TCPUData::GetNumberIndex(std::uint8_t ANumber) const {
    for (std::size_t i = 0; i < Items.size(); ++i)
        if (Items[i].Number == ANumber) return static_cast<int>(i);
    return -1;
}

} // namespace vantora
