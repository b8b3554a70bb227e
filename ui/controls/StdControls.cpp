/*
 * Wraps the system STATIC, EDIT and COMBOBOX window classes. Each constructor hands the class
 * name, styles and position to TNativeControl and then applies the name and alignment from the
 * arguments. Notifications arrive in HandleCommand and run the matching std::function handler.
 * Edits and drop-down lists take the theme's window colours through HandleCtlColor. Most methods
 * do nothing, or answer 0 or -1, while there is no window handle.
 */
#include "ui/controls/StdControls.h"
#include "ui/paint/Theme.h"

namespace vantora {

namespace {

// Edits and list boxes paint on the theme's window colours rather than the panel's.
HBRUSH WindowColors(HDC ADC, bool AEnabled) {
    // Disabled text keeps the window background and changes only its text colour; the returned
    // brush paints the rest of the control.
    const auto& p = TTheme::Instance().Palette();
    SetTextColor(ADC, AEnabled ? p.WindowText : p.DisabledText);
    SetBkColor(ADC, p.Window);
    return TTheme::Instance().Brush(p.Window);
}

void ApplyArgs(TWinControl& AControl, const TControlArgs& AArgs) {
    AControl.SetName(AArgs.Name);
    // alNone leaves the control's current alignment untouched rather than setting it.
    if (AArgs.Align != TAlign::alNone) AControl.SetAlign(AArgs.Align);
}

} // namespace

TLabel::TLabel(TWinControl* AParent, const TControlArgs& AArgs)
    : TNativeControl(AParent, {L"STATIC", WS_VISIBLE | SS_LEFT | SS_NOTIFY | SS_NOPREFIX, 0, AArgs.Caption,
                               AArgs.X, AArgs.Y, AArgs.Width, AArgs.Height}) {
    ApplyArgs(*this, AArgs);
    // The cache is read back from the window, so the first ShowText compares with what the window
    // really holds.
    FCaption = Caption();
}

void TLabel::ShowText(std::wstring_view AText) {
    if (!FHandle || AText == FCaption) return;
    FCaption.assign(AText);
    // If the window refuses the text, the cache is reloaded from the window so that a later call
    // is not wrongly skipped as unchanged.
    if (!SetWindowTextW(FHandle, FCaption.c_str())) FCaption = Caption();
}

bool TLabel::HandleCommand(WORD ACode) {
    // The handler is copied before it runs, so one that replaces OnClick or OnDblClick is not
    // destroyed mid-call; other codes return false to the caller.
    std::function<void()> run = ACode == STN_CLICKED ? OnClick : ACode == STN_DBLCLK ? OnDblClick : nullptr;
    if (!run) return false;
    run();
    return true;
}

TEdit::TEdit(TWinControl* AParent, const TControlArgs& AArgs, DWORD AExtraStyle)
    : TNativeControl(
          AParent,
          // A multi-line edit wraps its lines; a single line scrolls sideways.
          {L"EDIT", WS_VISIBLE | WS_TABSTOP | (AExtraStyle & ES_MULTILINE ? 0 : ES_AUTOHSCROLL) | AExtraStyle,
           WS_EX_CLIENTEDGE, AArgs.Caption, AArgs.X, AArgs.Y, AArgs.Width, AArgs.Height}) {
    ApplyArgs(*this, AArgs);
}

void TEdit::SetReadOnly(bool AReadOnly) {
    if (FHandle) SendMessageW(FHandle, EM_SETREADONLY, AReadOnly, 0);
}

bool TEdit::HandleCommand(WORD ACode) {
    if (ACode != EN_CHANGE || !OnChange) return false;
    auto run = OnChange;
    run();
    return true;
}

HBRUSH TEdit::HandleCtlColor(HDC ADC) {
    return WindowColors(ADC, Enabled());
}

// A drop-down list's window height includes its opened list, so 200 pixels are added to give the
// list room. The caption is empty because this style has no edit text.
TComboBox::TComboBox(TWinControl* AParent, const TControlArgs& AArgs)
    : TNativeControl(AParent, {L"COMBOBOX",
                               WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST,
                               0,
                               {},
                               AArgs.X,
                               AArgs.Y,
                               AArgs.Width,
                               AArgs.Height + 200}) {
    ApplyArgs(*this, AArgs);
}

void TComboBox::AddItem(const std::wstring& AText) {
    if (FHandle) SendMessageW(FHandle, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(AText.c_str()));
}

void TComboBox::ClearItems() {
    if (FHandle) SendMessageW(FHandle, CB_RESETCONTENT, 0, 0);
}

int TComboBox::ItemCount() const {
    return FHandle ? static_cast<int>(SendMessageW(FHandle, CB_GETCOUNT, 0, 0)) : 0;
}

int TComboBox::ItemIndex() const {
    return FHandle ? static_cast<int>(SendMessageW(FHandle, CB_GETCURSEL, 0, 0)) : -1;
}

void TComboBox::SetItemIndex(int AIndex) {
    // An index outside 0..ItemCount()-1 clears the selection: with 3 items, both 3 and -5 become
    // -1.
    if (FHandle) SendMessageW(FHandle, CB_SETCURSEL, AIndex >= 0 && AIndex < ItemCount() ? AIndex : -1, 0);
}

std::wstring TComboBox::Text() const {
    int i = ItemIndex();
    if (i < 0) return {};
    // One extra character holds the terminating null; the count actually copied then trims the
    // string to the item's text.
    std::wstring s(static_cast<size_t>(SendMessageW(FHandle, CB_GETLBTEXTLEN, i, 0)) + 1, L'\0');
    s.resize(static_cast<size_t>(SendMessageW(FHandle, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(s.data()))));
    return s;
}

bool TComboBox::HandleCommand(WORD ACode) {
    if (ACode != CBN_SELCHANGE || !OnChange) return false;
    auto run = OnChange;
    run();
    return true;
}

HBRUSH TComboBox::HandleCtlColor(HDC ADC) {
    return WindowColors(ADC, Enabled());
}

void TEdit::DeclareProperties(TPropertyList& AList) {
    TNativeControl::DeclareProperties(AList);
    AList.String(
        L"Text", [this] { return Text(); }, [this](const std::wstring& v) { SetText(v); });
}

void TComboBox::DeclareProperties(TPropertyList& AList) {
    TNativeControl::DeclareProperties(AList);
    AList.Integer(
        L"ItemIndex", [this] { return ItemIndex(); },
        [this](std::int64_t v) { SetItemIndex(static_cast<int>(v)); });
}

} // namespace vantora
