/*
 * Copies and declares the state shared by actions and menu items. AssignState writes the six
 * fields directly, bypassing Set, so one StateChanged replaces up to six. Copying from itself
 * returns with no notification. DeclareStateProperties reads fields directly but writes through
 * the setters, so each loaded value that differs notifies.
 */
#include "ui/commands/CommandState.h"

namespace vantora {

void TCommandState::AssignState(const TCommandState& ASource) {
    if (&ASource == this) return;
    FCaption = ASource.FCaption;
    FHint = ASource.FHint;
    FEnabled = ASource.FEnabled;
    FVisible = ASource.FVisible;
    FChecked = ASource.FChecked;
    FShortCut = ASource.FShortCut;
    // Sent even when no value differed.
    StateChanged();
}

void TCommandState::DeclareStateProperties(TPropertyList& AList) {
    AList.String(
        L"Caption", [this] { return FCaption; }, [this](const std::wstring& v) { SetCaption(v); });
    AList.String(
        L"Hint", [this] { return FHint; }, [this](const std::wstring& v) { SetHint(v); });
    AList.Boolean(
        L"Enabled", [this] { return FEnabled; }, [this](bool v) { SetEnabled(v); });
    AList.Boolean(
        L"Visible", [this] { return FVisible; }, [this](bool v) { SetVisible(v); });
    AList.Boolean(
        L"Checked", [this] { return FChecked; }, [this](bool v) { SetChecked(v); });
    AList.Integer(
        L"ShortCut", [this] { return FShortCut; },
        [this](std::int64_t v) { SetShortCut(static_cast<TShortCut>(v)); });
}

} // namespace vantora
