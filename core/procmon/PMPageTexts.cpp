/*
 * Turns the records behind the process monitor's token, module, handle, connection, environment
 * and version pages into the strings those pages display, and orders two rows of a list by a
 * column. Each cell function switches on a column number from the header's enums and returns an
 * empty string for any other. Each compare function reads numeric columns by value through
 * Compare3 and otherwise compares the cell's shown text without regard to case, so a text column
 * sorts exactly as it reads. Nothing here keeps state, so the calls need no order.
 */
#include "core/procmon/PMPageTexts.h"
#include <cwchar>
#include "core/network/ConnectionColumns.h"
#include "core/performance/PerformanceFigures.h"
#include "core/text/CaseFold.h"
#include "core/text/Format.h"

namespace vantora {

namespace {

template <typename T> int Compare3(T A, T B) {
    return A < B ? -1 : (B < A ? 1 : 0);
}

// Formats AValue as lowercase hexadecimal after "0x", zero-padded to at least AMinDigits digits:
// 0x1000 with 8 gives "0x00001000", and handle 4 with 1 gives "0x4". Sixteen digits plus the
// prefix and terminator fit the 24-character buffer.
std::wstring HexText(std::uint64_t AValue, int AMinDigits) {
    wchar_t buffer[24];
    std::swprintf(buffer, 24, L"0x%0*llx", AMinDigits, static_cast<unsigned long long>(AValue));
    return buffer;
}

} // namespace

std::wstring_view ElevationLabel(std::uint32_t AElevationType) {
    switch (AElevationType) {
    case 2:
        return L"Elevated: Yes";
    case 3:
        return L"Elevated: No";
    default:
        return L"Elevated: N/A";
    }
}

std::wstring_view VirtualizationLabel(bool AAllowed, bool AEnabled) {
    if (!AAllowed) return L"Virtualized: Not allowed";
    return AEnabled ? L"Virtualized: Yes" : L"Virtualized: No";
}

std::wstring_view IntegrityLabel(std::uint32_t ARid) {
    switch (ARid) {
    case 0:
        return L"Integrity: Untrusted";
    case 0x1000:
        return L"Integrity: Low";
    case 0x2000:
        return L"Integrity: Medium";
    case 0x3000:
        return L"Integrity: High";
    case 0x4000:
        return L"Integrity: System";
    case 0x5000:
        return L"Integrity: Protected";
    default:
        return L"Integrity: N/A";
    }
}

// "Domain\Name" is built only when Domain is non-empty, and a domain with no name still gives a
// non-empty "Domain\", so the SID is used only when both are empty.
std::wstring TokenGroupCaption(const TTokenGroupInfo& AGroup) {
    std::wstring caption = AGroup.Domain.empty() ? AGroup.Name : AGroup.Domain + L"\\" + AGroup.Name;
    return caption.empty() ? AGroup.SID : caption;
}

std::wstring TokenGroupFlagsText(std::uint32_t AFlags) {
    constexpr std::uint32_t kMandatory = 0x1, kEnabledByDefault = 0x2, kEnabled = 0x4, kOwner = 0x8,
                            kDenyOnly = 0x10, kIntegrity = 0x20, kIntegrityEnabled = 0x40,
                            kResource = 0x20000000, kLogonId = 0xC0000000;
    // The integrity group is named for what it is, whatever else its attributes say.
    if (AFlags & kIntegrity) return AFlags & kIntegrityEnabled ? L"Integrity" : L"Integrity (disabled)";
    // The first matching bit in this order picks the kind, so a logon-id group that is also
    // mandatory reads "Logon ID"; either of the two logon-id bits counts.
    const wchar_t* kind = AFlags & kLogonId     ? L"Logon ID"
                          : AFlags & kMandatory ? L"Mandatory"
                          : AFlags & kOwner     ? L"Owner"
                          : AFlags & kResource  ? L"Resource"
                          : AFlags & kDenyOnly  ? L"Use for deny only"
                                                : nullptr;
    // With no kind bit the text is the enabled state alone: default enabled wins over the plain
    // enabled bit, and a group with only the enabled bit shows an empty cell.
    if (!kind) {
        if (AFlags & kEnabledByDefault) return L"Default enabled";
        return AFlags & kEnabled ? L"" : L"Disabled";
    }
    // Example: 0x7 (mandatory, enabled by default, enabled) gives "Mandatory (default enabled)",
    // and 0x1 alone gives "Mandatory (disabled)".
    std::wstring text = kind;
    if (AFlags & kEnabledByDefault)
        text += L" (default enabled)";
    else if (!(AFlags & kEnabled))
        text += L" (disabled)";
    return text;
}

// Bit 0 is tested first, so a privilege with both bits set reads "Default Enabled".
std::wstring_view PrivilegeStatusText(std::uint32_t AFlags) {
    if (AFlags & 1) return L"Default Enabled";
    return AFlags & 2 ? L"Enabled" : L"Disabled";
}

std::wstring BaseAddressText(std::uint64_t AAddress) {
    return HexText(AAddress, 8);
}

std::wstring ModuleCellText(const TModuleRecord& AModule, int AColumn) {
    switch (AColumn) {
    case pmcName:
        return AModule.Name;
    case pmcBaseAddress:
        return BaseAddressText(AModule.BaseAddress);
    case pmcSize:
        return FormatSize(AModule.ImageSize);
    case pmcVersion:
        return AModule.VersionInfo.FileVersion;
    case pmcDescription:
        return AModule.VersionInfo.Description;
    default:
        return {};
    }
}

// Base address and size compare as numbers, so sizes sort by bytes rather than by their formatted
// text; name, version and description compare as shown.
int CompareModules(const TModuleRecord& A, const TModuleRecord& B, int AColumn) {
    switch (AColumn) {
    case pmcBaseAddress:
        return Compare3<std::uint64_t>(A.BaseAddress, B.BaseAddress);
    case pmcSize:
        return Compare3(A.ImageSize, B.ImageSize);
    default:
        return CompareTextNoCase(ModuleCellText(A, AColumn), ModuleCellText(B, AColumn));
    }
}

// Only the part after the last backslash or slash is compared, or the whole path when there is
// none; an empty path or one ending in a separator never matches.
bool IsImageModule(const TModuleRecord& AModule, std::wstring_view AImagePath) {
    const std::size_t slash = AImagePath.find_last_of(L"\\/");
    const std::wstring_view file =
        slash == std::wstring_view::npos ? AImagePath : AImagePath.substr(slash + 1);
    return !file.empty() && SameTextNoCase(AModule.Name, file);
}

// A negative FilePos stands for an unknown position and leaves the cell empty, while 0 still shows
// as a number.
std::wstring HandleCellText(const THandleRecord& AHandle, int AColumn, const TLocaleFormat& ALocale) {
    switch (AColumn) {
    case phcType:
        return AHandle.TypeName;
    case phcName:
        return AHandle.Name;
    case phcHandle:
        return HexText(AHandle.Handle, 1);
    case phcFilePos:
        return AHandle.FilePos < 0 ? std::wstring() : FormatGroupedInteger(double(AHandle.FilePos), ALocale);
    default:
        return {};
    }
}

// By value, unknown (negative) file positions sort before position 0; text columns are compared as
// HandleCellText shows them with its default locale.
int CompareHandles(const THandleRecord& A, const THandleRecord& B, int AColumn) {
    switch (AColumn) {
    case phcHandle:
        return Compare3<std::uint64_t>(A.Handle, B.Handle);
    case phcFilePos:
        return Compare3(A.FilePos, B.FilePos);
    default:
        return CompareTextNoCase(HandleCellText(A, AColumn), HandleCellText(B, AColumn));
    }
}

int CompareConnectionCells(const TNetConRecord& A, const TNetConRecord& B, int AColumn) {
    switch (AColumn) {
    case ncLocalPort:
        return Compare3(A.LocalPort, B.LocalPort);
    case ncRemotePort:
        return Compare3(A.RemotePort, B.RemotePort);
    default:
        return CompareTextNoCase(ConnectionColumnText(A, AColumn), ConnectionColumnText(B, AColumn));
    }
}

// The search for "=" starts at index 1, so the per-drive line "=C:=C:\dir" splits into "=C:" and
// "C:\dir"; a one-character line is not searched and is all name, and "A=" gives name "A" with an
// empty value.
TEnvironmentEntry SplitEnvironmentLine(std::wstring_view ALine) {
    const std::size_t eq = ALine.size() > 1 ? ALine.find(L'=', 1) : std::wstring_view::npos;
    if (eq == std::wstring_view::npos) return {std::wstring(ALine), {}};
    return {std::wstring(ALine.substr(0, eq)), std::wstring(ALine.substr(eq + 1))};
}

std::vector<TEnvironmentEntry> SplitEnvironmentText(std::wstring_view AText) {
    std::vector<TEnvironmentEntry> list;
    // Each line ends at a LF or at the end of the text, a trailing CR is dropped, and lines then
    // empty, a lone CR included, are skipped; start moving past the last LF ends the loop, so a
    // final LF adds no entry.
    for (std::size_t start = 0; start < AText.size();) {
        std::size_t end = AText.find(L'\n', start);
        if (end == std::wstring_view::npos) end = AText.size();
        std::wstring_view line = AText.substr(start, end - start);
        if (!line.empty() && line.back() == L'\r') line.remove_suffix(1);
        if (!line.empty()) list.push_back(SplitEnvironmentLine(line));
        start = end + 1;
    }
    return list;
}

std::wstring FixedVersionText(std::uint32_t AMS, std::uint32_t ALS) {
    return std::to_wstring(AMS >> 16) + L"." + std::to_wstring(AMS & 0xFFFF) + L"." +
           std::to_wstring(ALS >> 16) + L"." + std::to_wstring(ALS & 0xFFFF);
}

std::wstring_view FileTypeName(std::uint32_t AFileType) {
    switch (AFileType) {
    case 1:
        return L"Application";
    case 2:
        return L"Dynamic Link Library";
    case 3:
        return L"Driver";
    case 4:
        return L"Font";
    case 5:
        return L"Virtual Device";
    case 7:
        return L"Static Link Library ";
    default:
        return L"Unknown";
    }
}

std::wstring_view FileOSName(std::uint32_t AFileOS) {
    switch (AFileOS) {
    case 0x1:
        return L"Win16";
    case 0x4:
        return L"Win32";
    case 0x10000:
        return L"DOS";
    case 0x10001:
        return L"Win16(DOS)";
    case 0x10004:
        return L"Win32(DOS)";
    case 0x40000:
    case 0x40004:
        return L"Win32(NT)";
    default:
        return L"Unknown";
    }
}

} // namespace vantora
