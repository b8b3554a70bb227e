#pragma once
// The process monitor's sources on the real system: the kernel's process snapshot, the machine's processor,
// memory and power figures, and record filling through the first-sight evaluator.
#include "core/process/ProcessSamplerSources.h"
#include <memory>

namespace vantora {

struct TProcessMonitorSources {
    std::unique_ptr<IProcessSnapshotSource> Snapshot;
    std::unique_ptr<ISystemFigureSource> Figures;
    std::unique_ptr<IProcessRecordFiller> Filler;
};

TProcessMonitorSources SystemProcessMonitorSources();

} // namespace vantora
