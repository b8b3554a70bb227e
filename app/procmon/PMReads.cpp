/*
 * Supplies the system versions of the window's blocking reads and the pool they run on.
 * SystemPMReads builds one shared TPMReads on its first call and returns that same object to every
 * caller. The environment and mitigation reads open the recorded process themselves and turn a
 * failed open into no value. PMReadTasks allocates its two-worker pool once and never frees it.
 */
#include "app/procmon/PMReads.h"
#include "engine/ProcessActions.h"
#include "engine/ProcessDetails.h"
#include "platform/files/VersionResourceFile.h"
#include "platform/procmon/MitigationPolicies.h"
#include "platform/process/ProcessMemory.h"

namespace vantora {

namespace {

std::optional<std::vector<TEnvironmentEntry>> PMReadEnvironment(const TProcessRecord& ARecord) {
    // The 32-bit build cannot read a 64-bit process's blocks.
    if (!StartupBlocksReadable(ARecord.Platform)) return std::nullopt;
    // Reading the environment block needs memory-read rights as well as query rights.
    const TKernelHandle process = OpenRecordedProcess(ARecord, PROCESS_VM_READ | PROCESS_QUERY_INFORMATION);
    // A failed open gives no value, which callers can tell apart from an empty environment.
    if (!process) return std::nullopt;
    std::vector<std::wstring> lines;
    GetProcessEnvironment(ARecord.PID, process.Get(), lines);
    std::vector<TEnvironmentEntry> entries;
    entries.reserve(lines.size());
    for (const std::wstring& line : lines)
        entries.push_back(SplitEnvironmentLine(line));
    return entries;
}

std::optional<std::vector<TMitigationRow>> PMReadMitigations(const TProcessRecord& ARecord) {
    const TKernelHandle process = OpenRecordedProcess(ARecord);
    // Opened with OpenRecordedProcess's default access; a failed open gives no value, the same as
    // when the policies are unavailable.
    return process ? QueryMitigationRows(process.Get()) : std::nullopt;
}

} // namespace

std::shared_ptr<const TPMReads> SystemPMReads() {
    static const auto reads = std::make_shared<const TPMReads>(TPMReads{
        .Environment = PMReadEnvironment,
        .VersionResource = [](const std::wstring& AFileName) { return ReadVersionResource(AFileName); },
        .ImageFile = ReadPMImageFile,
        .Mitigations = PMReadMitigations,
    });
    return reads;
}

TTaskPool& PMReadTasks() {
    static TTaskPool* pool = new TTaskPool(2);
    return *pool;
}

} // namespace vantora
