/*
 * Resets a process record with fresh empty lists, releases its list references, and finds a thread
 * by a linear search of the shared thread list.
 */
#include "core/process/ProcessRecord.h"

namespace vantora {

void TProcessRecord::Initialize() {
    *this = TProcessRecord{};
    ThreadList = std::make_shared<TThreadList>();
    ModuleList = std::make_shared<TModuleList>();
    HandleList = std::make_shared<THandleList>();
}

void TProcessRecord::Finalize() {
    ThreadList.reset();
    ModuleList.reset();
    HandleList.reset();
}

int TProcessRecord::IndexOfThread(std::uint32_t ATID) const {
    if (!ThreadList) return -1;
    for (std::size_t i = 0; i < ThreadList->size(); ++i)
        if ((*ThreadList)[i].ID == ATID) return static_cast<int>(i);
    return -1;
}

} // namespace vantora
