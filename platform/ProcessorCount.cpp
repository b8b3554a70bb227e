/*
 * Reports the system's logical processor count, never less than one.
 */
#include "platform/ProcessorCount.h"
#include <windows.h>

namespace vantora {

unsigned LogicalProcessorCount() noexcept {
    SYSTEM_INFO si{};
    GetSystemInfo(&si);
    return si.dwNumberOfProcessors ? si.dwNumberOfProcessors : 1;
}

} // namespace vantora
