#pragma once
// The texts and small rules of the process monitor window that need no window: its caption, the names of
// thread states and wait reasons, the rows of the mitigation policies, the priority class names, the
// property-tree figures and the scale rule of its I/O charts.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include "core/text/LocaleFormat.h"

namespace vantora {

// "[%d] %s (%d-bit)" with the process id, name and pointer width; "[%d] %s" when the width is not known (0).
std::wstring PMTitle(std::uint32_t APid, std::wstring_view AName, std::uint32_t APlatform);
// The caption of each refresh: the title and " - SUSPENDED", else the title and the CPU usage
// ("%s - %1.2f %%").
std::wstring PMCaption(std::wstring_view ATitle, bool ASuspended, double ACPUUsage,
                       const TLocaleFormat& ALocale = InvariantLocale());

// The thread-state and wait-reason names of the kernel's enumerations; a value outside them reads as its
// number, so that a state a newer system adds still shows something.
std::wstring ThreadStateName(std::uint32_t AState);
std::wstring WaitReasonName(std::uint32_t AReason);
// "%s:%s", the state and the wait reason.
std::wstring ThreadStateText(std::uint32_t AState, std::uint32_t AWaitReason);

// The mitigation policies the window shows, in their order of rows.
enum TMitigationPolicy {
    mpDEP,
    mpASLR,
    mpDynamicCode,
    mpStrictHandleCheck,
    mpSystemCallDisable,
    mpExtensionPointDisable,
    mpControlFlowGuard,
    mpBinarySignature,
    mpFontDisable,
    mpImageLoad,
    mpPolicyCount
};
struct TMitigationRow {
    std::wstring Caption;
    std::wstring Value;
    bool operator==(const TMitigationRow&) const = default;
};
// The policy's caption ("Data Execution Prevention", ...).
std::wstring MitigationPolicyName(TMitigationPolicy APolicy);
// One row per set flag of the policy, in flag order. For DEP the flags are the system's (bit 0 enabled, bit 1
// ATL thunk emulation disabled) and APermanent is its separate "permanent" field.
std::vector<TMitigationRow> MitigationRows(TMitigationPolicy APolicy, std::uint32_t AFlags,
                                           bool APermanent = false);

// The menu caption of a priority class value ("Normal", "Idle", ...); nothing for any other value.
std::optional<std::wstring> PriorityClassCaption(std::uint32_t AClass);

// "%d / %d": a handle count and its quota.
std::wstring HandleQuotaText(std::int64_t ACount, std::int64_t AQuota);
// The average of an accumulated sample as "%1.2f%%" (0 when nothing was accumulated).
std::wstring AverageUsageText(double AAccumulated, std::uint64_t ACount,
                              const TLocaleFormat& ALocale = InvariantLocale());
// "%d-bit", or "N/A" for 0.
std::wstring PlatformText(std::uint32_t APlatform);
// "%s (%d)" with the parent's image file name and id; the id alone without an image.
std::wstring ParentProcessText(std::wstring_view AParentImage, std::uint32_t AParentPid);

// Whether an I/O chart keeps its fixed 0 to 100 axis after a refresh: only while none of its shifted points
// and not its newest value was above 0. Once a value comes in the axis follows the data.
bool IOAxisFixed(bool AShiftedAboveZero, double ANewest);
// The bottom-axis title of the charts: the span of AChartPoints refreshes of AIntervalMs as "%d min".
std::wstring ChartSpanTitle(std::uint32_t AIntervalMs, std::size_t AChartPoints);

// Where a new window opens: 800, 1024 or 1280 wide by the work area's width (at most 800, at most 1024,
// wider), 700 high where the work area is higher than 600 (never higher than the work area), at the work
// area's bottom-left corner.
struct TPMBounds {
    int Left = 0, Top = 0, Width = 0, Height = 0;
    bool operator==(const TPMBounds&) const = default;
};
TPMBounds PMWindowBounds(int AWorkLeft, int AWorkTop, int AWorkWidth, int AWorkHeight);

} // namespace vantora
