/*
 * Builds display names for handles: process and thread labels, registry paths with hive
 * abbreviations, owner names for the two fixed system process ids, and object names stripped of
 * characters that could mislead a display.
 */
#include "core/handles/HandleNames.h"
#include "core/text/CaseFold.h"

namespace vantora {

std::wstring ProcessHandleName(std::uint64_t APid) {
    return L"PID: " + std::to_wstring(APid);
}

std::wstring ThreadHandleName(std::uint64_t ATid, std::uint64_t APid) {
    return L"TID: " + std::to_wstring(ATid) + L" (PID: " + std::to_wstring(APid) + L")";
}

namespace {
// Replaces the first case-insensitive match wherever it falls, not only at the start.
void ReplaceOnceNoCase(std::wstring& AText, std::wstring_view AFrom, std::wstring_view ATo) {
    const std::size_t at = FindTextNoCase(AText, AFrom);
    if (at != std::wstring::npos) AText.replace(at, AFrom.size(), ATo);
}
} // namespace

std::wstring RegistryDisplayName(std::wstring_view AKernelPath) {
    std::wstring name(AKernelPath);
    // "\REGISTRY\USER\S-1-5-18\Software" becomes "HKU\S-1-5-18\Software".
    ReplaceOnceNoCase(name, L"\\REGISTRY\\MACHINE", L"HKLM");
    ReplaceOnceNoCase(name, L"\\REGISTRY\\USER", L"HKU");
    return name;
}

bool IsRegistryPath(std::wstring_view AName) {
    return StartsTextNoCase(AName, L"\\REGISTRY\\");
}

std::wstring OwnerProcessName(std::uint32_t APid, std::wstring_view AImageName) {
    if (APid == 0) return L"System Idle Process";
    if (APid == 4) return L"System";
    return std::wstring(AImageName);
}

std::wstring SanitizeObjectName(std::wstring_view AName) {
    std::wstring out;
    out.reserve(AName.size());
    for (const wchar_t c : AName) {
        const auto u = static_cast<std::uint32_t>(c);
        // Skips the Unicode embedding and override marks U+202A to U+202E, the isolates U+2066 to
        // U+2069, and the left-to-right and right-to-left marks.
        if ((u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069) || u == 0x200E || u == 0x200F)
            continue;
        // Control characters below 0x20 and DEL each become one blank, so the characters after
        // them keep their positions.
        out.push_back(u < 0x20 || u == 0x7F ? L' ' : c);
    }
    return out;
}

} // namespace vantora
