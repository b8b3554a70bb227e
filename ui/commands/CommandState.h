#pragma once
// What an action and a menu item share: caption, hint, enabled, visible and checked state and shortcut.
// Every change is reported once through StateChanged.
#include <string>
#include "core/settings/ShortCut.h"
#include "ui/layout/Persistent.h"

namespace vantora {

class TCommandState {
public:
    const std::wstring& Caption() const noexcept { return FCaption; }
    void SetCaption(std::wstring AValue) { Set(FCaption, std::move(AValue)); }
    const std::wstring& Hint() const noexcept { return FHint; }
    void SetHint(std::wstring AValue) { Set(FHint, std::move(AValue)); }
    bool Enabled() const noexcept { return FEnabled; }
    void SetEnabled(bool AValue) { Set(FEnabled, AValue); }
    bool Visible() const noexcept { return FVisible; }
    void SetVisible(bool AValue) { Set(FVisible, AValue); }
    bool Checked() const noexcept { return FChecked; }
    void SetChecked(bool AValue) { Set(FChecked, AValue); }
    TShortCut ShortCut() const noexcept { return FShortCut; }
    void SetShortCut(TShortCut AValue) { Set(FShortCut, AValue); }

protected:
    explicit TCommandState(std::wstring ACaption) : FCaption(std::move(ACaption)) {}
    virtual ~TCommandState() = default;
    virtual void StateChanged() = 0;
    // Takes every value of another state with one notification.
    void AssignState(const TCommandState& ASource);
    // Caption, Hint, Enabled, Visible, Checked and ShortCut for layouts.
    void DeclareStateProperties(TPropertyList& AList);

private:
    template <typename T> void Set(T& AField, T AValue) {
        if (AField == AValue) return;
        AField = std::move(AValue);
        StateChanged();
    }

    std::wstring FCaption, FHint;
    bool FEnabled = true, FVisible = true, FChecked = false;
    TShortCut FShortCut = scNone;
};

} // namespace vantora
