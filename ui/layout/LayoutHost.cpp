/*
 * Ties a layout manager, FLM, to one control, FSelf. FSelf is registered with FLMCO while layout
 * control is on, and other controls, lists and components can be registered under their own keys.
 */
#include "ui/layout/LayoutHost.h"
#include "ui/layout/LayoutManagerVSTLayout.h"
#include "ui/window/WinControl.h"

namespace vantora {

TLayoutHost::TLayoutHost(TWinControl& ASelf, TLayoutManagerControlOptions AOptions)
    : FLM(&ASelf), FSelf(ASelf), FLMCO(AOptions) {}

void TLayoutHost::SetLayoutControl(bool AValue) {
    // Unchanged values return early, so a registration is never added twice or deleted when
    // absent.
    if (AValue == FLC) return;
    FLC = AValue;
    if (FLC)
        AddLayoutControl(FLM, FSelf, {}, FLMCO);
    else
        FLM.Delete(TLayoutManagerControl::Key(FSelf));
}

void TLayoutHost::SetLayoutOptions(TLayoutManagerControlOptions AValue) {
    FLMCO = AValue;
    // The options are kept for a later registration and applied at once to a current one.
    if (auto* reg = FindLayoutRegistration(FLM, FSelf)) reg->SetOptions(AValue);
}

int TLayoutHost::RegisterControl(TWinControl& AControl, const std::vector<std::wstring>& AProps,
                                 TLayoutManagerControlOptions AOptions) {
    return AddLayoutControl(FLM, AControl, AProps, AOptions);
}

int TLayoutHost::RegisterList(TWinControl& AList, const std::vector<std::wstring>& AProps,
                              TLayoutManagerControlOptions AOptions) {
    // A list is given a TLayoutManagerVSTLayout, which ListLayout looks up again.
    return AddLayoutControl(FLM, AList, AProps, AOptions, std::make_unique<TLayoutManagerVSTLayout>());
}

int TLayoutHost::RegisterComponent(IPersistent& AComponent, const std::vector<std::wstring>& AProps) {
    return AddLayoutComponent(FLM, AComponent, AProps);
}

std::optional<TSettingsSaveError> TLayoutHost::SaveLayout(IPersistent& AComponent) {
    return FLM.Save(TLayoutManagerControl::Key(AComponent));
}

void TLayoutHost::RestoreLayout(IPersistent& AComponent) {
    FLM.Restore(TLayoutManagerControl::Key(AComponent));
}

TLayoutManagerVSTLayout* TLayoutHost::ListLayout(IPersistent& AList) {
    auto* reg = FindLayoutRegistration(FLM, AList);
    // The result is nullptr when the list is unregistered or its layout is of another type.
    return reg ? dynamic_cast<TLayoutManagerVSTLayout*>(reg->Layout()) : nullptr;
}

} // namespace vantora
