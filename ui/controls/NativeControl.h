#pragma once
// A system control (button, edit, combo box, list view ...) as a child of one of our windows. Its window is
// subclassed so that its object is found from the handle and sees its own messages.
#include "ui/window/WinControl.h"
#include <string>

namespace vantora {

class TNativeControl : public TWinControl {
public:
    ~TNativeControl() override;
    // The control identifier (unique among the controls of the UI thread).
    WORD Id() const noexcept { return FId; }

protected:
    struct TCreateArgs {
        const wchar_t* ClassName = nullptr;
        DWORD Style = 0;
        DWORD ExStyle = 0;
        std::wstring Caption;
        // Design pixels at 96 DPI, scaled to the parent's DPI.
        int X = 0, Y = 0, Width = 0, Height = 0;
    };
    TNativeControl(TWinControl* AParent, const TCreateArgs& AArgs);

    // Messages to the control itself; the default passes them to the system's procedure.
    virtual LRESULT SubclassProc(UINT AMsg, WPARAM AWParam, LPARAM ALParam);
    LRESULT DefaultProc(UINT AMsg, WPARAM AWParam, LPARAM ALParam);
    void ApplyTheme() override;

private:
    static LRESULT CALLBACK StaticSubclassProc(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam,
                                               UINT_PTR AIdSubclass, DWORD_PTR ARefData);
    WORD FId = 0;
};

} // namespace vantora
