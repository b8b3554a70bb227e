#pragma once
// The colours, fonts and fills the omni bar and the tab strips paint with. A look follows the active visual
// style (DefaultSet) until a form gives it explicit colours.
#include <windows.h>
#include <array>
#include <functional>
#include <string>
#include "platform/base/UniqueHandle.h"

namespace vantora {

struct TThemePalette;

struct TLookSet {
    COLORREF BorderColor = 0;
    COLORREF Color = 0;
    COLORREF ColorEnd = 0;
    COLORREF DisabledColor = 0;
    COLORREF DisabledColorEnd = 0;
    COLORREF DisabledBorderColor = 0;
    COLORREF SelectedColor = 0;
    COLORREF SelectedColorEnd = 0;
    COLORREF SelectedBorderColor = 0;
    COLORREF SelectionBarColor = 0;
    COLORREF HotColor = 0;
    COLORREF HotBorderColor = 0;
    COLORREF HotColorEnd = 0;
    COLORREF HeaderColor = 0;
    COLORREF HeaderColorEnd = 0;
    COLORREF HeaderSeparatorColor = 0;
    COLORREF TabColor = 0;
    COLORREF TabColorEnd = 0;
    COLORREF TabBackgroundColor = 0;
    COLORREF CaptionFontColor = 0;
    COLORREF TabFontColor = 0;
    COLORREF DisabledFontColor = 0;
    COLORREF SelectedFontColor = 0;
    COLORREF HotFontColor = 0;
    COLORREF SymbolFontColor = 0;
    bool operator==(const TLookSet&) const = default;
};

// The states a look paints; the header and the tab have fills of their own.
enum class TLookState { lsNormal, lsDisabled, lsSelected, lsHot, lsHeader, lsTab };
inline constexpr int kLookStates = 6;

// A font of the look: an empty face and a size of 0 take the form's font.
struct TLookFont {
    std::wstring Face;
    int PointSize = 0;
    bool Bold = false;
    bool Italic = false;
    bool operator==(const TLookFont&) const = default;
};
enum class TLookFontKind { lfCaption, lfDisabled, lfSelected, lfHot, lfSymbol, lfTab };
inline constexpr int kLookFonts = 6;

// How a state's area is filled: from its colour to its end colour when Gradient, and lighter (> 0) or darker
// (< 0) by Luminosity percent.
struct TLookFill {
    bool Gradient = false;
    int Luminosity = 0;
    bool operator==(const TLookFill&) const = default;
};

class TControlLook {
public:
    TControlLook();

    const TLookSet& Set() const noexcept { return FSet; }
    // Explicit colours: DefaultSet becomes false, so the style no longer replaces them.
    void SetSet(const TLookSet& ASet);
    const TLookFont& Font(TLookFontKind AKind) const { return FFonts[static_cast<size_t>(AKind)]; }
    void SetFont(TLookFontKind AKind, const TLookFont& AFont);
    const TLookFill& Fill(TLookState AState) const { return FFills[static_cast<size_t>(AState)]; }
    void SetFill(TLookState AState, const TLookFill& AFill);

    // True: the set follows the active visual style.
    bool DefaultSet() const noexcept { return FDefaultSet; }
    void SetDefaultSet(bool AValue);
    // Fills the set from the active visual style when DefaultSet.
    void SetTheme();

    // Raised after every change.
    std::function<void()> OnChange;

    // The look set of a visual style.
    static TLookSet StyleSet(const TThemePalette& APalette);

private:
    void Changed();
    TLookSet FSet;
    std::array<TLookFont, kLookFonts> FFonts;
    std::array<TLookFill, kLookStates> FFills;
    bool FDefaultSet = true;
};

// The face colour of charts, dials and bars: white in the light style (as its lists are), the style's panel
// colour otherwise.
COLORREF StylePanelColor(const TThemePalette& APalette);

// The fonts of a look made for one DPI from a base font; remade when the look or the DPI changes.
class TLookFonts {
public:
    HFONT Get(const TControlLook& ALook, TLookFontKind AKind, HFONT ABase, int ADpi);
    void Clear();

private:
    struct TEntry {
        TLookFont Wanted;
        HFONT Base = nullptr;
        int Dpi = 0;
        TFont Font;
    };
    std::array<TEntry, kLookFonts> FEntries;
};

} // namespace vantora
