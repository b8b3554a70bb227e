#pragma once
// The captions of the figures the performance pages show on every tick, set only when their text changed
// and built on the stack, so that checking costs no allocation per figure and tick: the counter pages read
// the shown text back into a buffer on the stack, the Performance page keeps copies of its labels' texts.
#include <algorithm>
#include <cwchar>
#include <string>
#include <vector>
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

// Writes APrefix followed by a byte count as FormatSize writes it in the user's locale ("Total: 12.50 GB")
// into AText of 96 characters.
inline void SizeCaptionTo(wchar_t (&AText)[96], const wchar_t* APrefix, double ABytes) {
    std::size_t n = 0;
    for (; APrefix[n] && n < 48; ++n)
        AText[n] = APrefix[n];
    FormatSizeTo(AText + n, 96 - n, ABytes, UserLocale());
}

// The texts a page's labels show, kept in the process for the figures set on every tick: reading a label's
// text back is a round trip to the server under Wine (measured: about 40 us of CPU and 130 us of wall time
// each, for some twenty labels a tick), so the new text is compared with the copy here. A label's text is
// read once, the first time it is shown here; from then on every caption of that label goes through here.
class TShownCaptions {
public:
    void Show(TLabel& ALabel, const wchar_t* AText) {
        if (!ALabel.Handle()) return;
        auto shown = std::find_if(FShown.begin(), FShown.end(),
                                  [&](const TShown& AShown) { return AShown.Label == &ALabel; });
        if (shown == FShown.end()) shown = FShown.insert(FShown.end(), {&ALabel, ALabel.Caption()});
        if (shown->Text == AText) return;
        SetWindowTextW(ALabel.Handle(), AText);
        // Assigned over the last text: no allocation unless the text is longer than any before.
        shown->Text.assign(AText);
    }
    void Show(TLabel& ALabel, const std::wstring& AText) { Show(ALabel, AText.c_str()); }
    void ShowSize(TLabel& ALabel, const wchar_t* APrefix, double ABytes) {
        wchar_t text[96];
        SizeCaptionTo(text, APrefix, ABytes);
        Show(ALabel, text);
    }

private:
    struct TShown {
        const TLabel* Label;
        std::wstring Text;
    };
    std::vector<TShown> FShown;
};

} // namespace vantora
