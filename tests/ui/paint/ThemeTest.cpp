/*
 * Checks that switching the style of the TTheme singleton flips dark mode, calls each open form's
 * OnCustomStyleChanged once, leaves the forms and their list view with a pending paint, and feeds
 * the palette's colours to native controls through their colour messages. It also saves PNG
 * screenshots of a sample form in both themes. Each test builds its TLightThemeAfter before any
 * form, so C++ destroys it after the forms.
 */
#include <gtest/gtest.h>
#include "tests/support/Screenshot.h"
#include "tests/ui/SampleForm.h"
#include "tests/ui/UiTestUtil.h"
#include "ui/paint/Theme.h"
#include <commctrl.h>

using namespace vantora;
using namespace vantora::test;

namespace {

// GetUpdateRect with a null rectangle and bErase FALSE only reports whether an invalid region
// waits for WM_PAINT. It validates nothing, so asking does not change the answer.
bool HasPendingPaint(HWND AWnd) {
    return GetUpdateRect(AWnd, nullptr, FALSE) != FALSE;
}

} // namespace

TEST(Theme, SwitchingRepaintsEveryOpenWindowWithThePalette) {
    test::TLightThemeAfter restore;
    auto& theme = TTheme::Instance();
    ASSERT_FALSE(theme.Dark());
    EXPECT_STREQ(theme.StyleName(), L"Windows");
    TSampleForm a(L"ThemeA");
    TSampleForm b(L"ThemeB");
    a.Show();
    b.Show();
    int changedA = 0, changedB = 0;
    a.OnCustomStyleChanged = [&] { ++changedA; };
    b.OnCustomStyleChanged = [&] { ++changedB; };
    // The forms are flushed until nothing is pending. Without this, the pending paints checked
    // after SetStyle could come from showing the forms rather than from the switch.
    PumpUntilIdle();
    UpdateWindow(a.Handle());
    UpdateWindow(b.Handle());
    ASSERT_FALSE(HasPendingPaint(a.Handle()));
    ASSERT_FALSE(HasPendingPaint(b.FList.Handle()));

    // The counters and update regions are read right after the call, with no message pump, so the
    // switch must notify and invalidate every open window before it returns.
    EXPECT_TRUE(theme.SetStyle(L"Windows10 Dark"));
    EXPECT_TRUE(theme.Dark());
    EXPECT_STREQ(theme.StyleName(), L"Windows10 Dark");
    EXPECT_EQ(changedA, 1);
    EXPECT_EQ(changedB, 1);
    EXPECT_TRUE(HasPendingPaint(a.Handle()));
    EXPECT_TRUE(HasPendingPaint(b.Handle()));
    EXPECT_TRUE(HasPendingPaint(b.FList.Handle()));
    // A second SetDark(true) on a theme that is already dark returns false and fires no callback,
    // as changedA staying at 1 shows.
    EXPECT_FALSE(theme.SetDark(true)) << "no change, no repaint";
    EXPECT_EQ(changedA, 1);

    // Native controls take the palette's colours through WM_CTLCOLOR* and their own colour messages.
    const auto& p = theme.Palette();
    TWindowDC dc(a.Handle());
    // The message goes to the toolbar parent, as Windows sends it for a child edit. The handler
    // colours the DC and returns a brush, which is compared by handle, so theme.Brush must hand
    // back the same brush for the same colour.
    HBRUSH edit = reinterpret_cast<HBRUSH>(SendMessageW(a.FTools.Handle(), WM_CTLCOLOREDIT,
                                                        reinterpret_cast<WPARAM>(dc.Get()),
                                                        reinterpret_cast<LPARAM>(a.FFilter.Handle())));
    EXPECT_EQ(edit, theme.Brush(p.Window));
    EXPECT_EQ(GetBkColor(dc.Get()), p.Window);
    EXPECT_EQ(GetTextColor(dc.Get()), p.WindowText);
    // A static label on the toolbar gets the Panel background, not the Window one given to the
    // edit.
    SendMessageW(a.FTools.Handle(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc.Get()),
                 reinterpret_cast<LPARAM>(a.FFilterLabel.Handle()));
    EXPECT_EQ(GetBkColor(dc.Get()), p.Panel);
    EXPECT_EQ(static_cast<COLORREF>(SendMessageW(a.FList.Handle(), LVM_GETBKCOLOR, 0, 0)), p.Window);
    EXPECT_EQ(p.Link, RGB(166, 202, 240));

    // Back on the light style, the list view's background returns to the system COLOR_WINDOW
    // rather than a palette value.
    EXPECT_TRUE(theme.SetStyle(L"Windows"));
    EXPECT_EQ(theme.Palette().Link, RGB(0, 0, 255));
    EXPECT_EQ(static_cast<COLORREF>(SendMessageW(a.FList.Handle(), LVM_GETBKCOLOR, 0, 0)),
              GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(changedB, 2);
}

TEST(Theme, ScreenshotsOfTheSampleFormInBothThemes) {
    test::TLightThemeAfter restore;
    TSampleForm form(L"ThemeShot");
    form.FDetails.SetCaption(L"Light theme");
    form.Show();
    PumpUntilIdle();
    const std::wstring light = SaveScreenshot(form.Handle(), L"ui_sample_light");
    TTheme::Instance().SetDark(true);
    form.FDetails.SetCaption(L"Dark theme");
    PumpUntilIdle();
    const std::wstring dark = SaveScreenshot(form.Handle(), L"ui_sample_dark");
    // With a null buffer and a size of 0, GetEnvironmentVariableW returns 0 only when the variable
    // does not exist. Otherwise it returns the size it needs.
    if (GetEnvironmentVariableW(L"VANTORA_SCREENSHOT_DIR", nullptr, 0) == 0)
        GTEST_SKIP() << "VANTORA_SCREENSHOT_DIR is not set";
    for (const auto& path : {light, dark}) {
        ASSERT_FALSE(path.empty());
        TKernelHandle f(
            CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(f);
        unsigned char sig[8] = {};
        DWORD read = 0;
        ASSERT_TRUE(ReadFile(f.Get(), sig, 8, &read, nullptr));
        EXPECT_EQ(read, 8u);
        // Bytes 1 to 3 of the standard PNG signature spell "PNG". Byte 0 is not checked.
        EXPECT_EQ(sig[1], 'P');
        EXPECT_EQ(sig[2], 'N');
        EXPECT_EQ(sig[3], 'G');
        EXPECT_GT(GetFileSize(f.Get(), nullptr), 2000u);
    }
}
