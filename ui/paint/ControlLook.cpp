/*
 * Derives the colours and fonts that controls are drawn with from the theme palette, and caches
 * the fonts built from them. TControlLook holds a colour set, one font per kind and one fill per
 * state, and each setter calls OnChange only when the new value differs. While FDefaultSet is on,
 * SetTheme recomputes the set from the current palette. An explicit SetSet turns it off, so later
 * theme changes no longer overwrite that set. TLookFonts::Get builds one font per kind from a base
 * font and DPI, and reuses it until the wanted font, the base or the DPI changes.
 */
#include "ui/paint/ControlLook.h"
#include "core/controls/ColorRef.h"
#include "ui/paint/Theme.h"

namespace vantora {

TControlLook::TControlLook() {
    FFonts[static_cast<size_t>(TLookFontKind::lfSymbol)] = {L"Marlett", 0, false, false};
    FSet = StyleSet(TTheme::Instance().Palette());
}

void TControlLook::Changed() {
    if (OnChange) OnChange();
}

void TControlLook::SetSet(const TLookSet& ASet) {
    // Cleared even when the set is equal, so an explicit set always stops the look from following
    // the theme.
    FDefaultSet = false;
    if (ASet == FSet) return;
    FSet = ASet;
    Changed();
}

void TControlLook::SetFont(TLookFontKind AKind, const TLookFont& AFont) {
    auto& f = FFonts[static_cast<size_t>(AKind)];
    if (f == AFont) return;
    f = AFont;
    Changed();
}

void TControlLook::SetFill(TLookState AState, const TLookFill& AFill) {
    auto& f = FFills[static_cast<size_t>(AState)];
    if (f == AFill) return;
    f = AFill;
    Changed();
}

void TControlLook::SetDefaultSet(bool AValue) {
    FDefaultSet = AValue;
    // Turning it back on resyncs with the current palette at once. Turning it off keeps whatever
    // set is in place.
    if (AValue) SetTheme();
}

void TControlLook::SetTheme() {
    if (!FDefaultSet) return;
    const TLookSet s = StyleSet(TTheme::Instance().Palette());
    if (s == FSet) return;
    FSet = s;
    Changed();
}

TLookSet TControlLook::StyleSet(const TThemePalette& P) {
    TLookSet s;
    const COLORREF accent = P.Dark ? RGB(0x3A, 0x96, 0xDD) : RGB(0x00, 0x78, 0xD7);
    const COLORREF face = StylePanelColor(P);
    // The sign of percent is flipped for light palettes, so the header shades move the opposite
    // way in light and dark themes.
    const auto shade = [&](COLORREF c, int percent) {
        return static_cast<COLORREF>(AdjustLuminosity(c, P.Dark ? percent : -percent));
    };
    s.BorderColor = P.Border;
    s.Color = face;
    s.ColorEnd = face;
    s.DisabledColor = P.Dark ? shade(face, -10) : RGB(0xF4, 0xF4, 0xF4);
    s.DisabledColorEnd = s.DisabledColor;
    s.DisabledBorderColor = P.Dark ? RGB(0x44, 0x44, 0x44) : RGB(0xD9, 0xD9, 0xD9);
    s.SelectedColor = P.Dark ? RGB(0x3D, 0x3D, 0x3D) : RGB(0xCC, 0xE4, 0xF7);
    s.SelectedColorEnd = s.SelectedColor;
    s.SelectedBorderColor = P.Dark ? RGB(0x60, 0x60, 0x60) : RGB(0x99, 0xC9, 0xEF);
    s.SelectionBarColor = accent;
    s.HotColor = P.Dark ? RGB(0x35, 0x35, 0x35) : RGB(0xE5, 0xF3, 0xFF);
    s.HotColorEnd = s.HotColor;
    s.HotBorderColor = P.Dark ? RGB(0x5A, 0x5A, 0x5A) : RGB(0xCC, 0xE8, 0xFF);
    s.HeaderColor = shade(face, 6);
    s.HeaderColorEnd = shade(face, 10);
    s.HeaderSeparatorColor = P.Border;
    s.TabColor = P.Dark ? RGB(0x33, 0x33, 0x33) : RGB(0xF3, 0xF3, 0xF3);
    s.TabColorEnd = s.TabColor;
    s.TabBackgroundColor = P.Panel;
    s.CaptionFontColor = P.PanelText;
    s.TabFontColor = P.PanelText;
    s.DisabledFontColor = P.DisabledText;
    s.SelectedFontColor = P.Dark ? RGB(0xFF, 0xFF, 0xFF) : RGB(0x00, 0x00, 0x00);
    s.HotFontColor = P.PanelText;
    s.SymbolFontColor = P.Dark ? RGB(0xC8, 0xC8, 0xC8) : RGB(0x50, 0x50, 0x50);
    return s;
}

COLORREF StylePanelColor(const TThemePalette& APalette) {
    return APalette.Dark ? APalette.Panel : RGB(0xFF, 0xFF, 0xFF);
}

HFONT TLookFonts::Get(const TControlLook& ALook, TLookFontKind AKind, HFONT ABase, int ADpi) {
    auto& e = FEntries[static_cast<size_t>(AKind)];
    const TLookFont& wanted = ALook.Font(AKind);
    // A default-constructed TLookFont means no override, and nothing is cached for it.
    if (wanted == TLookFont{}) return ABase; // the form's font as it is
    if (e.Font && e.Wanted == wanted && e.Base == ABase && e.Dpi == ADpi) return e.Font.Get();
    LOGFONTW lf{};
    // Falls back to the stock GUI font when there is no base or its LOGFONT cannot be read.
    if (!ABase || !GetObjectW(ABase, sizeof lf, &lf))
        GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf);
    if (!wanted.Face.empty()) {
        lstrcpynW(lf.lfFaceName, wanted.Face.c_str(), LF_FACESIZE);
        lf.lfCharSet = DEFAULT_CHARSET;
    }
    // Points become a negative (character) height: 9 pt at 96 DPI gives -MulDiv(9, 96, 72) = -12.
    if (wanted.PointSize > 0) lf.lfHeight = -MulDiv(wanted.PointSize, ADpi, 72);
    if (wanted.Bold) lf.lfWeight = FW_BOLD;
    if (wanted.Italic) lf.lfItalic = TRUE;
    e.Font.Reset(CreateFontIndirectW(&lf));
    e.Wanted = wanted;
    e.Base = ABase;
    e.Dpi = ADpi;
    // If creation failed, the empty Font makes the cache check fail, so the next call tries again.
    return e.Font ? e.Font.Get() : ABase;
}

void TLookFonts::Clear() {
    // Only the fonts are released. Each entry's empty Font makes the next Get rebuild it.
    for (auto& e : FEntries)
        e.Font.Reset();
}

} // namespace vantora
