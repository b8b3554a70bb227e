/*
 * A frame window with its own layout manager that joins the TLMForm it sits on. At construction it
 * enters the form's FFrames list and takes the form's storage and read-only setting, and its
 * destructor leaves the list again. The form drives it through FormShown, which restores the
 * layout, and FormClosing, which saves it. The frame can also register itself in its own manager,
 * using FLMCO as the options.
 */
#include "ui/LMFrame.h"
#include <algorithm>
#include "ui/LMForm.h"
#include "ui/LayoutManagerVSTLayout.h"

namespace vantora {

TLMFrame::TLMFrame(TWinControl* AParent, const std::wstring& AClassName, const TControlArgs& AArgs)
    : TWindow(AParent), FClassName(AClassName), FLM(this) {
    SetName(AArgs.Name);
    FAlign = AArgs.Align;
    Create({.ShortName = L"Frame",
            .Style = WS_VISIBLE | WS_CLIPCHILDREN,
            .ExStyle = WS_EX_CONTROLPARENT,
            .X = AArgs.X,
            .Y = AArgs.Y,
            .Width = AArgs.Width,
            .Height = AArgs.Height});
    // On a form that is not a TLMForm this is nullptr, and the frame then gets neither a list
    // entry nor the form's storage.
    FForm = dynamic_cast<TLMForm*>(Form());
    if (FForm) {
        FForm->FFrames.push_back(this);
        FLM.SetStorage(FForm->LayoutManager().Storage());
        FLM.SetReadOnly(FForm->LayoutReadOnly());
    }
}

TLMFrame::~TLMFrame() {
    // Leaving the list keeps the form from reaching a destroyed frame through FFrames.
    if (FForm) std::erase(FForm->FFrames, this);
}

void TLMFrame::SetLayoutControl(bool AValue) {
    // The guard keeps repeated calls from registering the frame twice or deleting a missing entry.
    if (AValue == FLC) return;
    FLC = AValue;
    if (FLC)
        AddLayoutControl(FLM, *this, {}, FLMCO);
    else
        FLM.Delete(TLayoutManagerControl::Key(*this));
}

void TLMFrame::SetLayoutOptions(TLayoutManagerControlOptions AValue) {
    FLMCO = AValue;
    // The options are kept even while unregistered, so a later SetLayoutControl(true) uses them.
    if (auto* reg = FindLayoutRegistration(FLM, *this)) reg->SetOptions(AValue);
}

int TLMFrame::RegisterControl(TWinControl& AControl, const std::vector<std::wstring>& AProps,
                              TLayoutManagerControlOptions AOptions) {
    return AddLayoutControl(FLM, AControl, AProps, AOptions);
}

int TLMFrame::RegisterList(TWinControl& AList, const std::vector<std::wstring>& AProps,
                           TLayoutManagerControlOptions AOptions) {
    // Differs from RegisterControl only by the TLayoutManagerVSTLayout passed along.
    return AddLayoutControl(FLM, AList, AProps, AOptions, std::make_unique<TLayoutManagerVSTLayout>());
}

int TLMFrame::RegisterComponent(IPersistent& AComponent, const std::vector<std::wstring>& AProps) {
    return AddLayoutComponent(FLM, AComponent, AProps);
}

void TLMFrame::FormShown() {
    // The form's storage and read-only state may have been set after the frame was made.
    if (FForm) {
        FLM.SetStorage(FForm->LayoutManager().Storage());
        FLM.SetReadOnly(FForm->LayoutReadOnly());
    }
    FRestored = true;
    FLM.Restore();
}

void TLMFrame::FormClosing() {
    // Nothing is saved unless a restore ran first, nor once the window handle is gone.
    if (FRestored && FHandle) FLM.Save();
}

} // namespace vantora
