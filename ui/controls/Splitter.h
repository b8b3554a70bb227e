#pragma once
// A bar between docked controls: dragging it resizes the control docked before it on the same side.
#include "ui/window/Window.h"

namespace vantora {

class TSplitter : public TWindow {
public:
    // AArgs.Align decides the side (top, bottom, left or right); the thickness is the width or height.
    TSplitter(TWinControl* AParent, const TControlArgs& AArgs);
    // The smallest size the resized control keeps, in design pixels.
    int MinSize = 30;
    // After a drag, with the resized control.
    std::function<void(TWinControl& AResized)> OnMoved;
    // The control that a drag resizes, or nullptr.
    TWinControl* Neighbour() const;
    // Moves the splitter by ADelta pixels as a drag would (positive: right or down).
    void MoveBy(int ADelta);

protected:
    LRESULT WndProc(UINT AMsg, WPARAM AWParam, LPARAM ALParam) override;

private:
    POINT FDragStart{};
    bool FDragging = false;
};

} // namespace vantora
