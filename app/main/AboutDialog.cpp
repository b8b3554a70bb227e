#include "app/main/AboutDialog.h"
#include "Version.h"
#include "ui/window/ClientSize.h"

namespace vantora {

namespace {

constexpr int kAboutIconSize = 48;

std::wstring AboutVersionText() {
    // The pointer size picks the suffix: 8 bytes gives "(64-bit)" and anything else "(32-bit)".
    return std::wstring(L"Version ") + TEXT(VANTORA_VER_TEXT) +
           (sizeof(void*) == 8 ? L" (64-bit)" : L" (32-bit)");
}

} // namespace

Tdlg_kq_About::Tdlg_kq_About(TForm* AOwner)
    : TLMForm({.ShortName = L"AboutDialog",
               .Caption = L"About " TEXT(VANTORA_TITLE),
               .Kind = TFormKind::fkDialog,
               .ClassName = L"Tdlg_kq_About"}),
      lTitle(
          this,
          {.Caption = TEXT(VANTORA_TITLE), .X = 80, .Y = 18, .Width = 260, .Height = 24, .Name = L"lTitle"}),
      lVersion(
          this,
          {.Caption = AboutVersionText(), .X = 80, .Y = 48, .Width = 260, .Height = 17, .Name = L"lVersion"}),
      lCopyright(this, {.Caption = TEXT(VANTORA_COPYRIGHT),
                        .X = 80,
                        .Y = 70,
                        .Width = 260,
                        .Height = 34,
                        .Name = L"lCopyright"}),
      pBottom(this, {.Height = 44, .Align = TAlign::alBottom, .Name = L"pBottom"}),
      bOK(&pBottom, {.Caption = L"OK", .X = 264, .Y = 10, .Width = 80, .Height = 25, .Name = L"bOK"}) {
    // Makes the owner the dialog's owner window so the dialog stays above it, but only when both
    // handles exist.
    if (AOwner && AOwner->Handle() && FHandle)
        SetWindowLongPtrW(FHandle, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(AOwner->Handle()));
    SetClientSize(*this, 356, 160);
    Realign();
    bOK.ModalResult = mrOk;
    DefaultButton = &bOK;
    // OK is both the default and the cancel button, so Enter and Escape both act through it.
    CancelButton = &bOK;
    bOK.SetDefault(true);
    MakeFonts();
    CenterTo(AOwner);
}

void Tdlg_kq_About::MakeFonts() {
    LOGFONTW lf{};
    if (Font() && GetObjectW(Font(), sizeof lf, &lf)) {
        lf.lfWeight = FW_BOLD;
        // The sign of the height is kept, so -12 becomes -18 and 12 becomes 18.
        lf.lfHeight = lf.lfHeight * 3 / 2;
        FTitleFont.Reset(CreateFontIndirectW(&lf));
    }
    if (FTitleFont && lTitle.Handle())
        SendMessageW(lTitle.Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(FTitleFont.Get()), TRUE);
}

void Tdlg_kq_About::DpiChanged(int AOldDpi, int ANewDpi) {
    TLMForm::DpiChanged(AOldDpi, ANewDpi);
    MakeFonts();
}

void Tdlg_kq_About::Paint(HDC ADC, const RECT&) {
    const int size = Scale(kAboutIconSize);
    TIcon own(static_cast<HICON>(
        LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1), IMAGE_ICON, size, size, 0)));
    DrawIconEx(ADC, Scale(16), Scale(18), own ? own.Get() : LoadIconW(nullptr, IDI_APPLICATION), size, size,
               0, nullptr, DI_NORMAL);
}

void ShowAboutDialog(TForm* AOwner) {
    Tdlg_kq_About dlg(AOwner);
    dlg.ShowModal();
}

} // namespace vantora
