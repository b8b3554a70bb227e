#pragma once
// The layout side shared by forms and frames: their own layout manager, the registration of the window
// itself, and registering what else it keeps.
#include <optional>
#include <string>
#include <vector>
#include "ui/layout/LayoutManagerControl.h"

namespace vantora {

class TLayoutManagerVSTLayout;

class TLayoutHost {
public:
    TWindowLayoutManager& LayoutManager() noexcept { return FLM; }

    // Registers the window itself with LayoutOptions (or removes the registration).
    bool LayoutControl() const noexcept { return FLC; }
    void SetLayoutControl(bool AValue);
    TLayoutManagerControlOptions LayoutOptions() const noexcept { return FLMCO; }
    void SetLayoutOptions(TLayoutManagerControlOptions AValue);

    // What else the window keeps: controls (with their placement options and, for lists, the column
    // layout) and other components (actions, menu items), by property names.
    int RegisterControl(TWinControl& AControl, const std::vector<std::wstring>& AProps = {},
                        TLayoutManagerControlOptions AOptions = 0);
    int RegisterList(TWinControl& AList, const std::vector<std::wstring>& AProps = {},
                     TLayoutManagerControlOptions AOptions = 0);
    int RegisterComponent(IPersistent& AComponent, const std::vector<std::wstring>& AProps);
    // Saves or restores one registration (nothing is saved while read-only). The failure of the write comes
    // back; its changes then stay pending in the storage.
    std::optional<TSettingsSaveError> SaveLayout(IPersistent& AComponent);
    void RestoreLayout(IPersistent& AComponent);
    // The column layout of a registered list, for "Save as default layout" and "Restore default layout".
    TLayoutManagerVSTLayout* ListLayout(IPersistent& AList);

protected:
    TLayoutHost(TWinControl& ASelf, TLayoutManagerControlOptions AOptions);
    ~TLayoutHost() = default;

    TWindowLayoutManager FLM;
    TWinControl& FSelf;
    bool FLC = false;
    TLayoutManagerControlOptions FLMCO;
};

} // namespace vantora
