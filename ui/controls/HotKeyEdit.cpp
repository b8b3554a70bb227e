/*
 * Converts between the program's shortcut codes, the hot-key control's packed word and the MOD_*
 * flags of RegisterHotKey. It also wraps the system hot-key control so that it is read and written
 * as a shortcut.
 */
#include "ui/controls/HotKeyEdit.h"
#include <commctrl.h>

namespace vantora {

WORD ShortCutToHotKeyCode(TShortCut AShortCut) {
    BYTE mods = 0;
    if (AShortCut & scShift) mods |= HOTKEYF_SHIFT;
    if (AShortCut & scCtrl) mods |= HOTKEYF_CONTROL;
    if (AShortCut & scAlt) mods |= HOTKEYF_ALT;
    // For example, Ctrl+Shift+F5 packs VK_F5 into the low byte and HOTKEYF_CONTROL | HOTKEYF_SHIFT
    // into the high byte.
    return MAKEWORD(ShortCutKey(AShortCut), mods);
}

TShortCut HotKeyCodeToShortCut(WORD ACode) {
    const BYTE mods = HIBYTE(ACode);
    TShortCut result = 0;
    if (mods & HOTKEYF_SHIFT) result |= scShift;
    if (mods & HOTKEYF_CONTROL) result |= scCtrl;
    if (mods & HOTKEYF_ALT) result |= scAlt;
    // A word with no virtual key gives scNone, even when modifier bits are set.
    return LOBYTE(ACode) ? MakeShortCut(LOBYTE(ACode), result) : scNone;
}

UINT ShortCutHotKeyModifiers(TShortCut AShortCut) {
    return (AShortCut & scShift ? MOD_SHIFT : 0) | (AShortCut & scCtrl ? MOD_CONTROL : 0) |
           (AShortCut & scAlt ? MOD_ALT : 0);
}

THotKeyEdit::THotKeyEdit(TWinControl* AParent, const TControlArgs& AArgs, TShortCut ADefaultModifiers)
    : TNativeControl(AParent, {HOTKEY_CLASSW,
                               WS_VISIBLE | WS_TABSTOP,
                               WS_EX_CLIENTEDGE,
                               {},
                               AArgs.X,
                               AArgs.Y,
                               AArgs.Width,
                               AArgs.Height}) {
    SetName(AArgs.Name);
    if (AArgs.Align != TAlign::alNone) SetAlign(AArgs.Align);
    if (FHandle)
        SendMessageW(FHandle, HKM_SETRULES, HKCOMB_NONE | HKCOMB_S,
                     MAKELPARAM(HIBYTE(ShortCutToHotKeyCode(ADefaultModifiers)), 0));
}

TShortCut THotKeyEdit::ShortCut() const {
    // Only the low word of the reply holds the hot-key code.
    return FHandle ? HotKeyCodeToShortCut(LOWORD(SendMessageW(FHandle, HKM_GETHOTKEY, 0, 0))) : scNone;
}

void THotKeyEdit::SetShortCut(TShortCut AShortCut) {
    if (FHandle) SendMessageW(FHandle, HKM_SETHOTKEY, ShortCutToHotKeyCode(AShortCut), 0);
}

} // namespace vantora
