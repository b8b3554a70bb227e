#pragma once
// What the Services page shows of a service: the columns of its list, the text of every cell, the type
// filter, the name filter and the colour of a row.
#include "core/controls/ColorRef.h"
#include "core/controls/ListColumnDef.h"
#include "core/services/ServiceRecord.h"
#include "core/text/LocaleFormat.h"
#include <array>
#include <string>
#include <string_view>

namespace vantora {

enum TServiceColumn {
    scPID,
    scDisplayName,
    scType,
    scStatus,
    scStartup,
    scLogOnAs,
    scGroup,
    scName,
    scVirusTotal,
    scCPU,
    scCommandLine,
    scDescription,
    scCompany,
    scVersion,
    scErrorControl,
    scInstalled,
    scStarted,
    scCount
};

extern const std::array<TListColumnDef, scCount> kServiceColumns;
// The column with the service's icon; the list starts sorted on it.
inline constexpr int kServiceMainColumn = scDisplayName;

// What the list knows of the process that hosts a service (nothing while it is not running).
struct THostFacts {
    double CPUUsage = 0;   // percent
    TDateTime Started = 0; // the process's creation time, local
};

// The status as the list shows it (1-7: "Stopped" ... "Paused", running is "Started"); empty otherwise.
std::wstring_view ServiceStatusText(std::uint32_t AStatus);
// The status as the details dialog names it (running is "Running").
std::wstring_view ServiceStatusName(std::uint32_t AStatus);
// "Automatic (Delayed Start,Trigger Start)" and the like.
std::wstring ServiceStartupText(std::int32_t AStartUp, bool ADelayed, bool ATriggerStart);
// The account after its last path delimiter, first letter upper-cased ("NT AUTHORITY\system" -> "System").
std::wstring ServiceLogOnAs(std::wstring_view AObjectName);
// "Ignore", "Normal", "Severe", "Critical"; the number itself for any other value.
std::wstring ServiceErrorControlName(std::int32_t AErrCtrl);

// The text of a cell; a record with an empty Name shows nothing. AHost is the hosting process, when known.
std::wstring ServiceColumnText(const TServiceRecord& ARecord, int AColumn, const THostFacts* AHost,
                               const TLocaleFormat& ALocale = InvariantLocale());

// < 0, 0 or > 0: the order of two records by a column, on the records themselves (numbers and times as
// such, texts without regard to case), without making cell texts: a list of a few hundred services is
// sorted on every rebuild. AHostA and AHostB are the hosting processes, when known.
int CompareServiceColumn(const TServiceRecord& A, const TServiceRecord& B, int AColumn,
                         const THostFacts* AHostA, const THostFacts* AHostB);

// The type filter: "Services", "Drivers", "All".
inline constexpr const wchar_t* kServiceFilterItems[] = {L"Services", L"Drivers", L"All"};
// The types an item of the type filter stands for (an index out of range stands for "Services").
TServiceTypes ServiceFilterTypes(int AItemIndex);
// A service shows when its type is in ATypes and the name filter is empty, or when the name filter occurs
// (without regard to case) in its display name, its name or its file description, whatever its type.
bool PassesServiceFilter(const TServiceRecord& ARecord, TServiceTypes ATypes, std::wstring_view AFilter);

// The text colour of a row: disabled services grey, running ones blue (sky blue in the dark style); other
// rows, and every selected row, keep the list's own colours (nothing returned).
enum TServiceColorRule { scrNormal, scrDisabled, scrRunning };
TServiceColorRule ServiceColorRule(const TServiceRecord& ARecord);
inline constexpr TColorRef kServiceDisabledColor = MakeColorRef(0x80, 0x80, 0x80);
inline constexpr TColorRef kServiceRunningLight = MakeColorRef(0, 0, 0xFF);
inline constexpr TColorRef kServiceRunningDark = MakeColorRef(0xA6, 0xCA, 0xF0);
// The colour of a row's text: the rule's colour, else ANormal; ASelection for a selected row.
TColorRef ServiceRowTextColor(const TServiceRecord& ARecord, bool ASelected, bool ADark, TColorRef ANormal,
                              TColorRef ASelection);

} // namespace vantora
