#pragma once
// The system's hot-key edit, read and written as a shortcut code of the settings file. Keys typed without a
// modifier (or with Shift alone) take the default modifiers.
#include "core/settings/ShortCut.h"
#include "ui/controls/NativeControl.h"

namespace vantora {

// The hot-key control's code (virtual key in the low byte, HOTKEYF_* flags in the high byte) and ours.
WORD ShortCutToHotKeyCode(TShortCut AShortCut);
TShortCut HotKeyCodeToShortCut(WORD ACode);
// The MOD_* flags RegisterHotKey takes for a shortcut's modifiers.
UINT ShortCutHotKeyModifiers(TShortCut AShortCut);

class THotKeyEdit : public TNativeControl {
public:
    // ADefaultModifiers: scCtrl, scAlt and scShift combined.
    THotKeyEdit(TWinControl* AParent, const TControlArgs& AArgs, TShortCut ADefaultModifiers);
    TShortCut ShortCut() const;
    void SetShortCut(TShortCut AShortCut);
};

} // namespace vantora
