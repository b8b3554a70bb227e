#pragma once
// A number edit with up and down arrows, kept within its bounds: typed text outside them is corrected when
// the value is read and when the edit loses the focus.
#include <cstdint>
#include "ui/controls/StdControls.h"

namespace vantora {

class TSpinEdit : public TEdit {
public:
    TSpinEdit(TWinControl* AParent, const TControlArgs& AArgs, std::int64_t AMin, std::int64_t AMax);

    std::int64_t MinValue() const noexcept { return FMin; }
    std::int64_t MaxValue() const noexcept { return FMax; }
    // The typed number within the bounds; the lower bound when nothing readable is typed.
    std::int64_t Value() const;
    void SetValue(std::int64_t AValue);
    bool HandleCommand(WORD ACode) override;

private:
    std::int64_t FMin, FMax;
    HWND FUpDown = nullptr;
};

} // namespace vantora
