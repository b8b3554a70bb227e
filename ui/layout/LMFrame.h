#pragma once
// A frame: a container of controls with a layout manager of its own, placed on a TLMForm. It shares the
// form's storage, restores when the form is shown and saves when the form closes. Its own controls' sections
// are named after the form and the frame ("Twnd_kq_X\TfrmY\Ctrl"); its own placement always keeps its size.
#include <optional>
#include "ui/layout/LayoutHost.h"
#include "ui/window/Window.h"

namespace vantora {

class TLMForm;

class TLMFrame : public TWindow, public TLayoutHost {
public:
    // AClassName names the frame's sections; AArgs.Name is its name on the form.
    TLMFrame(TWinControl* AParent, const std::wstring& AClassName, const TControlArgs& AArgs);
    ~TLMFrame() override;

    std::wstring PersistentClassName() const override { return FClassName; }
    bool IsPersistentOwner() const override { return true; }
    bool Restored() const noexcept { return FRestored; }

private:
    friend class TLMForm;
    void FormShown();
    // Saves the frame's layout; the failure of the write, when it was written at all.
    std::optional<TSettingsSaveError> FormClosing();

    std::wstring FClassName;
    TLMForm* FForm = nullptr;
    bool FRestored = false;
};

} // namespace vantora
