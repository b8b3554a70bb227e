#pragma once
// The columns of the process list: captions, alignment, widths and default visibility, the text of every
// cell and the order of two records by a column. Numbers are compared exactly, texts without regard to
// case, the "VirusTotal" column by the result texts of the cached reports.
#include "core/controls/ListColumnDef.h"
#include "core/text/LocaleFormat.h"
#include "core/process/ProcessRecord.h"
#include <array>
#include <functional>
#include <string>

namespace vantora {

enum TProcessColumn {
    pcPID,
    pcParentPID,
    pcSession,
    pcName,
    pcPlatform,
    pcPriority,
    pcCPU,
    pcCPUTime,
    pcIORead,
    pcIOWrite,
    pcIOOther,
    pcThreads,
    pcHandles,
    pcGDIHandles,
    pcUSERHandles,
    pcPrivateBytes,
    pcWorkingSet,
    pcPeakWorkingSet,
    pcPagefileUsage,
    pcPeakPagefileUsage,
    pcPageFaults,
    pcUsername,
    pcDomain,
    pcCreated,
    pcCommandLine,
    pcDescription,
    pcCompany,
    pcVersion,
    pcElevation,
    pcVirusTotal,
    pcDpiAwareness,
    pcAvgCPU,
    pcCount
};

extern const std::array<TListColumnDef, pcCount> kProcessColumns;
// The column that carries the tree lines, the icon and the buttons.
inline constexpr int kProcessMainColumn = pcName;

// The cell text of a record (empty for the drawn "VirusTotal" column).
std::wstring ProcessColumnText(const TProcessRecord& ARecord, int AColumn,
                               const TLocaleFormat& ALocale = InvariantLocale());

// The result text of the cached report of a SHA-1 value (empty when none).
using TReportResultText = std::function<std::wstring(const std::wstring& ASHA1)>;
// < 0, 0 or > 0: the order of two records by a column.
int CompareProcessColumn(const TProcessRecord& A, const TProcessRecord& B, int AColumn,
                         const TReportResultText& AResultText = {});

// The average CPU usage of a record (0 without samples).
double AverageCPUUsage(const TProcessRecord& ARecord);

} // namespace vantora
