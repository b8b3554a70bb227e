#include "app/procmon/PMPageParts.h"
#include "platform/process/ProcessQueries.h"

namespace vantora {

TKernelHandle OpenRecordProcess(const TProcessRecord& ARecord, DWORD AAccess) {
    if (ARecord.PID == 0) return {};
    TKernelHandle process(OpenProcess(AAccess | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, ARecord.PID));
    if (!process) return {};
    // A record without the snapshot's creation time cannot be checked; the id alone is taken then.
    if (ARecord._CreateFileTime != 0 && ProcessCreationTime(process.Get()) != ARecord._CreateFileTime)
        return {};
    return process;
}

} // namespace vantora
