/*
 * Checks that THintWindow is created layered, topmost and non-activating with alpha 180. Showing
 * it must leave the foreground with the form, it grows for multi-line text, and it is pulled back
 * inside the work area when asked to appear near the bottom-right corner.
 */
#include <gtest/gtest.h>
#include "tests/ui/UiTestUtil.h"
#include "ui/window/Form.h"
#include "ui/window/HintWindow.h"

using namespace vantora;
using namespace vantora::test;

TEST(HintWindow, TranslucentNeverActivatedAndKeptOnScreen) {
    TForm form({.ShortName = L"HintHost", .Caption = L"Host"});
    form.Show();
    SetForegroundWindow(form.Handle());
    // Lets activation settle, so the later foreground check measures only the hint's effect.
    PumpUntilIdle();
    THintWindow hint;
    const LONG_PTR ex = GetWindowLongPtrW(hint.Handle(), GWL_EXSTYLE);
    EXPECT_TRUE(ex & WS_EX_LAYERED);
    EXPECT_TRUE(ex & WS_EX_TOPMOST);
    EXPECT_TRUE(ex & WS_EX_NOACTIVATE);
    BYTE alpha = 0;
    DWORD flags = 0;
    ASSERT_TRUE(GetLayeredWindowAttributes(hint.Handle(), nullptr, &alpha, &flags));
    EXPECT_EQ(alpha, 180);
    EXPECT_TRUE(flags & LWA_ALPHA);

    hint.ActivateHint(L"Max CPU process\r\nsvchost.exe (PID 812)", {100, 100});
    PumpUntilIdle();
    EXPECT_TRUE(IsWindowVisible(hint.Handle()));
    // Showing the hint must not take activation from the form.
    EXPECT_EQ(GetForegroundWindow(), form.Handle());
    const TRectI small = hint.BoundsRect();
    EXPECT_EQ(small.Left, 100);
    EXPECT_GT(small.Height(), 20) << "two lines of text";

    RECT wa;
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &wa, 0);
    // Five pixels from the work area's corner the hint would overflow; it must be moved so its
    // right and bottom edges stay inside.
    hint.ActivateHint(L"Near the corner", {wa.right - 5, wa.bottom - 5});
    const TRectI r = hint.BoundsRect();
    EXPECT_LE(r.Right, wa.right);
    EXPECT_LE(r.Bottom, wa.bottom);
    hint.HideHint();
    EXPECT_FALSE(IsWindowVisible(hint.Handle()));
}
