/*
 * Tests the process-terminate confirmation dialog, driven by a TWhenShown callback for its window
 * class. Each case of a table gives the child count, which boxes to click and how to close the
 * dialog. The callback records the dialog's caption, texts, tree-box visibility, owner, client
 * size and DPI, then acts out the case. The TKillChoice that ShowKillDialog returns is compared
 * with the case's expectation, followed by a light and dark screenshot.
 */
#include "app/processes/KillDialog.h"
#include <gtest/gtest.h>
#include "tests/app/DialogDriver.h"
#include "tests/support/Screenshot.h"
#include "tests/ui/UiTestUtil.h"
#include "ui/paint/Theme.h"

using namespace vantora;
using namespace vantora::test;

namespace {

// The four ways a case closes the dialog: the Yes or No button, or the Enter or Escape key.
enum class TAnswer { aYes, aEnter, aNo, aEscape };

// Going by the cases, Expected holds Confirmed, Aggressive and Tree in that order; No and Escape
// still report the box states, only Confirmed is false.
struct TKillCase {
    int Children;
    bool CheckKill, CheckTree;
    TAnswer Answer;
    TKillChoice Expected;
};

// Filled inside the callback while the dialog is up; Dpi starts at 96, the unscaled base.
struct TSeenKill {
    std::wstring Caption, Process, Tree;
    bool TreeVisible = false;
    HWND Owner = nullptr;
    RECT Client{};
    int Dpi = 96;
};

} // namespace

TEST(KillDialog, ReturnsTheChosenOptionsAndHidesTheTreeOptionWithoutChildren) {
    TForm owner({.ShortName = L"KillOwner", .Caption = L"Owner"});
    owner.Show();
    // Boxes start unchecked, so a click ticks them: the second case, with nothing clicked, expects
    // both options false.
    const TKillCase cases[] = {
        {3, true, true, TAnswer::aYes, {true, true, true}},
        {3, false, false, TAnswer::aEnter, {true, false, false}},
        // Hidden, the tree option never answers true, even when its box was ticked behind the scenes.
        {0, true, true, TAnswer::aEnter, {true, true, false}},
        {2, false, true, TAnswer::aNo, {false, false, true}},
        {2, true, false, TAnswer::aEscape, {false, true, false}},
    };
    for (const auto& c : cases) {
        TSeenKill seen;
        TWhenShown driver(L"Qalix.QRN.UI.KillDialog", [&](HWND wnd) {
            auto* dlg = TWhenShown::Dialog<Tdlg_kq_Kill>(wnd);
            ASSERT_NE(dlg, nullptr);
            EXPECT_EQ(dlg->PersistentClassName(), L"Tdlg_kq_Kill");
            seen.Caption = TextOf(wnd);
            seen.Process = TextOf(dlg->lProcess.Handle());
            seen.Tree = TextOf(dlg->cbxTree.Handle());
            seen.TreeVisible = IsWindowVisible(dlg->cbxTree.Handle());
            seen.Owner = GetWindow(wnd, GW_OWNER);
            GetClientRect(wnd, &seen.Client);
            seen.Dpi = dlg->FormDpi();
            // A box is clicked only when its case flag is set.
            if (c.CheckKill) Click(dlg->cbxKill.Handle());
            if (c.CheckTree) Click(dlg->cbxTree.Handle());
            switch (c.Answer) {
            case TAnswer::aYes:
                Click(dlg->bYes.Handle());
                break;
            case TAnswer::aNo:
                Click(dlg->bNo.Handle());
                break;
            case TAnswer::aEnter:
                PressKey(VK_RETURN);
                break;
            case TAnswer::aEscape:
                PressKey(VK_ESCAPE);
                break;
            }
        });
        // ShowKillDialog blocks until the callback's answer closes the dialog.
        const TKillChoice got = ShowKillDialog(&owner, L"notepad.exe (4242)", c.Children);
        ASSERT_TRUE(driver.Ran());
        EXPECT_EQ(got.Confirmed, c.Expected.Confirmed) << c.Children << " " << static_cast<int>(c.Answer);
        EXPECT_EQ(got.Aggressive, c.Expected.Aggressive) << c.Children << " " << static_cast<int>(c.Answer);
        EXPECT_EQ(got.Tree, c.Expected.Tree) << c.Children << " " << static_cast<int>(c.Answer);
        EXPECT_EQ(seen.Caption, L"Process terminate");
        EXPECT_EQ(seen.Process, L"notepad.exe (4242)");
        // The tree box shows only when the process has children.
        EXPECT_EQ(seen.TreeVisible, c.Children > 0);
        // The caption holds the child count even when it is 0 and the box is hidden.
        EXPECT_EQ(seen.Tree,
                  L"Terminate entire process tree (" + std::to_wstring(c.Children) + L" child processes)");
        EXPECT_EQ(seen.Owner, owner.Handle());
        // The client area is 372 by 164 at 96 DPI, scaled by MulDiv; at 144 DPI that is 558 by
        // 246.
        EXPECT_EQ(seen.Client.right, MulDiv(372, seen.Dpi, 96));
        EXPECT_EQ(seen.Client.bottom, MulDiv(164, seen.Dpi, 96));
        // No window of the dialog's class remains once ShowKillDialog has returned.
        EXPECT_EQ(FindWindowW(L"Qalix.QRN.UI.KillDialog", nullptr), nullptr) << "freed before returning";
    }
}

TEST(KillDialog, ScreenshotsInBothThemes) {
    test::TLightThemeAfter restore;
    TForm owner({.ShortName = L"KillShotOwner", .Caption = L"Owner", .Width = 600, .Height = 400});
    owner.Show();
    for (bool dark : {false, true}) {
        TTheme::Instance().SetDark(dark);
        std::wstring path;
        TWhenShown driver(L"Qalix.QRN.UI.KillDialog", [&](HWND wnd) {
            path = SaveScreenshot(wnd, dark ? L"kill_dialog_dark" : L"kill_dialog_light");
            PressKey(VK_ESCAPE);
        });
        // Escape closes the dialog unconfirmed.
        EXPECT_FALSE(ShowKillDialog(&owner, L"svchost.exe (1312)", 4).Confirmed);
        ASSERT_TRUE(driver.Ran());
        if (GetEnvironmentVariableW(L"VANTORA_SCREENSHOT_DIR", nullptr, 0)) {
            EXPECT_FALSE(path.empty());
        }
    }
}
