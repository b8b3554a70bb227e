#pragma once
// A plain container: children dock inside it; it can draw a caption and a border.
#include "ui/window/Window.h"

namespace vantora {

class TPanel : public TWindow {
public:
    TPanel(TWinControl* AParent, const TControlArgs& AArgs);
    void SetCaption(const std::wstring& ACaption) override;
    bool Border = false;

protected:
    void Paint(HDC ADC, const RECT& AUpdate) override;
};

} // namespace vantora
