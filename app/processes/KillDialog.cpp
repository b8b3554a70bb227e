/*
 * Asks the user to confirm terminating a process, showing the process text in bold, a painted
 * warning icon and two check boxes that ShowKillDialog reads after the modal run. The tree option
 * is hidden when the process has no children, and ShowKillDialog also requires a child count above
 * zero, so a hidden box never yields Tree. MakeFonts builds the bold font and the scaled icon at
 * construction and again on every DPI change. Paint draws that icon, or the shared system icon
 * when no scaled copy exists.
 */
#include "app/processes/KillDialog.h"
#include <commctrl.h>
#include <string>
#include "platform/base/SystemLibrary.h"
#include "ui/window/ClientSize.h"

namespace vantora {

namespace {

constexpr int kIconSize = 32;

using LoadIconWithScaleDownFn = HRESULT(WINAPI*)(HINSTANCE, PCWSTR, int, int, HICON*);

// For 3 children: "Terminate entire process tree (3 child processes)". It is built even when the
// box is hidden.
std::wstring TreeCaption(int AChildCount) {
    return L"Terminate entire process tree (" + std::to_wstring(AChildCount) + L" child processes)";
}

} // namespace

Tdlg_kq_Kill::Tdlg_kq_Kill(TForm* AOwner, const std::wstring& AProcessText, int AChildCount)
    : TLMForm({.ShortName = L"KillDialog",
               .Caption = L"Process terminate",
               .Kind = TFormKind::fkDialog,
               .ClassName = L"Tdlg_kq_Kill"}),
      lProcess(this,
               {.Caption = AProcessText, .X = 60, .Y = 14, .Width = 300, .Height = 17, .Name = L"lProcess"}),
      Label1(this, {.Caption = L"Do you really want to terminate selected process?",
                    .X = 60,
                    .Y = 36,
                    .Width = 300,
                    .Height = 17,
                    .Name = L"Label1"}),
      cbxKill(
          this,
          {.Caption = L"Aggressive kill", .X = 60, .Y = 64, .Width = 300, .Height = 19, .Name = L"cbxKill"}),
      cbxTree(this, {.Caption = TreeCaption(AChildCount),
                     .X = 60,
                     .Y = 86,
                     .Width = 300,
                     .Height = 19,
                     .Name = L"cbxTree"}),
      pBottom(this, {.Height = 44, .Align = TAlign::alBottom, .Name = L"pBottom"}),
      bYes(&pBottom, {.Caption = L"Yes", .X = 196, .Y = 10, .Width = 80, .Height = 25, .Name = L"bYes"}),
      bNo(&pBottom, {.Caption = L"No", .X = 284, .Y = 10, .Width = 80, .Height = 25, .Name = L"bNo"}) {
    // The owner form is the dialog's owner and pop-up parent.
    if (AOwner && AOwner->Handle() && FHandle)
        SetWindowLongPtrW(FHandle, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(AOwner->Handle()));
    // Realign comes after the resize so the bottom-docked button panel is placed against the new
    // client height.
    SetClientSize(*this, 372, 164);
    Realign();
    cbxTree.SetVisible(AChildCount > 0);
    bYes.ModalResult = mrOk;
    bNo.ModalResult = mrCancel;
    DefaultButton = &bYes;
    CancelButton = &bNo;
    bYes.SetDefault(true);
    MakeFonts();
    CenterTo(AOwner);
}

void Tdlg_kq_Kill::MakeFonts() {
    LOGFONTW lf{};
    // The bold font is a copy of the form's current font with only the weight changed. If the form
    // has no font, FBold keeps whatever it held before.
    if (Font() && GetObjectW(Font(), sizeof lf, &lf)) {
        lf.lfWeight = FW_BOLD;
        FBold.Reset(CreateFontIndirectW(&lf));
    }
    // Only the process text gets the bold font. TRUE asks the label to redraw with it.
    if (FBold && lProcess.Handle())
        SendMessageW(lProcess.Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(FBold.Get()), TRUE);
    const int size = Scale(kIconSize);
    // The system's warning picture made at the size shown (the import library lacks this function).
    static const auto loadScaled =
        BindSystemFunction<LoadIconWithScaleDownFn>(L"comctl32.dll", "LoadIconWithScaleDown");
    HICON icon = nullptr;
    // On failure FWarning keeps its earlier icon, if any, and Paint falls back to the shared icon.
    if (loadScaled && SUCCEEDED(loadScaled(nullptr, IDI_WARNING, size, size, &icon)) && icon)
        FWarning.Reset(icon);
    // Repaints the whole form so the icon is drawn again at the new size.
    if (FHandle) InvalidateRect(FHandle, nullptr, TRUE);
}

void Tdlg_kq_Kill::DpiChanged(int AOldDpi, int ANewDpi) {
    MakeFonts();
    TLMForm::DpiChanged(AOldDpi, ANewDpi);
}

void Tdlg_kq_Kill::Paint(HDC ADC, const RECT&) {
    const int size = Scale(kIconSize);
    // A shared system icon when no scaled copy could be made: the system scales it while drawing.
    HICON icon = FWarning ? FWarning.Get() : LoadIconW(nullptr, IDI_WARNING);
    // The icon sits at the scaled point (14, 14), left of the text column that starts at X = 60.
    DrawIconEx(ADC, Scale(14), Scale(14), icon, size, size, 0, nullptr, DI_NORMAL);
}

TKillChoice ShowKillDialog(TForm* AOwner, const std::wstring& AProcessText, int AChildCount) {
    Tdlg_kq_Kill dlg(AOwner, AProcessText, AChildCount);
    TKillChoice choice;
    choice.Confirmed = dlg.ShowModal() == mrOk;
    // Read even when the dialog was cancelled, so callers must test Confirmed first.
    choice.Aggressive = dlg.cbxKill.Checked();
    // A check box left in a hidden state never yields a tree kill when there are no children.
    choice.Tree = AChildCount > 0 && dlg.cbxTree.Checked();
    return choice;
}

} // namespace vantora
