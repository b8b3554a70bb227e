#pragma once
// Whether a label already shows a text, read into a buffer on the stack: the pages set a caption only when
// its text changed, and checking must not cost an allocation per figure and tick.
#include <cwchar>
#include "ui/controls/StdControls.h"

namespace vantora {

inline bool SameCaption(const TLabel& ALabel, const wchar_t* AText) {
    wchar_t shown[256];
    const std::size_t length = std::wcslen(AText);
    if (length >= 256) return false;
    const int got = GetWindowTextW(ALabel.Handle(), shown, 256);
    return got == static_cast<int>(length) && std::wmemcmp(shown, AText, length) == 0;
}

} // namespace vantora
