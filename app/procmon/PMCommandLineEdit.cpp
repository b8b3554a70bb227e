/*
 * Grows the read-only edit on focus when its text wraps to several lines, and restores the saved
 * height when the focus leaves.
 */
#include "app/procmon/PMCommandLineEdit.h"

namespace vantora {

TPMCommandLineEdit::TPMCommandLineEdit(TWinControl* AParent, const TControlArgs& AArgs)
    : TEdit(AParent, AArgs, ES_MULTILINE | ES_AUTOVSCROLL | ES_READONLY) {}

bool TPMCommandLineEdit::HandleCommand(WORD ACode) {
    // A single line stays as it is; the Grown() check stops a second focus from saving the grown
    // height as the one to return to.
    if (ACode == EN_SETFOCUS && !Grown() && SendMessageW(Handle(), EM_GETLINECOUNT, 0, 0) > 1) {
        FRestoreHeight = Height();
        SetHeight(Scale(kFocusedHeight));
    } else if (ACode == EN_KILLFOCUS && Grown()) {
        const int height = FRestoreHeight;
        FRestoreHeight = 0;
        SetHeight(height);
    }
    return TEdit::HandleCommand(ACode);
}

} // namespace vantora
