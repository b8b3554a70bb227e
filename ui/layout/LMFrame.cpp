/*
 * A frame joins its TLMForm's FFrames list and shares the form's storage. It restores when the
 * form calls FormShown and saves when the form calls FormClosing.
 */
#include "ui/layout/LMFrame.h"
#include <algorithm>
#include "ui/layout/LMForm.h"

namespace vantora {

TLMFrame::TLMFrame(TWinControl* AParent, const std::wstring& AClassName, const TControlArgs& AArgs)
    : TWindow(AParent), TLayoutHost(*this, loPosition | loSize), FClassName(AClassName) {
    CreateChild(L"Frame", AArgs, WS_VISIBLE | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT);
    FForm = dynamic_cast<TLMForm*>(Form());
    if (FForm) {
        FForm->FFrames.push_back(this);
        FLM.SetStorage(FForm->LayoutManager().Storage());
        FLM.SetReadOnly(FForm->LayoutReadOnly());
    }
}

TLMFrame::~TLMFrame() {
    // FForm is null here if the form was destroyed first.
    if (FForm) std::erase(FForm->FFrames, this);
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

std::optional<TSettingsSaveError> TLMFrame::FormClosing() {
    // A frame that was never restored, or has no window, writes nothing and reports no error.
    if (FRestored && FHandle) return FLM.Save();
    return std::nullopt;
}

} // namespace vantora
