/*
 * Fills a property tree for one process and keeps its figures current. Build clears and recreates
 * every row in a fixed order between BeginRebuild and EndRebuild, then calls Update once so the
 * changing figures appear at once. Update sends each figure through SetFigure, which keeps in
 * FShownKeys the numbers each row last showed and skips formatting and repainting when they
 * repeat. ReadPMImageFile gathers the image file's size and times that Build puts in the Image
 * section, leaving Read false when the path is empty or the attribute query fails.
 */
#include "app/procmon/PMProperties.h"
#include <windows.h>
#include <bit>
#include "core/performance/PerformanceFigures.h"
#include "core/process/DpiAwareness.h"
#include "core/text/Format.h"
#include "core/text/FormatDuration.h"
#include "platform/text/LocalTime.h"
#include "platform/text/UserLocale.h"

namespace vantora {

namespace {

std::wstring PMDateText(TDateTime AValue) {
    // A zero time gives an empty cell instead of being formatted as a date.
    return AValue == 0 ? std::wstring() : FormatLocaleDateTime(AValue, UserLocale());
}

std::wstring PMSize(double AValue) {
    return FormatSize(AValue, UserLocale());
}

std::wstring PMCount(double AValue) {
    return FormatGroupedInteger(AValue, UserLocale());
}

std::uint64_t PMFileTimeValue(const FILETIME& ATime) {
    // Joins the two 32-bit halves into one 64-bit count: high 1, low 2 gives 0x100000002, that is
    // 4294967298.
    return (std::uint64_t{ATime.dwHighDateTime} << 32) | ATime.dwLowDateTime;
}

} // namespace

TPMProperties::TPMProperties(TWinControl* AParent, const TControlArgs& AArgs)
    : TPropertyTree(AParent, AArgs, 150, 160) {}

void TPMProperties::Build(const TProcessRecord& R,
                          const std::optional<std::vector<TMitigationRow>>& AMitigations,
                          const TPMImageFile& AImage, int AUSERQuota, int AGDIQuota) {
    // Stored before the rebuild because the Update call at the end of Build formats the USER and
    // GDI rows against these quotas.
    FUSERQuota = AUSERQuota;
    FGDIQuota = AGDIQuota;
    BeginRebuild();
    ClearRows();
    // ClearRows emptied every value, so the remembered keys must go too; otherwise SetFigure would
    // see an unchanged number and leave its row blank.
    FShownKeys.fill(std::nullopt);
    AddSection(piGeneral, L"General");
    AddItem(piGeneral, piPID, L"PID", std::to_wstring(R.PID));
    AddItem(piGeneral, piSession, L"Session", std::to_wstring(R.SessionID));
    AddItem(piGeneral, piParent, L"Parent process", ParentProcessText(R.ParentImage, R.ParentPID));
    // The parent's command line nests under the Parent row and is hidden further down when it is
    // empty.
    AddItem(piParent, piParentCmd, L"Commandline", R.ParentCmd);
    AddItem(piGeneral, piChildren, L"Child processes");
    AddItem(piGeneral, piCreated, L"Created", PMDateText(R.CreationTime));
    AddItem(piGeneral, piDpi, L"DPI Awareness", DpiAwarenessName(R.DpiAwareness));
    // With no value the section is left out entirely, while an empty vector still gives a
    // collapsed section with no rows.
    if (AMitigations) {
        AddRow({.Id = piMitigation, .Caption = L"Mitigation policies", .Section = true, .Expanded = false});
        // Mitigation ids start at 1000, above every fixed id, so they cannot collide; they also
        // fall outside FShownKeys and are only ever set here.
        int id = piFirstMitigationRow;
        for (const TMitigationRow& row : *AMitigations)
            AddItem(piMitigation, id++, row.Caption, row.Value);
    }
    AddRow({.Id = piImage, .Caption = L"Image", .Section = true, .Expanded = false});
    AddItem(piImage, piFilename, L"Filename", R.ImageName);
    AddItem(piImage, piPlatform, L"Platform", PlatformText(R.Platform));
    // An image file that could not be read leaves its four rows empty rather than showing zeros.
    AddItem(piImage, piSize, L"Size", AImage.Read ? PMSize(static_cast<double>(AImage.Size)) : L"");
    AddItem(piImage, piFileCreated, L"Created", AImage.Read ? PMDateText(AImage.Created) : L"");
    AddItem(piImage, piFileModified, L"Modified", AImage.Read ? PMDateText(AImage.Modified) : L"");
    AddItem(piImage, piFileAccessed, L"Accessed", AImage.Read ? PMDateText(AImage.Accessed) : L"");
    AddSection(piPerformance, L"Performance");
    AddItem(piPerformance, piThreads, L"Threads");
    AddItem(piPerformance, piWindows, L"Windows");
    AddItem(piPerformance, piHandles, L"Handles");
    AddItem(piPerformance, piUSER, L"USER Handles");
    AddItem(piPerformance, piGDI, L"GDI Handles");
    // A plain row given a parent, so CPU, Memory and I/O nest as expandable rows inside the
    // Performance section.
    AddRow({.Id = piCPU, .Caption = L"CPU"}, piPerformance);
    AddItem(piCPU, piAverage, L"Average usage");
    AddItem(piCPU, piBasePriority, L"Base Priority");
    AddItem(piCPU, piTotalTime, L"Total time");
    AddItem(piCPU, piKernelTime, L"Kernel time");
    AddItem(piCPU, piUserTime, L"User time");
    AddItem(piCPU, piCycles, L"Cycles");
    AddRow({.Id = piMemory, .Caption = L"Memory"}, piPerformance);
    AddItem(piMemory, piPrivate, L"Private bytes");
    AddItem(piPrivate, piPrivateChildren, L"Including child instances");
    AddItem(piMemory, piWorkingSet, L"Working set");
    AddItem(piWorkingSet, piWorkingSetPeak, L"Peak");
    AddItem(piMemory, piVirtual, L"Virtual size");
    AddItem(piVirtual, piVirtualPeak, L"Peak");
    AddItem(piMemory, piPageFaults, L"Page fault count");
    AddRow({.Id = piIO, .Caption = L"I/O"}, piPerformance);
    AddItem(piIO, piRead, L"Read transfer count");
    AddItem(piRead, piReadOps, L"Operation count");
    AddItem(piIO, piWrite, L"Write transfer count");
    AddItem(piWrite, piWriteOps, L"Operation count");
    AddItem(piIO, piOther, L"Other transfer count");
    AddItem(piOther, piOtherOps, L"Operation count");
    // Hidden only after the row exists, since the row is added above even when the text is empty.
    SetRowHidden(piParentCmd, R.ParentCmd.empty());
    EndRebuild();
    // Fills every figure row; this works because the keys were reset above.
    Update(R);
}

template <typename Format>
void TPMProperties::SetFigure(int AId, std::uint64_t AKey, std::uint64_t AKey2, Format&& AFormat) {
    // AId must be below piFirstMitigationRow, the array's size; only fixed ids come here.
    std::optional<TFigureKey>& shown = FShownKeys[static_cast<std::size_t>(AId)];
    const TFigureKey key{AKey, AKey2};
    // An empty optional never equals a key, so the first call after Build always writes the row.
    if (shown == key) return;
    shown = key;
    SetValue(AId, AFormat());
}

void TPMProperties::Update(const TProcessRecord& R) {
    // Each figure is formatted only when the number behind it changed, and only its row repaints: an idle
    // process changes a handful of rows a second.
    SetFigure(piChildren, static_cast<std::uint32_t>(R.ChildCount), 0,
              [&] { return std::to_wstring(R.ChildCount); });
    SetFigure(piThreads, R.ThreadCount, 0, [&] { return std::to_wstring(R.ThreadCount); });
    SetFigure(piWindows, static_cast<std::uint32_t>(R.WindowCount), 0,
              [&] { return std::to_wstring(R.WindowCount); });
    SetFigure(piHandles, R.HandleCount, 0, [&] { return std::to_wstring(R.HandleCount); });
    SetFigure(piUSER, R.USERHandleCount, 0, [&] { return HandleQuotaText(R.USERHandleCount, FUSERQuota); });
    SetFigure(piGDI, R.GDIHandleCount, 0, [&] { return HandleQuotaText(R.GDIHandleCount, FGDIQuota); });
    const TSample& cpu = R.Performance.CPUUsage;
    // The double's bit pattern serves as the key, so any change to the accumulated value (0.5 to
    // 0.75, say) together with the count reformats the row without a lossy conversion to an
    // integer.
    SetFigure(piAverage, std::bit_cast<std::uint64_t>(cpu.AccumulatedValue),
              static_cast<std::uint64_t>(cpu.AccumulatedCount),
              [&] { return AverageUsageText(cpu.AccumulatedValue, cpu.AccumulatedCount, UserLocale()); });
    SetFigure(piBasePriority, R.BasePriority, 0, [&] { return std::to_wstring(R.BasePriority); });
    // Keyed on both times, so a change in either one reformats the sum.
    SetFigure(piTotalTime, R.KernelTime, R.UserTime,
              [&] { return FormatTime100ns(R.KernelTime + R.UserTime); });
    SetFigure(piKernelTime, R.KernelTime, 0, [&] { return FormatTime100ns(R.KernelTime); });
    SetFigure(piUserTime, R.UserTime, 0, [&] { return FormatTime100ns(R.UserTime); });
    SetFigure(piCycles, R.Cycles, 0, [&] { return PMCount(static_cast<double>(R.Cycles)); });
    const auto& vm = R.VMCounters;
    // Helpers for single-number rows; the inner lambda runs inside SetFigure, so capturing AValue
    // by reference is enough.
    auto size = [this](int AId, std::uint64_t AValue) {
        SetFigure(AId, AValue, 0, [&] { return PMSize(static_cast<double>(AValue)); });
    };
    auto count = [this](int AId, std::uint64_t AValue) {
        SetFigure(AId, AValue, 0, [&] { return PMCount(static_cast<double>(AValue)); });
    };
    size(piPrivate, vm.PrivatePageCount);
    if (R.ChildInstancesPrivateBytes != 0)
        SetFigure(piPrivateChildren, vm.PrivatePageCount, R.ChildInstancesPrivateBytes, [&] {
            return PMSize(static_cast<double>(vm.PrivatePageCount) +
                          static_cast<double>(R.ChildInstancesPrivateBytes));
        });
    else if (const int node = NodeById(piPrivate); node != kNoNode && Nodes().Expanded(node))
        SetExpanded(node, false);
    size(piWorkingSet, vm.WorkingSetSize);
    size(piWorkingSetPeak, vm.PeakWorkingSetSize);
    size(piVirtual, vm.VirtualSize);
    size(piVirtualPeak, vm.PeakVirtualSize);
    count(piPageFaults, vm.PageFaultCount);
    const auto& io = R.IOCounters;
    // QuadPart is a signed LARGE_INTEGER; the counts are non-negative and are taken as unsigned
    // keys.
    size(piRead, static_cast<std::uint64_t>(io.ReadTransferCount.QuadPart));
    count(piReadOps, static_cast<std::uint64_t>(io.ReadOperationCount.QuadPart));
    size(piWrite, static_cast<std::uint64_t>(io.WriteTransferCount.QuadPart));
    count(piWriteOps, static_cast<std::uint64_t>(io.WriteOperationCount.QuadPart));
    size(piOther, static_cast<std::uint64_t>(io.OtherTransferCount.QuadPart));
    count(piOtherOps, static_cast<std::uint64_t>(io.OtherOperationCount.QuadPart));
}

std::wstring TPMProperties::ValueOf(int AId) const {
    const TPropertyRow* row = RowById(AId);
    // An unknown id gives an empty string rather than failing.
    return row ? row->Value : std::wstring();
}

TPMImageFile ReadPMImageFile(const std::wstring& APath) {
    TPMImageFile file;
    WIN32_FILE_ATTRIBUTE_DATA data{};
    // An empty path returns before the system call; on any failure Read stays false and every
    // figure stays zero.
    if (APath.empty() || !GetFileAttributesExW(APath.c_str(), GetFileExInfoStandard, &data)) return file;
    file.Read = true;
    file.Size = (std::uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
    file.Created = FileTimeToLocalDateTime(PMFileTimeValue(data.ftCreationTime), true);
    file.Modified = FileTimeToLocalDateTime(PMFileTimeValue(data.ftLastWriteTime), true);
    file.Accessed = FileTimeToLocalDateTime(PMFileTimeValue(data.ftLastAccessTime), true);
    return file;
}

} // namespace vantora
