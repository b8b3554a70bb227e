/*
 * Opens a thread for one action, checked against its owning process.
 */
#include "app/procmon/PMActions.h"

namespace vantora {

TKernelHandle OpenProcessThread(DWORD APid, DWORD ATID, DWORD AAccess) {
    // Query access is added because GetProcessIdOfThread needs it.
    TKernelHandle thread(OpenThread(AAccess | THREAD_QUERY_LIMITED_INFORMATION, FALSE, ATID));
    if (thread && GetProcessIdOfThread(thread.Get()) != APid) thread.Reset();
    return thread;
}

} // namespace vantora
