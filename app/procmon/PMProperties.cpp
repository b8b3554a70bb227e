#include "app/procmon/PMProperties.h"
#include <windows.h>
#include "core/performance/PerformanceFigures.h"
#include "core/process/DpiAwareness.h"
#include "core/text/Format.h"
#include "core/text/FormatDuration.h"
#include "platform/text/LocalTime.h"
#include "platform/text/UserLocale.h"

namespace vantora {

namespace {

std::wstring PMDateText(TDateTime AValue) {
    return AValue == 0 ? std::wstring() : FormatLocaleDateTime(AValue, UserLocale());
}

std::wstring PMSize(double AValue) {
    return FormatSize(AValue, UserLocale());
}

std::wstring PMCount(double AValue) {
    return FormatGroupedInteger(AValue, UserLocale());
}

std::uint64_t PMFileTimeValue(const FILETIME& ATime) {
    return (std::uint64_t{ATime.dwHighDateTime} << 32) | ATime.dwLowDateTime;
}

} // namespace

TPMProperties::TPMProperties(TWinControl* AParent, const TControlArgs& AArgs)
    : TPropertyTree(AParent, AArgs, 150, 160) {}

void TPMProperties::Build(const TProcessRecord& R,
                          const std::optional<std::vector<TMitigationRow>>& AMitigations,
                          const TPMImageFile& AImage, int AUSERQuota, int AGDIQuota) {
    FUSERQuota = AUSERQuota;
    FGDIQuota = AGDIQuota;
    BeginRebuild();
    ClearRows();
    AddSection(piGeneral, L"General");
    AddItem(piGeneral, piPID, L"PID", std::to_wstring(R.PID));
    AddItem(piGeneral, piSession, L"Session", std::to_wstring(R.SessionID));
    AddItem(piGeneral, piParent, L"Parent process", ParentProcessText(R.ParentImage, R.ParentPID));
    AddItem(piParent, piParentCmd, L"Commandline", R.ParentCmd);
    AddItem(piGeneral, piChildren, L"Child processes");
    AddItem(piGeneral, piCreated, L"Created", PMDateText(R.CreationTime));
    AddItem(piGeneral, piDpi, L"DPI Awareness", DpiAwarenessName(R.DpiAwareness));
    if (AMitigations) {
        AddRow({.Id = piMitigation, .Caption = L"Mitigation policies", .Section = true, .Expanded = false});
        int id = piFirstMitigationRow;
        for (const TMitigationRow& row : *AMitigations)
            AddItem(piMitigation, id++, row.Caption, row.Value);
    }
    AddRow({.Id = piImage, .Caption = L"Image", .Section = true, .Expanded = false});
    AddItem(piImage, piFilename, L"Filename", R.ImageName);
    AddItem(piImage, piPlatform, L"Platform", PlatformText(R.Platform));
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
    SetRowHidden(piParentCmd, R.ParentCmd.empty());
    EndRebuild();
    Update(R);
}

void TPMProperties::Update(const TProcessRecord& R) {
    BeginUpdate();
    SetValue(piChildren, std::to_wstring(R.ChildCount));
    SetValue(piThreads, std::to_wstring(R.ThreadCount));
    SetValue(piWindows, std::to_wstring(R.WindowCount));
    SetValue(piHandles, std::to_wstring(R.HandleCount));
    SetValue(piUSER, HandleQuotaText(R.USERHandleCount, FUSERQuota));
    SetValue(piGDI, HandleQuotaText(R.GDIHandleCount, FGDIQuota));
    const TSample& cpu = R.Performance.CPUUsage;
    SetValue(piAverage, AverageUsageText(cpu.AccumulatedValue, cpu.AccumulatedCount, UserLocale()));
    SetValue(piBasePriority, std::to_wstring(R.BasePriority));
    SetValue(piTotalTime, FormatTime100ns(R.KernelTime + R.UserTime));
    SetValue(piKernelTime, FormatTime100ns(R.KernelTime));
    SetValue(piUserTime, FormatTime100ns(R.UserTime));
    SetValue(piCycles, PMCount(static_cast<double>(R.Cycles)));
    const auto& vm = R.VMCounters;
    SetValue(piPrivate, PMSize(static_cast<double>(vm.PrivatePageCount)));
    if (R.ChildInstancesPrivateBytes != 0)
        SetValue(piPrivateChildren, PMSize(static_cast<double>(vm.PrivatePageCount) +
                                           static_cast<double>(R.ChildInstancesPrivateBytes)));
    else if (const int node = NodeById(piPrivate); node != kNoNode && Nodes().Expanded(node))
        SetExpanded(node, false);
    SetValue(piWorkingSet, PMSize(static_cast<double>(vm.WorkingSetSize)));
    SetValue(piWorkingSetPeak, PMSize(static_cast<double>(vm.PeakWorkingSetSize)));
    SetValue(piVirtual, PMSize(static_cast<double>(vm.VirtualSize)));
    SetValue(piVirtualPeak, PMSize(static_cast<double>(vm.PeakVirtualSize)));
    SetValue(piPageFaults, PMCount(static_cast<double>(vm.PageFaultCount)));
    const auto& io = R.IOCounters;
    SetValue(piRead, PMSize(static_cast<double>(io.ReadTransferCount.QuadPart)));
    SetValue(piReadOps, PMCount(static_cast<double>(io.ReadOperationCount.QuadPart)));
    SetValue(piWrite, PMSize(static_cast<double>(io.WriteTransferCount.QuadPart)));
    SetValue(piWriteOps, PMCount(static_cast<double>(io.WriteOperationCount.QuadPart)));
    SetValue(piOther, PMSize(static_cast<double>(io.OtherTransferCount.QuadPart)));
    SetValue(piOtherOps, PMCount(static_cast<double>(io.OtherOperationCount.QuadPart)));
    EndUpdate();
}

std::wstring TPMProperties::ValueOf(int AId) const {
    const TPropertyRow* row = RowById(AId);
    return row ? row->Value : std::wstring();
}

TPMImageFile ReadPMImageFile(const std::wstring& APath) {
    TPMImageFile file;
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (APath.empty() || !GetFileAttributesExW(APath.c_str(), GetFileExInfoStandard, &data)) return file;
    file.Read = true;
    file.Size = (std::uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
    file.Created = FileTimeToLocalDateTime(PMFileTimeValue(data.ftCreationTime), true);
    file.Modified = FileTimeToLocalDateTime(PMFileTimeValue(data.ftLastWriteTime), true);
    file.Accessed = FileTimeToLocalDateTime(PMFileTimeValue(data.ftLastAccessTime), true);
    return file;
}

} // namespace vantora
