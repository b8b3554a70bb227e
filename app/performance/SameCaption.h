#pragma once
// Whether a label already shows a text, read into a buffer on the stack: the pages set a caption only when
// its text changed, and checking must not cost an allocation per figure and tick. The captions of the
// figures shown on every tick are built on the stack as well.
#include <cwchar>
#include "core/text/Format.h"
#include "platform/text/UserLocale.h"
#include "ui/controls/StdControls.h"

namespace vantora {

inline bool SameCaption(const TLabel& ALabel, const wchar_t* AText) {
    wchar_t shown[256];
    const std::size_t length = std::wcslen(AText);
    if (length >= 256) return false;
    const int got = GetWindowTextW(ALabel.Handle(), shown, 256);
    return got == static_cast<int>(length) && std::wmemcmp(shown, AText, length) == 0;
}

// Sets a label's caption only when the text changed: no repaint for a steady figure, and no allocation for
// any (the window text is set straight from the buffer, not through a string).
inline void ShowCaption(TLabel& ALabel, const wchar_t* AText) {
    if (ALabel.Handle() && !SameCaption(ALabel, AText)) SetWindowTextW(ALabel.Handle(), AText);
}

// APrefix followed by a byte count as FormatSize writes it in the user's locale ("Total: 12.50 GB"), built
// on the stack.
inline void ShowSizeCaption(TLabel& ALabel, const wchar_t* APrefix, double ABytes) {
    wchar_t text[96];
    std::size_t n = 0;
    for (; APrefix[n] && n < 48; ++n)
        text[n] = APrefix[n];
    FormatSizeTo(text + n, 96 - n, ABytes, UserLocale());
    ShowCaption(ALabel, text);
}

} // namespace vantora
