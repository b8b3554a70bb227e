#include "ui/controls/SpinEdit.h"
#include <commctrl.h>
#include <algorithm>
#include <cwchar>

namespace vantora {

TSpinEdit::TSpinEdit(TWinControl* AParent, const TControlArgs& AArgs, std::int64_t AMin, std::int64_t AMax)
    : TEdit(AParent, AArgs, ES_NUMBER | ES_RIGHT), FMin(AMin), FMax(std::max(AMin, AMax)) {
    if (!FHandle || !AParent || !AParent->Handle()) return;
    // The arrows sit inside the edit's right edge; they step the number and keep it within 32-bit bounds,
    // which every option edited here fits.
    FUpDown = CreateWindowExW(0, UPDOWN_CLASSW, nullptr,
                              WS_CHILD | WS_VISIBLE | UDS_ALIGNRIGHT | UDS_ARROWKEYS | UDS_SETBUDDYINT |
                                  UDS_NOTHOUSANDS,
                              0, 0, 0, 0, AParent->Handle(), nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!FUpDown) return;
    SendMessageW(FUpDown, UDM_SETBUDDY, reinterpret_cast<WPARAM>(FHandle), 0);
    SendMessageW(FUpDown, UDM_SETRANGE32, static_cast<WPARAM>(FMin), static_cast<LPARAM>(FMax));
    SetValue(FMin);
}

std::int64_t TSpinEdit::Value() const {
    const std::wstring text = Text();
    wchar_t* end = nullptr;
    const long long v = std::wcstoll(text.c_str(), &end, 10);
    if (end == text.c_str()) return FMin;
    return std::clamp<std::int64_t>(v, FMin, FMax);
}

void TSpinEdit::SetValue(std::int64_t AValue) {
    const std::int64_t v = std::clamp(AValue, FMin, FMax);
    if (FUpDown) SendMessageW(FUpDown, UDM_SETPOS32, 0, static_cast<LPARAM>(v));
    SetText(std::to_wstring(v));
}

bool TSpinEdit::HandleCommand(WORD ACode) {
    // A number typed past a bound shows corrected once the user leaves the edit.
    if (ACode == EN_KILLFOCUS && std::to_wstring(Value()) != Text()) SetValue(Value());
    return TEdit::HandleCommand(ACode);
}

} // namespace vantora
