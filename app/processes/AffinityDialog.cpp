/*
 * Shows a modal dialog with one check item per logical processor, in four columns, and turns the
 * checked items back into an affinity mask. Item i is checked from bit i of the incoming mask, and
 * Mask reads the items back in the same order. UpdateOK runs once at construction and after every
 * check click, so "OK" is enabled only while at least one item is checked. ShowAffinityDialog
 * builds the dialog, runs it and writes the caller's mask only on "OK" with a non-zero result.
 */
#include "app/processes/AffinityDialog.h"
#include <algorithm>
#include <string>
#include "platform/performance/ProcessorQueries.h"
#include "ui/window/Application.h"
#include "ui/window/ClientSize.h"

namespace vantora {

TdlgAfn::TdlgAfn(TForm* AOwner, std::uint64_t AMask, unsigned AProcessorCount)
    : TForm({.ShortName = L"AfnDialog",
             .Caption = L"Affinity",
             .Kind = TFormKind::fkDialog,
             .ClassName = L"TdlgAfn"}),
      clb(this, {.X = 8, .Y = 8, .Width = 403, .Height = 210, .Name = L"clb"}),
      bCheckAll(this,
                {.Caption = L"Check All", .X = 8, .Y = 228, .Width = 90, .Height = 25, .Name = L"bCheckAll"}),
      bUncheckAll(
          this,
          {.Caption = L"Uncheck All", .X = 104, .Y = 228, .Width = 90, .Height = 25, .Name = L"bUncheckAll"}),
      bOK(this, {.Caption = L"OK", .X = 245, .Y = 228, .Width = 80, .Height = 25, .Name = L"bOK"}),
      bCancel(this,
              {.Caption = L"Cancel", .X = 331, .Y = 228, .Width = 80, .Height = 25, .Name = L"bCancel"}) {
    // Makes the owner's window the dialog's owner window, which keeps the dialog above it.
    if (AOwner && AOwner->Handle() && FHandle)
        SetWindowLongPtrW(FHandle, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(AOwner->Handle()));
    SetClientSize(*this, 419, 263);
    clb.SetColumns(4);
    // The list is capped at 64 because the mask has 64 bits: for 80 processors only CPU 0 to CPU
    // 63 are listed. With 0 processors the list is empty and "OK" stays disabled.
    const unsigned count = std::min(AProcessorCount, kMaskProcessors);
    for (unsigned i = 0; i < count; ++i)
        clb.AddItem(L"CPU " + std::to_wstring(i), (AMask >> i) & 1u);
    clb.OnClickCheck = [this](int) { UpdateOK(); };
    bCheckAll.OnClick = [this] { clb.SetAllChecked(true); };
    bUncheckAll.OnClick = [this] { clb.SetAllChecked(false); };
    bOK.ModalResult = mrOk;
    bCancel.ModalResult = mrCancel;
    DefaultButton = &bOK;
    CancelButton = &bCancel;
    bOK.SetDefault(true);
    UpdateOK();
    // Centred on the application's main form when there is one, otherwise on AOwner.
    TForm* main = TApplication::Instance().MainForm();
    CenterTo(main ? main : AOwner);
}

std::uint64_t TdlgAfn::Mask() const {
    std::uint64_t mask = 0;
    // Same cap as the constructor, so the shift stays below 64. Checked items 0 and 3 give 0x9.
    for (int i = 0, n = std::min(clb.Count(), static_cast<int>(kMaskProcessors)); i < n; ++i)
        if (clb.Checked(i)) mask |= std::uint64_t{1} << i;
    return mask;
}

void TdlgAfn::UpdateOK() {
    bOK.SetEnabled(clb.CheckedCount() > 0);
}

bool ShowAffinityDialog(TForm* AOwner, std::uint64_t& AMask) {
    return ShowAffinityDialog(AOwner, AMask, LogicalProcessorCount());
}

bool ShowAffinityDialog(TForm* AOwner, std::uint64_t& AMask, unsigned AProcessorCount) {
    TdlgAfn dlg(AOwner, AMask, AProcessorCount);
    if (dlg.ShowModal() != mrOk) return false;
    const std::uint64_t mask = dlg.Mask();
    if (!mask) return false; // not reachable through the dialog: "OK" is disabled without a processor
    AMask = mask;
    return true;
}

} // namespace vantora
