/*
 * Gives the process list its column table and, for each column, the cell text and the order of two
 * records. ProcessColumnText and CompareProcessColumn switch on the same TProcessColumn values.
 * Sorting always reads the raw fields, so a column whose text is blanked or replaced still sorts
 * by its number. Small rates show as empty text, and the VirusTotal column sorts by texts that a
 * caller supplies through AResultText.
 */
#include "core/processlist/ProcessColumns.h"
#include <algorithm>
#include "core/text/CaseFold.h"
#include "core/process/DpiAwareness.h"
#include "core/text/Format.h"
#include "core/text/FormatDuration.h"
#include "core/base/Rounding.h"

namespace vantora {

// One row per TProcessColumn in enum order: the array is sized by pcCount and indexed by those
// values, so a new column needs an enum value and a row at the same place.
const std::array<TListColumnDef, pcCount> kProcessColumns = {{
    {L"PID", TTextAlign::taRightJustify, 60, 10, true},
    {L"Parent PID", TTextAlign::taRightJustify, 50, 10, false},
    {L"Session", TTextAlign::taRightJustify, 50, 10, true},
    {L"Name", TTextAlign::taLeftJustify, 300, 150, true},
    {L"Platform", TTextAlign::taCenter, 50, 10, true},
    {L"Priority", TTextAlign::taRightJustify, 50, 10, false},
    {L"CPU", TTextAlign::taRightJustify, 50, 10, true},
    {L"CPU Time", TTextAlign::taRightJustify, 100, 10, false},
    {L"I/O Read", TTextAlign::taRightJustify, 50, 10, false},
    {L"I/O Write", TTextAlign::taRightJustify, 50, 10, false},
    {L"I/O Other", TTextAlign::taRightJustify, 50, 10, false},
    {L"Threads", TTextAlign::taRightJustify, 50, 10, false},
    {L"Handles", TTextAlign::taRightJustify, 50, 10, false},
    {L"GDI Handles", TTextAlign::taLeftJustify, 50, 10, false},
    {L"USER Handles", TTextAlign::taLeftJustify, 50, 10, false},
    {L"Private Bytes", TTextAlign::taRightJustify, 75, 10, true},
    {L"Working Set", TTextAlign::taRightJustify, 75, 10, false},
    {L"Peak Working Set", TTextAlign::taRightJustify, 75, 10, false},
    {L"Pagefile Usage", TTextAlign::taRightJustify, 75, 10, false},
    {L"Peak Pagefile Usage", TTextAlign::taRightJustify, 75, 10, false},
    {L"Page Faults", TTextAlign::taRightJustify, 50, 10, false},
    {L"Username", TTextAlign::taLeftJustify, 100, 10, false},
    {L"Domain", TTextAlign::taLeftJustify, 50, 10, false},
    {L"Created", TTextAlign::taLeftJustify, 130, 10, true},
    {L"Command Line", TTextAlign::taLeftJustify, 500, 10, false},
    {L"Description", TTextAlign::taLeftJustify, 300, 10, true},
    {L"Company", TTextAlign::taLeftJustify, 150, 10, false},
    {L"Version", TTextAlign::taLeftJustify, 100, 10, false},
    {L"Elevation", TTextAlign::taLeftJustify, 75, 10, false},
    {L"VirusTotal", TTextAlign::taCenter, 75, 10, false},
    {L"DPI Awareness", TTextAlign::taLeftJustify, 50, 10, false},
    {L"Avg CPU", TTextAlign::taRightJustify, 50, 10, false},
}};

// Used by the Avg CPU column here and by the Avg cell of the max CPU list, so both show the same
// average.
double AverageCPUUsage(const TProcessRecord& ARecord) {
    return ARecord.Performance.CPUUsage.AverageValue();
}

namespace {

std::wstring Number(std::uint64_t AValue) {
    return std::to_wstring(AValue);
}

// A rate shown only when above 0.01.
std::wstring SizeAbove(double AValue, const TLocaleFormat& ALocale) {
    // Values of 0.01 or less give empty text, so an idle process shows a blank cell instead of a
    // zero: 0.005 gives "" and 0.02 is formatted.
    return AValue > 0.01 ? FormatSize(AValue, ALocale) : std::wstring();
}
std::wstring FixedAbove(double AValue, const TLocaleFormat& ALocale) {
    return AValue > 0.01 ? FormatFixed2(AValue, ALocale) : std::wstring();
}

// A three-way result built from operator< alone; two values where neither is below the other, NaN
// included, count as equal.
template <typename T> int Order(T A, T B) {
    return A < B ? -1 : (B < A ? 1 : 0);
}

// Any column other than I/O Read or I/O Write reads the other-I/O delta, so callers pass only the
// three I/O columns.
double IORate(const TProcessRecord& R, int AColumn) {
    const TProcessPerformanceRecord& p = R.Performance;
    return AColumn == pcIORead ? p.IOReadUsage.Delta
                               : (AColumn == pcIOWrite ? p.IOWriteUsage.Delta : p.IOOtherUsage.Delta);
}

} // namespace

std::wstring ProcessColumnText(const TProcessRecord& R, int AColumn, const TLocaleFormat& ALocale) {
    const VM_COUNTERS& vm = R.VMCounters;
    switch (AColumn) {
    case pcPID:
        return Number(R.PID);
    case pcParentPID:
        return Number(R.ParentPID);
    case pcSession:
        return Number(R.SessionID);
    case pcName:
        return R.Name;
    case pcPlatform:
        // A width of 0 means unknown and shows "N/A"; 64 shows "64-bit".
        return R.Platform ? std::to_wstring(R.Platform) + L"-bit" : std::wstring(L"N/A");
    case pcPriority:
        return Number(R.BasePriority);
    case pcCPU:
        // A suspended process shows "N/A" whatever its usage, yet CompareProcessColumn still sorts
        // it by that usage.
        return R.IsSuspended ? std::wstring(L"N/A") : FixedAbove(R.Performance.CPUUsage.Value, ALocale);
    case pcCPUTime:
        // The rounded time is clamped at 0 before the unsigned cast, so a negative value shows as
        // zero instead of wrapping to a huge duration.
        return FormatTime100ns(
            static_cast<std::uint64_t>(std::max<std::int64_t>(0, R.Performance.CPUTime.RoundValue())));
    case pcIORead:
    case pcIOWrite:
    case pcIOOther:
        return SizeAbove(IORate(R, AColumn), ALocale);
    case pcThreads:
        return Number(R.ThreadCount);
    case pcHandles:
        return Number(R.HandleCount);
    case pcGDIHandles:
        return Number(R.GDIHandleCount);
    case pcUSERHandles:
        return Number(R.USERHandleCount);
    case pcPrivateBytes:
        // A private byte count of 0 shows as an empty cell, unlike the other memory columns, which
        // format 0 as a size.
        return vm.PrivatePageCount ? FormatSize(static_cast<double>(vm.PrivatePageCount), ALocale)
                                   : std::wstring();
    case pcWorkingSet:
        return FormatSize(static_cast<double>(vm.WorkingSetSize), ALocale);
    case pcPeakWorkingSet:
        return FormatSize(static_cast<double>(vm.PeakWorkingSetSize), ALocale);
    case pcPagefileUsage:
        return FormatSize(static_cast<double>(vm.PagefileUsage), ALocale);
    case pcPeakPagefileUsage:
        return FormatSize(static_cast<double>(vm.PeakPagefileUsage), ALocale);
    case pcPageFaults:
        return Number(vm.PageFaultCount);
    case pcUsername:
        return R.UserName;
    case pcDomain:
        return R.DomainName;
    case pcCreated:
        // A creation time of 0 or less shows as empty.
        return R.CreationTime > 0 ? FormatLocaleDateTime(R.CreationTime, ALocale) : std::wstring();
    case pcCommandLine:
        return R.CommandLine;
    case pcDescription:
        return R.VersionInfo.Description;
    case pcCompany:
        return R.VersionInfo.CompanyName;
    case pcVersion:
        return R.VersionInfo.FileVersion;
    case pcElevation:
        // Only codes 1 to 3 have a text and any other code shows empty; sorting uses the code, not
        // the text.
        switch (R.Elevation) {
        case 1:
            return L"N/A";
        case 2:
            return L"Full";
        case 3:
            return L"Limited";
        default:
            return {};
        }
    case pcDpiAwareness:
        return DpiAwarenessName(R.DpiAwareness);
    case pcAvgCPU:
        return FixedAbove(AverageCPUUsage(R), ALocale);
    // Also reached by pcVirusTotal, whose cell the list draws itself, and by any value outside the
    // enum.
    default:
        return {};
    }
}

int CompareProcessColumn(const TProcessRecord& A, const TProcessRecord& B, int AColumn,
                         const TReportResultText& AResultText) {
    const VM_COUNTERS &va = A.VMCounters, &vb = B.VMCounters;
    switch (AColumn) {
    case pcPID:
        return Order(A.PID, B.PID);
    case pcParentPID:
        return Order(A.ParentPID, B.ParentPID);
    case pcSession:
        return Order(A.SessionID, B.SessionID);
    case pcName:
        // Names compare without regard to case, so "a.exe" and "A.EXE" are equal and the sort
        // decides their order.
        return CompareTextNoCase(A.Name, B.Name);
    case pcPlatform:
        return Order(A.Platform, B.Platform);
    case pcPriority:
        return Order(A.BasePriority, B.BasePriority);
    case pcCPU:
        // Raw usage is compared, so values hidden by the 0.01 threshold still order among
        // themselves.
        return Order(A.Performance.CPUUsage.Value, B.Performance.CPUUsage.Value);
    case pcCPUTime:
        return Order(A.Performance.CPUTime.Value, B.Performance.CPUTime.Value);
    case pcIORead:
    case pcIOWrite:
    case pcIOOther:
        return Order(IORate(A, AColumn), IORate(B, AColumn));
    case pcThreads:
        return Order(A.ThreadCount, B.ThreadCount);
    case pcHandles:
        return Order(A.HandleCount, B.HandleCount);
    case pcGDIHandles:
        return Order(A.GDIHandleCount, B.GDIHandleCount);
    case pcUSERHandles:
        return Order(A.USERHandleCount, B.USERHandleCount);
    case pcPrivateBytes:
        return Order<std::uint64_t>(va.PrivatePageCount, vb.PrivatePageCount);
    case pcWorkingSet:
        return Order<std::uint64_t>(va.WorkingSetSize, vb.WorkingSetSize);
    case pcPeakWorkingSet:
        return Order<std::uint64_t>(va.PeakWorkingSetSize, vb.PeakWorkingSetSize);
    case pcPagefileUsage:
        return Order<std::uint64_t>(va.PagefileUsage, vb.PagefileUsage);
    case pcPeakPagefileUsage:
        return Order<std::uint64_t>(va.PeakPagefileUsage, vb.PeakPagefileUsage);
    case pcPageFaults:
        return Order(va.PageFaultCount, vb.PageFaultCount);
    case pcUsername:
        return CompareTextNoCase(A.UserName, B.UserName);
    case pcDomain:
        return CompareTextNoCase(A.DomainName, B.DomainName);
    case pcCreated:
        return Order(A.CreationTime, B.CreationTime);
    case pcCommandLine:
        return CompareTextNoCase(A.CommandLine, B.CommandLine);
    case pcDescription:
        return CompareTextNoCase(A.VersionInfo.Description, B.VersionInfo.Description);
    case pcCompany:
        return CompareTextNoCase(A.VersionInfo.CompanyName, B.VersionInfo.CompanyName);
    case pcVersion:
        return CompareTextNoCase(A.VersionInfo.FileVersion, B.VersionInfo.FileVersion);
    case pcElevation:
        return Order(A.Elevation, B.Elevation);
    case pcVirusTotal:
        // Without a result lookup, every pair of records compares equal.
        if (!AResultText) return 0;
        // A record without a SHA-1 is never looked up and sorts as empty text, together with
        // records whose report has no result text.
        return CompareTextNoCase(A.SHA1.empty() ? std::wstring() : AResultText(A.SHA1),
                                 B.SHA1.empty() ? std::wstring() : AResultText(B.SHA1));
    case pcDpiAwareness:
        // Compared by the awareness's underlying value, not by the name shown.
        return Order(static_cast<int>(A.DpiAwareness), static_cast<int>(B.DpiAwareness));
    case pcAvgCPU:
        return Order(AverageCPUUsage(A), AverageCPUUsage(B));
    default:
        // Unknown columns order nothing: every pair is equal.
        return 0;
    }
}

} // namespace vantora
