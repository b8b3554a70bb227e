#pragma once
// The items of the Performance page's disk combo and which of them is selected.
#include <span>
#include <string>
#include <string_view>

namespace vantora {

// "C:" or "C: [System]": the upper-cased drive letter and a colon, and the volume label in brackets when the
// volume has one.
std::wstring DiskComboItem(wchar_t ALetter, std::wstring_view ALabel);

// The item that begins with AWatched ("D:", without regard to case); else the item of the system disk; else
// the first item. -1 for no items.
int DiskComboSelection(std::span<const std::wstring> AItems, std::wstring_view AWatched,
                       std::wstring_view ASystemDisk);

// The drive a combo text names: its first two characters.
std::wstring DiskOfComboText(std::wstring_view AText);

} // namespace vantora
