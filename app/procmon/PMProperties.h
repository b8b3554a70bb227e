#pragma once
// The property tree of the process monitor window: General, the mitigation policies, Image, and the
// Performance section with its CPU, Memory and I/O rows. Built once at opening with every row; the rows that
// change are set again by each refresh.
#include <array>
#include <optional>
#include <utility>
#include <vector>
#include "core/process/ProcessRecord.h"
#include "core/procmon/PMTexts.h"
#include "ui/lists/PropertyTree.h"

namespace vantora {

// The image file's size and times, read once at opening; empty when the file cannot be read.
struct TPMImageFile {
    bool Read = false;
    std::uint64_t Size = 0;
    TDateTime Created = 0, Modified = 0, Accessed = 0;
};

class TPMProperties : public TPropertyTree {
public:
    // The row ids that a refresh sets, and those tests read.
    enum : int {
        piGeneral = 1,
        piPID,
        piSession,
        piParent,
        piParentCmd,
        piChildren,
        piCreated,
        piDpi,
        piMitigation,
        piImage,
        piFilename,
        piPlatform,
        piSize,
        piFileCreated,
        piFileModified,
        piFileAccessed,
        piPerformance,
        piThreads,
        piWindows,
        piHandles,
        piUSER,
        piGDI,
        piCPU,
        piAverage,
        piBasePriority,
        piTotalTime,
        piKernelTime,
        piUserTime,
        piCycles,
        piMemory,
        piPrivate,
        piPrivateChildren,
        piWorkingSet,
        piWorkingSetPeak,
        piVirtual,
        piVirtualPeak,
        piPageFaults,
        piIO,
        piRead,
        piReadOps,
        piWrite,
        piWriteOps,
        piOther,
        piOtherOps,
        piFirstMitigationRow = 1000,
    };

    TPMProperties(TWinControl* AParent, const TControlArgs& AArgs);

    // All rows with the figures known at opening; AMitigations: nothing before Windows 8 (no section).
    void Build(const TProcessRecord& ARecord, const std::optional<std::vector<TMitigationRow>>& AMitigations,
               const TPMImageFile& AImage, int AUSERQuota, int AGDIQuota);
    // The figures of each refresh.
    void Update(const TProcessRecord& ARecord);
    // The value shown in row AId ("" for no such row).
    std::wstring ValueOf(int AId) const;

private:
    // Sets row AId to AFormat() unless it already shows the figure of the numbers AKey, AKey2.
    template <typename Format>
    void SetFigure(int AId, std::uint64_t AKey, std::uint64_t AKey2, Format&& AFormat);

    using TFigureKey = std::pair<std::uint64_t, std::uint64_t>;
    int FUSERQuota = 0, FGDIQuota = 0;
    // The numbers each refreshed row shows, by row id.
    std::array<std::optional<TFigureKey>, piFirstMitigationRow> FShownKeys{};
};

// Reads the image file's size and times (a metadata call, no read of the file).
TPMImageFile ReadPMImageFile(const std::wstring& APath);

} // namespace vantora
