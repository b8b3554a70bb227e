#pragma once
// The command-line box of the process monitor window: read-only and wrapping. While it has the focus and
// holds more than one line it grows to 100 pixels, so that a long command line can be read and selected
// whole; it returns to its height when the focus leaves.
#include "ui/controls/StdControls.h"

namespace vantora {

class TPMCommandLineEdit : public TEdit {
public:
    static constexpr int kFocusedHeight = 100;

    TPMCommandLineEdit(TWinControl* AParent, const TControlArgs& AArgs);
    bool HandleCommand(WORD ACode) override;
    bool Grown() const noexcept { return FRestoreHeight != 0; }

private:
    int FRestoreHeight = 0; // the height to return to; 0 while not grown
};

} // namespace vantora
