/*
 * Tests the processor-affinity dialog by driving it from a TWhenShown callback registered for the
 * dialog's window class, which runs while ShowAffinityDialog is modal. The callback first copies
 * what the dialog presents into a TSeenAffinity: its caption, item count, first and last item text
 * and preset mask. It then runs a per-case script that ticks items and closes the dialog.
 * ShowAffinityDialog returns whether the dialog was confirmed and writes the mask back through its
 * reference, so each case compares both the seen values and the resulting mask. The cases cover
 * bits above 31, the 64-item cap, dropped bits beyond the processor count, cancelling, the
 * disabled OK button and screenshots in both themes.
 */
#include "app/processes/AffinityDialog.h"
#include <gtest/gtest.h>
#include <algorithm>
#include "platform/performance/ProcessorQueries.h"
#include "tests/app/DialogDriver.h"
#include "tests/support/Screenshot.h"
#include "tests/ui/UiTestUtil.h"
#include "ui/paint/Theme.h"

using namespace vantora;
using namespace vantora::test;

namespace {

// One-bit mask for processor AIndex; the 64-bit one is shifted so indices 32 to 63 work, e.g.
// Bit(33) is 0x200000000. AIndex must be 0 to 63.
constexpr std::uint64_t Bit(int AIndex) {
    return std::uint64_t{1} << AIndex;
}

// Filled by the callback before the script runs and read after the dialog returns; Preset is the
// mask the dialog showed before any change.
struct TSeenAffinity {
    int Items = 0;
    std::wstring First, Last, Caption;
    std::uint64_t Preset = 0;
};

// Runs the dialog for AProcessors processors; AScript changes the checks and answers.
bool RunAffinity(TForm& AOwner, std::uint64_t& AMask, unsigned AProcessors, TSeenAffinity& ASeen,
                 const std::function<void(TdlgAfn&)>& AScript) {
    // ASSERT_NE inside the lambda only returns from the lambda, so a missing dialog skips the
    // script and leaves ASeen at its old values.
    TWhenShown driver(L"Qalix.QRN.UI.AfnDialog", [&](HWND wnd) {
        auto* dlg = TWhenShown::Dialog<TdlgAfn>(wnd);
        ASSERT_NE(dlg, nullptr);
        ASeen.Caption = TextOf(wnd);
        ASeen.Items = dlg->clb.Count();
        ASeen.First = dlg->clb.Item(0);
        // Reads item Count() - 1, so it assumes the list has at least one item.
        ASeen.Last = dlg->clb.Item(dlg->clb.Count() - 1);
        ASeen.Preset = dlg->Mask();
        AScript(*dlg);
    });
    const bool ok = ShowAffinityDialog(&AOwner, AMask, AProcessors);
    // Ran() proves the callback fired, so the seen values come from this run and not an earlier
    // one.
    EXPECT_TRUE(driver.Ran());
    return ok;
}

} // namespace

TEST(AffinityDialog, MasksRoundTripWithProcessorsAbove31) {
    TForm owner({.ShortName = L"AfnOwner", .Caption = L"Owner"});
    owner.Show();
    TSeenAffinity seen;
    // Traced: the preset is processors 0, 33 and 39; unticking 0 and ticking 35 leaves 33, 35 and
    // 39.
    std::uint64_t mask = Bit(0) | Bit(33) | Bit(39);
    EXPECT_TRUE(RunAffinity(owner, mask, 40, seen, [](TdlgAfn& d) {
        d.clb.SetChecked(0, false);
        d.clb.SetChecked(35, true);
        Click(d.bOK.Handle());
    }));
    EXPECT_EQ(seen.Caption, L"Affinity");
    EXPECT_EQ(seen.Items, 40);
    EXPECT_EQ(seen.First, L"CPU 0");
    EXPECT_EQ(seen.Last, L"CPU 39");
    EXPECT_EQ(seen.Preset, Bit(0) | Bit(33) | Bit(39)) << "bits above 31 preset their processors";
    EXPECT_EQ(mask, Bit(33) | Bit(35) | Bit(39));

    // All 64 bits, the highest included; a machine reporting more is shown its first 64 only.
    mask = ~std::uint64_t{0};
    // 80 processors give only 64 items; with every bit preset, unticking item 63 returns all bits
    // but the highest.
    EXPECT_TRUE(RunAffinity(owner, mask, 80, seen, [](TdlgAfn& d) {
        d.clb.SetChecked(63, false);
        Click(d.bOK.Handle());
    }));
    EXPECT_EQ(seen.Items, 64);
    EXPECT_EQ(seen.Preset, ~std::uint64_t{0});
    EXPECT_EQ(mask, ~Bit(63));

    // Bits beyond the processors present are not kept.
    mask = Bit(1) | Bit(50);
    // With 4 processors, bit 50 has no item and is dropped; Enter confirms like OK.
    EXPECT_TRUE(RunAffinity(owner, mask, 4, seen, [](TdlgAfn&) { PressKey(VK_RETURN); }));
    EXPECT_EQ(mask, Bit(1));
}

TEST(AffinityDialog, CancelLeavesTheMaskAndNoProcessorCannotBeConfirmed) {
    TForm owner({.ShortName = L"AfnOwner2", .Caption = L"Owner"});
    owner.Show();
    TSeenAffinity seen;
    std::uint64_t mask = Bit(2) | Bit(40);
    // Unchecking all and then cancelling returns false and leaves the caller's mask untouched.
    EXPECT_FALSE(RunAffinity(owner, mask, 48, seen, [](TdlgAfn& d) {
        Click(d.bUncheckAll.Handle());
        Click(d.bCancel.Handle());
    }));
    EXPECT_EQ(mask, Bit(2) | Bit(40));
    EXPECT_FALSE(RunAffinity(owner, mask, 48, seen, [](TdlgAfn& d) {
        d.clb.SetChecked(7, true);
        PressKey(VK_ESCAPE);
    }));
    EXPECT_EQ(mask, Bit(2) | Bit(40));

    bool okWhenEmpty = true, okAfterCheckAll = false;
    EXPECT_TRUE(RunAffinity(owner, mask, 48, seen, [&](TdlgAfn& d) {
        Click(d.bUncheckAll.Handle());
        okWhenEmpty = d.bOK.Enabled();
        Click(d.bOK.Handle()); // a disabled button does nothing
        // Clears any modal result so the dialog stays open for the steps that follow.
        d.SetModalResult(mrNone);
        Click(d.bCheckAll.Handle());
        okAfterCheckAll = d.bOK.Enabled();
        Click(d.bOK.Handle());
    }));
    EXPECT_FALSE(okWhenEmpty);
    EXPECT_TRUE(okAfterCheckAll);
    // Bit(48) - 1 sets the low 48 bits, one for each processor ticked by Check all.
    EXPECT_EQ(mask, Bit(48) - 1);
}

TEST(AffinityDialog, ListsTheSystemsProcessorsAndScreenshotsInBothThemes) {
    // Puts the light theme back when the test ends, as the loop below switches to dark.
    test::TLightThemeAfter restore;
    TForm owner({.ShortName = L"AfnOwner3", .Caption = L"Owner", .Width = 700, .Height = 500});
    owner.Show();
    int items = 0;
    TWhenShown system(L"Qalix.QRN.UI.AfnDialog", [&](HWND wnd) {
        items = TWhenShown::Dialog<TdlgAfn>(wnd)->clb.Count();
        PressKey(VK_ESCAPE);
    });
    std::uint64_t mask = 1;
    // The call without a processor count lists the system's processors; Escape makes it return
    // false.
    EXPECT_FALSE(ShowAffinityDialog(&owner, mask));
    // The list holds the machine's logical processors, capped at kMaskProcessors.
    EXPECT_EQ(items, static_cast<int>(std::min<std::uint32_t>(LogicalProcessorCount(), kMaskProcessors)));

    for (bool dark : {false, true}) {
        TTheme::Instance().SetDark(dark);
        TSeenAffinity seen;
        std::wstring path;
        mask = Bit(0) | Bit(3) | Bit(17) | Bit(34);
        RunAffinity(owner, mask, 36, seen, [&](TdlgAfn& d) {
            path = SaveScreenshot(d.Handle(), dark ? L"affinity_dialog_dark" : L"affinity_dialog_light");
            Click(d.bCancel.Handle());
        });
        // With a null buffer, GetEnvironmentVariableW returns nonzero only when the variable
        // exists, so a saved screenshot is required only then.
        if (GetEnvironmentVariableW(L"VANTORA_SCREENSHOT_DIR", nullptr, 0)) {
            EXPECT_FALSE(path.empty());
        }
    }
}
