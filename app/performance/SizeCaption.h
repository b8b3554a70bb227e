#pragma once
// Size captions of the figures the performance pages show on every tick, built on the stack so that a tick
// costs no allocation (a label sets its text only when it changed).
#include <cwchar>
#include "core/text/Format.h"
#include "platform/text/UserLocale.h"
#include "ui/controls/StdControls.h"

namespace vantora {

// Writes APrefix followed by a byte count as FormatSize writes it in the user's locale ("Total: 12.50 GB")
// into AText of 96 characters.
inline void SizeCaptionTo(wchar_t (&AText)[96], const wchar_t* APrefix, double ABytes) {
    std::size_t n = 0;
    for (; APrefix[n] && n < 48; ++n)
        AText[n] = APrefix[n];
    FormatSizeTo(AText + n, 96 - n, ABytes, UserLocale());
}

// Shows APrefix and a byte count in ALabel.
inline void ShowSizeCaption(TLabel& ALabel, const wchar_t* APrefix, double ABytes) {
    wchar_t text[96];
    SizeCaptionTo(text, APrefix, ABytes);
    ALabel.ShowText(text);
}

} // namespace vantora
