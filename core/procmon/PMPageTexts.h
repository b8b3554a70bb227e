#pragma once
// What the detail pages of the process monitor window show, without a window: the token page's labels and
// flag texts, the cells and sort orders of the module and handle lists, the environment's name and value,
// and the fixed-information texts of the version page.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>
#include "core/handles/HandleRecord.h"
#include "core/network/NetConRecord.h"
#include "core/process/ModuleRecord.h"
#include "core/process/TokenLists.h"
#include "core/text/LocaleFormat.h"

namespace vantora {

// Token page ----------------------------------------------------------------------------------------------

// "Elevated: Yes" (2, full), "Elevated: No" (3, limited), else "Elevated: N/A".
std::wstring_view ElevationLabel(std::uint32_t AElevationType);
// "Virtualized: Not allowed" / "Yes" / "No".
std::wstring_view VirtualizationLabel(bool AAllowed, bool AEnabled);
// The integrity level by the last sub-authority of the integrity SID: "Integrity: Low" ... ; "Integrity: N/A"
// for any value that names no level.
std::wstring_view IntegrityLabel(std::uint32_t ARid);
// "Domain\Name", the name alone without a domain, the SID when both are empty.
std::wstring TokenGroupCaption(const TTokenGroupInfo& AGroup);
// The group's attribute bits as the Flags column shows them.
std::wstring TokenGroupFlagsText(std::uint32_t AFlags);
// "Default Enabled", "Enabled" or "Disabled".
std::wstring_view PrivilegeStatusText(std::uint32_t AFlags);
// The privilege row carries the "enabled" image.
inline bool PrivilegeEnabled(std::uint32_t AFlags) {
    return (AFlags & 3) != 0;
}

// Modules page --------------------------------------------------------------------------------------------

enum TPMModuleColumn { pmcName, pmcBaseAddress, pmcSize, pmcVersion, pmcDescription, pmcModuleColumnCount };

// "0x%8.8x" of the base address: at least eight hexadecimal digits, all of a 64-bit address.
std::wstring BaseAddressText(std::uint64_t AAddress);
std::wstring ModuleCellText(const TModuleRecord& AModule, int AColumn);
// < 0, 0 or > 0 by the column's sort order (text columns without regard to case, numbers by value).
int CompareModules(const TModuleRecord& A, const TModuleRecord& B, int AColumn);
// The module is the process's image: its name is the file name of the image path (without regard to case).
bool IsImageModule(const TModuleRecord& AModule, std::wstring_view AImagePath);

// Handles page --------------------------------------------------------------------------------------------

enum TPMHandleColumn { phcType, phcName, phcHandle, phcFilePos, phcHandleColumnCount };

// File positions carry the locale's thousands separators; a negative (unknown) position shows nothing.
std::wstring HandleCellText(const THandleRecord& AHandle, int AColumn,
                            const TLocaleFormat& ALocale = InvariantLocale());
int CompareHandles(const THandleRecord& A, const THandleRecord& B, int AColumn);

// Connections page ---------------------------------------------------------------------------------------

// Sorts the connection columns (TConnectionColumn numbers): ports by number, every other column by the text
// it shows, without regard to case.
int CompareConnectionCells(const TNetConRecord& A, const TNetConRecord& B, int AColumn);

// Environment page ----------------------------------------------------------------------------------------

struct TEnvironmentEntry {
    std::wstring Name, Value;
};
// "name=value": the name ends at the first "=" after the first character (names of the per-drive entries
// begin with "="); a line without one is all name.
TEnvironmentEntry SplitEnvironmentLine(std::wstring_view ALine);
// The entries of CR LF (or LF) separated lines, empty lines left out.
std::vector<TEnvironmentEntry> SplitEnvironmentText(std::wstring_view AText);

// Version Info page ---------------------------------------------------------------------------------------

// "%d.%d.%d.%d" of the two 32-bit halves of a fixed version, high half first.
std::wstring FixedVersionText(std::uint32_t AMS, std::uint32_t ALS);
// "Application", "Dynamic Link Library" ... ; "Unknown" for any other type.
std::wstring_view FileTypeName(std::uint32_t AFileType);
// "Win32(NT)", "Win16(DOS)" ... ; "Unknown" for any other value.
std::wstring_view FileOSName(std::uint32_t AFileOS);

} // namespace vantora
