#pragma once
// A frame: a container of controls with a layout manager of its own, placed on a TLMForm. It shares the
// form's storage, restores when the form is shown and saves when the form closes. Its own controls' sections
// are named after the form and the frame ("Twnd_kq_X\TfrmY\Ctrl"); its own placement always keeps its size.
#include "ui/LayoutManagerControl.h"
#include "ui/Window.h"

namespace vantora {

class TLMForm;

class TLMFrame : public TWindow {
public:
    // AClassName names the frame's sections; AArgs.Name is its name on the form.
    TLMFrame(TWinControl* AParent, const std::wstring& AClassName, const TControlArgs& AArgs);
    ~TLMFrame() override;

    TWindowLayoutManager& LayoutManager() noexcept { return FLM; }
    bool LayoutControl() const noexcept { return FLC; }
    void SetLayoutControl(bool AValue);
    TLayoutManagerControlOptions LayoutOptions() const noexcept { return FLMCO; }
    void SetLayoutOptions(TLayoutManagerControlOptions AValue);

    int RegisterControl(TWinControl& AControl, const std::vector<std::wstring>& AProps = {},
                        TLayoutManagerControlOptions AOptions = 0);
    int RegisterList(TWinControl& AList, const std::vector<std::wstring>& AProps = {},
                     TLayoutManagerControlOptions AOptions = 0);
    int RegisterComponent(IPersistent& AComponent, const std::vector<std::wstring>& AProps);

    std::wstring PersistentClassName() const override { return FClassName; }
    bool IsPersistentOwner() const override { return true; }
    bool Restored() const noexcept { return FRestored; }

private:
    friend class TLMForm;
    void FormShown();
    void FormClosing();

    std::wstring FClassName;
    TWindowLayoutManager FLM;
    TLMForm* FForm = nullptr;
    bool FLC = false;
    TLayoutManagerControlOptions FLMCO = loPosition | loSize;
    bool FRestored = false;
};

} // namespace vantora
