#pragma once
// The reads of the process monitor window that can block: the image file's metadata and version resource,
// the process's mitigation policies and its live environment. They run as tasks on a pool of their own and
// hand their results to the UI thread, so that the window opens and paints without waiting for a slow disk
// or a process that is slow to answer. Tests hand in their own reads.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include "app/procmon/PMProperties.h"
#include "core/files/VersionResource.h"
#include "core/procmon/PMPageTexts.h"
#include "core/procmon/PMTexts.h"
#include "ui/tasks/TaskPool.h"

namespace vantora {

struct TPMReads {
    // The process's environment read from the process itself; nothing when it cannot be read (the process
    // ended, access denied, or a pointer width this build cannot read).
    std::function<std::optional<std::vector<TEnvironmentEntry>>(const TProcessRecord& ARecord)> Environment;
    std::function<std::optional<TVersionResource>(const std::wstring& AFileName)> VersionResource;
    std::function<TPMImageFile(const std::wstring& AFileName)> ImageFile;
    // Nothing before Windows 8 or when the process cannot be opened.
    std::function<std::optional<std::vector<TMitigationRow>>(const TProcessRecord& ARecord)> Mitigations;
};

// The reads from the system.
std::shared_ptr<const TPMReads> SystemPMReads();
// AReads, or the system's when null.
inline std::shared_ptr<const TPMReads> PMReadsOr(std::shared_ptr<const TPMReads> AReads) {
    return AReads ? std::move(AReads) : SystemPMReads();
}

// The pool the reads run on. Never destroyed: a read still waiting for the disk must neither hold up the
// program's exit nor a window that closes meanwhile (its result is dropped then).
TTaskPool& PMReadTasks();

} // namespace vantora
