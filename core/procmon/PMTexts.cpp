/*
 * Produces the process monitor window's strings that come from plain numbers: its title and
 * caption, thread-state and wait-reason names looked up by value in fixed tables, mitigation
 * policy rows from a per-policy table of flag names, priority class captions and property figures.
 * It also holds the I/O chart axis rule, the chart span title and the opening bounds of a new
 * window. Every function reads only constant tables and its arguments, so calls need no order.
 */
#include "core/procmon/PMTexts.h"
#include <algorithm>
#include <cmath>
#include <cwchar>
#include <iterator>
#include "core/process/PriorityClass.h"
#include "core/text/Format.h"

namespace vantora {

namespace {

// The thread states and wait reasons by their values in the kernel's enumerations.
constexpr const wchar_t* kPMThreadStates[] = {
    L"Initialized", L"Ready",      L"Running",       L"Standby",          L"Terminated",
    L"Wait",        L"Transition", L"DeferredReady", L"GateWaitObsolete", L"WaitingForProcessInSwap"};
constexpr const wchar_t* kPMWaitReasons[] = {L"Executive",        L"FreePage",          L"PageIn",
                                             L"PoolAllocation",   L"DelayExecution",    L"Suspended",
                                             L"UserRequest",      L"WrExecutive",       L"WrFreePage",
                                             L"WrPageIn",         L"WrPoolAllocation",  L"WrDelayExecution",
                                             L"WrSuspended",      L"WrUserRequest",     L"WrSpare0",
                                             L"WrQueue",          L"WrLpcReceive",      L"WrLpcReply",
                                             L"WrVirtualMemory",  L"WrPageOut",         L"WrRendezvous",
                                             L"WrKeyedEvent",     L"WrTerminated",      L"WrProcessInSwap",
                                             L"WrCpuRateControl", L"WrCalloutStack",    L"WrKernel",
                                             L"WrResource",       L"WrPushLock",        L"WrMutex",
                                             L"WrQuantumEnd",     L"WrDispatchInt",     L"WrPreempted",
                                             L"WrYieldExecution", L"WrFastMutex",       L"WrGuardedMutex",
                                             L"WrRundown",        L"WrAlertByThreadId", L"WrDeferredPreempt",
                                             L"WrPhysicalFault",  L"WrIoRing",          L"WrMdlCache"};

// The table is indexed only when the value is inside it; otherwise the number itself is returned,
// so state 12 with ten names reads "12" instead of reading past the array.
template <std::size_t N> std::wstring PMEnumName(const wchar_t* const (&ANames)[N], std::uint32_t AValue) {
    return AValue < N ? std::wstring(ANames[AValue]) : std::to_wstring(AValue);
}

// kPMPolicies has one entry per TMitigationPolicy value in enum order, because
// MitigationPolicyName and MitigationRows index it with the policy itself.
struct TPMPolicyTexts {
    const wchar_t* Name;
    // The row value of each flag bit, from bit 0 up; nullptr ends the list.
    const wchar_t* Flags[4];
};
// DEP's flags are read apart (its "permanent" field is no bit of the flags).
constexpr TPMPolicyTexts kPMPolicies[mpPolicyCount] = {
    {L"Data Execution Prevention", {}},
    {L"Address Space Layout Randomization",
     {L"Bottom-up randomization enabled", L"Force relocate images enabled", L"High entropy enabled",
      L"Stripped images disallowed"}},
    {L"Dynamic Code", {L"Dynamic code prohibited", L"Thread opt out allowed", L"Remote downgrade allowed"}},
    {L"Strict Handle Check",
     {L"Raise exception on invalid handle reference", L"Handle exceptions permanently enabled "}},
    {L"System Call Disable", {L"Win32k system calls disallowed"}},
    {L"Extension Point Disable", {L"Extension points disabled"}},
    {L"Control Flow Guard", {L"Enabled", L"Export suppression enabled", L"Strict mode enabled"}},
    {L"Binary Signature",
     {L"Only Microsoft signatures allowed", L"Only Windows Store signatures allowed",
      L"Only Microsoft, Windows Store and Windows Hardware Quality Labs signatures allowed"}},
    {L"Font Disable", {L"Non-system fonts disabled", L"Audit non-system font loading "}},
    {L"Image Load", {L"No remote images", L"No low mandatory label images", L"Prefer System32 images"}},
};

// A NaN or infinite value is shown as 0 instead of being passed on to FormatFixed2.
std::wstring PMFixed2(double AValue, const TLocaleFormat& ALocale) {
    return FormatFixed2(std::isfinite(AValue) ? AValue : 0, ALocale);
}

} // namespace

// PMTitle(1234, L"app.exe", 64) gives "[1234] app.exe (64-bit)"; with platform 0 it gives just
// "[1234] app.exe".
std::wstring PMTitle(std::uint32_t APid, std::wstring_view AName, std::uint32_t APlatform) {
    std::wstring title = L"[" + std::to_wstring(APid) + L"] " + std::wstring(AName);
    if (APlatform != 0) title += L" (" + std::to_wstring(APlatform) + L"-bit)";
    return title;
}

std::wstring PMCaption(std::wstring_view ATitle, bool ASuspended, double ACPUUsage,
                       const TLocaleFormat& ALocale) {
    // A suspended process shows no CPU figure at all.
    if (ASuspended) return std::wstring(ATitle) + L" - SUSPENDED";
    return std::wstring(ATitle) + L" - " + PMFixed2(ACPUUsage, ALocale) + L" %";
}

std::wstring ThreadStateName(std::uint32_t AState) {
    return PMEnumName(kPMThreadStates, AState);
}

std::wstring WaitReasonName(std::uint32_t AReason) {
    return PMEnumName(kPMWaitReasons, AReason);
}

std::wstring ThreadStateText(std::uint32_t AState, std::uint32_t AWaitReason) {
    return ThreadStateName(AState) + L":" + WaitReasonName(AWaitReason);
}

// The range check covers values cast into the enum from outside its range, which get an empty
// caption.
std::wstring MitigationPolicyName(TMitigationPolicy APolicy) {
    return APolicy >= 0 && APolicy < mpPolicyCount ? kPMPolicies[APolicy].Name : L"";
}

std::vector<TMitigationRow> MitigationRows(TMitigationPolicy APolicy, std::uint32_t AFlags, bool APermanent) {
    std::vector<TMitigationRow> rows;
    if (APolicy < 0 || APolicy >= mpPolicyCount) return rows;
    const std::wstring name = kPMPolicies[APolicy].Name;
    // For DEP, Permanent takes the place of Enabled, so bit 0 is not read when APermanent is set,
    // while bit 1 adds its row either way: flags 3 without permanent give Enabled and ATL thunk
    // emulation disabled.
    if (APolicy == mpDEP) {
        if (APermanent)
            rows.push_back({name, L"Permanent"});
        else if (AFlags & 1)
            rows.push_back({name, L"Enabled"});
        if (AFlags & 2) rows.push_back({name, L"ATL thunk emulation disabled"});
        return rows;
    }
    const auto& flags = kPMPolicies[APolicy].Flags;
    // The loop stops at the first nullptr or after the four slots, so bits above a policy's named
    // flags are ignored: ASLR with 0x5 gives the bottom-up and high-entropy rows, and 0x10 gives
    // none.
    for (std::size_t bit = 0; bit < std::size(flags) && flags[bit]; ++bit)
        if (AFlags & (1u << bit)) rows.push_back({name, flags[bit]});
    return rows;
}

std::optional<std::wstring> PriorityClassCaption(std::uint32_t AClass) {
    // Linear search; the first item with the class wins.
    for (const TPriorityClassItem& item : kPriorityClassItems)
        if (item.Class == AClass) return item.Caption;
    return std::nullopt;
}

std::wstring HandleQuotaText(std::int64_t ACount, std::int64_t AQuota) {
    return std::to_wstring(ACount) + L" / " + std::to_wstring(AQuota);
}

std::wstring AverageUsageText(double AAccumulated, std::uint64_t ACount, const TLocaleFormat& ALocale) {
    // A zero count gives 0.00% instead of dividing by zero; 150 accumulated over 3 samples reads
    // "50.00%".
    return PMFixed2(ACount ? AAccumulated / static_cast<double>(ACount) : 0, ALocale) + L"%";
}

std::wstring PlatformText(std::uint32_t APlatform) {
    return APlatform ? std::to_wstring(APlatform) + L"-bit" : L"N/A";
}

std::wstring ParentProcessText(std::wstring_view AParentImage, std::uint32_t AParentPid) {
    if (AParentImage.empty()) return std::to_wstring(AParentPid);
    // Only the file name after the last separator is kept: "C:\Windows\explorer.exe" with 1234
    // gives "explorer.exe (1234)".
    const std::size_t slash = AParentImage.find_last_of(L"\\/");
    const std::wstring_view file =
        slash == std::wstring_view::npos ? AParentImage : AParentImage.substr(slash + 1);
    return std::wstring(file) + L" (" + std::to_wstring(AParentPid) + L")";
}

bool IOAxisFixed(bool AShiftedAboveZero, double ANewest) {
    // Because of !(ANewest > 0), a NaN newest value compares false and keeps the axis fixed, as 0
    // and negative values do.
    return !AShiftedAboveZero && !(ANewest > 0);
}

std::wstring ChartSpanTitle(std::uint32_t AIntervalMs, std::size_t AChartPoints) {
    // The span is rounded to whole minutes, halves away from zero: 1000 ms times 90 points is 1.5
    // minutes and reads "2 min", and any span under 30 seconds reads "0 min".
    const double minutes = static_cast<double>(AIntervalMs) * static_cast<double>(AChartPoints) / 60000.0;
    return std::to_wstring(std::llround(minutes)) + L" min";
}

TPMBounds PMWindowBounds(int AWorkLeft, int AWorkTop, int AWorkWidth, int AWorkHeight) {
    TPMBounds b;
    // The width depends only on the work area's width, so a 600-wide area still gets 800. Height
    // is capped at 700, and Top puts the window's bottom on the area's bottom: area 0,0,1366,728
    // gives width 1280, height 700 and top 28.
    b.Width = AWorkWidth <= 800 ? 800 : (AWorkWidth <= 1024 ? 1024 : 1280);
    b.Height = AWorkHeight > 600 ? std::min(700, AWorkHeight) : AWorkHeight;
    b.Left = AWorkLeft;
    b.Top = AWorkTop + AWorkHeight - b.Height;
    return b;
}

} // namespace vantora
