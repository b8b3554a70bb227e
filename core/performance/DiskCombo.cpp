/*
 * Builds disk combo item texts and picks the selected item by matching prefixes without regard to
 * case: first against the watched disk, then against the system disk's first two characters, so
 * C:\Windows gives C:.
 */
#include "core/performance/DiskCombo.h"
#include <cwctype>

namespace vantora {

namespace {

bool BeginsWithNoCase(std::wstring_view AText, std::wstring_view APrefix) {
    // An empty prefix matches nothing, so an empty watched disk falls through to the system disk.
    if (APrefix.empty() || AText.size() < APrefix.size()) return false;
    for (std::size_t i = 0; i < APrefix.size(); ++i)
        if (std::towupper(AText[i]) != std::towupper(APrefix[i])) return false;
    return true;
}

int FindItem(std::span<const std::wstring> AItems, std::wstring_view APrefix) {
    for (std::size_t i = 0; i < AItems.size(); ++i)
        if (BeginsWithNoCase(AItems[i], APrefix)) return static_cast<int>(i);
    return -1;
}

} // namespace

std::wstring DiskComboItem(wchar_t ALetter, std::wstring_view ALabel) {
    std::wstring item(1, static_cast<wchar_t>(std::towupper(ALetter)));
    item += L':';
    if (!ALabel.empty()) {
        item += L" [";
        item += ALabel;
        item += L']';
    }
    return item;
}

int DiskComboSelection(std::span<const std::wstring> AItems, std::wstring_view AWatched,
                       std::wstring_view ASystemDisk) {
    if (AItems.empty()) return -1;
    int found = FindItem(AItems, AWatched);
    if (found < 0) found = FindItem(AItems, ASystemDisk.substr(0, 2));
    // When neither lookup finds a match, the first item is selected; AItems is known to be
    // non-empty at this point.
    return found < 0 ? 0 : found;
}

std::wstring DiskOfComboText(std::wstring_view AText) {
    return std::wstring(AText.substr(0, 2));
}

} // namespace vantora
