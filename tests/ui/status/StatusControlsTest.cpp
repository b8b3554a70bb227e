// The gauge, level meter, ring dial, omni bar and tab strips in their windows: range rules, repaint rules,
// what their pixels show, and how bars behave as buttons, tabs and opening panels.
#include <gtest/gtest.h>
#include <cstdint>
#include <limits>
#include "tests/ui/PixelCanvas.h"
#include "tests/ui/UiTestUtil.h"
#include "ui/window/Form.h"
#include "ui/status/Gauge.h"
#include "ui/status/Indicator.h"
#include "ui/controls/OmniBar.h"
#include "ui/controls/Panel.h"
#include "ui/status/ProgressWheel.h"
#include "ui/controls/TabBar.h"
#include "ui/paint/Theme.h"

using namespace vantora;
using namespace vantora::test;

namespace {

// Asks only whether the window has a non-empty update region waiting for WM_PAINT; the null
// rectangle means nothing is copied out and the region is neither erased nor validated.
bool PendingPaint(const TWinControl& AControl) {
    return GetUpdateRect(AControl.Handle(), nullptr, FALSE) != FALSE;
}

// Paints everything waiting, so that the next change can be seen to ask for a paint or not.
void Settle(TWinControl& AControl) {
    // UpdateWindow sends WM_PAINT straight to the window when its update region is not empty, so
    // the check below confirms that one paint validated everything. A failing ASSERT here returns
    // only from this helper, not from the calling test.
    UpdateWindow(AControl.Handle());
    ASSERT_FALSE(PendingPaint(AControl));
}

// A form that shows itself in its constructor, so the controls placed on it are on screen while
// the tests read their paint requests and send them mouse messages.
struct TShownForm : TForm {
    TShownForm()
        : TForm({.ShortName = L"ControlsHost", .Caption = L"Controls", .Width = 500, .Height = 400}) {
        Show();
    }
};

// Packs client coordinates as mouse messages carry them: x in the low word, y in the high word.
LPARAM At(int AX, int AY) {
    return MAKELPARAM(AX, AY);
}

// A press and a release at one point, both sent synchronously, so the control's handlers have run
// when this returns; no WM_MOUSEMOVE comes between them.
void ClickAt(TWinControl& AControl, int AX, int AY) {
    SendMessageW(AControl.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, At(AX, AY));
    SendMessageW(AControl.Handle(), WM_LBUTTONUP, 0, At(AX, AY));
}

} // namespace

TEST(GaugeEx, RangeRulesAndPaintingOnlyWhenThePercentChanges) {
    TShownForm form;
    TGaugeEx gauge(&form, {.X = 10, .Y = 10, .Width = 200, .Height = 20});
    gauge.SetText(L"Mem: ");
    // Both refusals leave the range untouched, which the check on the minimum confirms.
    EXPECT_FALSE(gauge.SetMinValue(101)) << "a minimum above the maximum is refused";
    EXPECT_FALSE(gauge.SetRange(5, 4));
    EXPECT_EQ(gauge.MinValue(), 0);
    // Equal bounds are accepted, giving a range of zero width.
    EXPECT_TRUE(gauge.SetRange(40, 40));
    gauge.SetProgress(40);
    EXPECT_EQ(gauge.PercentDone(), 0) << "an empty range shows 0 %";
    EXPECT_EQ(gauge.ShownText(), L"Mem: 0%");
    EXPECT_TRUE(gauge.SetRange(0, 1000));
    // Values outside the range are clamped: 5000 becomes the maximum 1000, and -3 becomes the
    // minimum 0.
    gauge.SetProgress(5000);
    EXPECT_EQ(gauge.Progress(), 1000);
    gauge.SetProgress(-3);
    EXPECT_EQ(gauge.Progress(), 0);

    Settle(gauge);
    // 9 of 1000 truncates to the same 0 % already shown, so no invalidation is requested.
    gauge.SetProgress(9); // 0.9 %: still 0 %
    EXPECT_FALSE(PendingPaint(gauge));
    // 575 of 1000 is 57.5 %, truncated to 57, a new percentage, so the gauge asks for a paint.
    gauge.SetProgress(575);
    EXPECT_TRUE(PendingPaint(gauge));
    EXPECT_EQ(gauge.ShownText(), L"Mem: 57%");
    Settle(gauge);
    gauge.SetText(L"Mem: ");
    EXPECT_FALSE(PendingPaint(gauge)) << "the same text";
    gauge.AddProgress(1);
    EXPECT_TRUE(PendingPaint(gauge)) << "adding always repaints";
    // Progress is 576 here, and 576 plus the largest int64 would overflow; the result is still the
    // maximum 1000, so the addition saturates rather than wrapping.
    gauge.AddProgress(std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(gauge.Progress(), 1000);
    gauge.AddProgress(std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(gauge.Progress(), 0);
    // With the percentage switched off, the shown text is the prefix alone.
    gauge.SetProgressInText(false);
    EXPECT_EQ(gauge.ShownText(), L"Mem: ");
}

TEST(GaugeEx, BarsFillTheirShareAndTheTextShowsInvertedOverBoth) {
    TShownForm form;
    TGaugeEx gauge(&form, {.X = 10, .Y = 10, .Width = 100, .Height = 20});
    const COLORREF fore = RGB(0, 0xFF, 0), back = RGB(0x14, 0x14, 0x14);
    gauge.SetForeColor(fore);
    gauge.SetBackColor(back);
    gauge.SetBorderStyle(TGaugeBorderStyle::bsNone);
    gauge.SetProgress(30);
    gauge.SetShowText(false);
    TPixelCanvas canvas(100, 40);
    // Drawn into a 100 x 40 off-screen canvas, so the bar is measured against the canvas
    // rectangle, not the 100 x 20 window.
    gauge.Draw(canvas.DC(), canvas.Rect());
    // 30 % of 100 columns is 30 columns, 0 to 29, so column 29 is the last filled and column 30
    // the first background.
    EXPECT_EQ(canvas.At(29, 20), fore);
    EXPECT_EQ(canvas.At(30, 20), back) << "trunc(100 x 30 / 100) pixels of bar";

    gauge.SetKind(TGaugeKind::gkVerticalBar);
    gauge.Draw(canvas.DC(), canvas.Rect());
    // Vertically, 30 % of 40 rows is 12 rows counted from the bottom: rows 28 to 39 filled, row 27
    // background.
    EXPECT_EQ(canvas.At(50, 28), fore);
    EXPECT_EQ(canvas.At(50, 27), back) << "12 of 40 rows from the bottom";

    gauge.SetKind(TGaugeKind::gkHorizontalBar);
    gauge.SetBorderStyle(TGaugeBorderStyle::bsSingle);
    gauge.SetShowText(true);
    // A run of wide letters long enough to cross the bar's end at column 30, so glyph pixels land
    // over both the bar and the background.
    gauge.SetText(L"WWWWWWWWWWWWWWWWWWWWWWWWWWWW");
    gauge.SetProgressInText(false);
    gauge.Draw(canvas.DC(), canvas.Rect());
    // Text pixels are the exclusive-or with white: magenta over the bar, light grey over the background.
    int overBar = 0, overBack = 0;
    // The scan skips the outermost ring of pixels, where the single-line border is drawn.
    for (int x = 1; x < 99; ++x)
        for (int y = 1; y < 39; ++y) {
            // Green (00,FF,00) XOR white is magenta (FF,00,FF); the background (14,14,14) XOR
            // white is (EB,EB,EB).
            overBar += canvas.At(x, y) == RGB(0xFF, 0, 0xFF);
            overBack += canvas.At(x, y) == RGB(0xEB, 0xEB, 0xEB);
        }
    EXPECT_GT(overBar, 10);
    EXPECT_GT(overBack, 10);
    EXPECT_EQ(canvas.At(0, 0), TTheme::Instance().Palette().Border) << "a single-line border";

    gauge.SetKind(TGaugeKind::gkPie);
    gauge.SetShowText(false);
    // 25 % is a quarter sector. Around the centre (50,20), point (56,14) lies up and to the right,
    // inside the first quarter clockwise from the top; (44,26) lies down and to the left, outside
    // it.
    gauge.SetProgress(25);
    gauge.Draw(canvas.DC(), canvas.Rect());
    EXPECT_EQ(canvas.At(56, 14), fore) << "the sector runs clockwise from the top";
    EXPECT_EQ(canvas.At(44, 26), back);
}

TEST(Indicator, RowsLightFromTheThresholdDownAndRepaintOnlyOnChange) {
    TShownForm form;
    TIndicator meter(&form, {.X = 10, .Y = 10});
    // A meter created without a size gets 32 x 128.
    EXPECT_EQ(meter.Width(), 32);
    EXPECT_EQ(meter.Height(), 128);
    meter.SetBackground(RGB(0x14, 0x14, 0x14));
    meter.SetForeground(RGB(0x55, 0x8E, 0xD5));
    // The shadow is each channel of the foreground halved: 0x55/2 = 0x2A, 0x8E/2 = 0x47, 0xD5/2 =
    // 0x6A.
    EXPECT_EQ(meter.ShadowColor(), RGB(0x2A, 0x47, 0x6A));
    meter.SetPosition(50);
    TPixelCanvas canvas(32, 128);
    // The meter draws into a DIB section; BitBlt copies the result onto the canvas so its pixels
    // can be read.
    TDibSection pixels;
    ASSERT_TRUE(pixels.Create(canvas.DC(), 32, 128));
    meter.Draw(pixels, canvas.Rect());
    BitBlt(canvas.DC(), 0, 0, 32, 128, pixels.DC(), 0, 0, SRCCOPY);
    EXPECT_EQ(canvas.At(8, 3 * 19 + 2), meter.ShadowColor()) << "row 19 is dim";
    EXPECT_EQ(canvas.At(8, 3 * 20 + 2), meter.Foreground()) << "row 20 is the first lit";
    EXPECT_EQ(canvas.At(8, 3 * 20 + 3), meter.Foreground());
    EXPECT_EQ(canvas.At(8, 3 * 20 + 4), meter.Background()) << "the gap between rows";
    EXPECT_EQ(canvas.At(20, 3 * 40 + 3), meter.Foreground()) << "row 40 is the last";
    EXPECT_EQ(canvas.At(16, 62), meter.Background()) << "the gap between the halves";
    EXPECT_EQ(canvas.At(3, 62), meter.Background());
    EXPECT_EQ(canvas.At(27, 62), meter.Foreground());
    EXPECT_EQ(canvas.At(28, 62), meter.Background());

    Settle(meter);
    // 140 is clamped to 100, and since the value changed, a paint is requested.
    meter.SetPosition(140);
    EXPECT_EQ(meter.Position(), 100);
    EXPECT_TRUE(PendingPaint(meter));
    Settle(meter);
    // Setting the value it already holds after clamping asks for no paint.
    meter.SetPosition(100);
    EXPECT_FALSE(PendingPaint(meter));
    meter.SetForeground(RGB(0, 0xFF, 0));
    EXPECT_TRUE(PendingPaint(meter)) << "a colour repaints at once";
}

TEST(ProgressWheel, RangeRulesSectorAndText) {
    TShownForm form;
    TProgressWheel wheel(&form, {.X = 10, .Y = 10, .Width = 90, .Height = 90});
    // With Min 0, a maximum of 0 would leave an empty range, so Max becomes Min + 1 = 1.
    wheel.SetMax(0);
    EXPECT_EQ(wheel.Max(), 1) << "Max = Min = 0 holds Max 1";
    EXPECT_EQ(wheel.Text(), L"0%");
    // Theme following is turned off so the explicit colours below are used.
    wheel.FollowTheme = false;
    wheel.SetColor(RGB(0xFF, 0xFF, 0xFF));
    wheel.SetColorInner(RGB(0, 0, 0xFF));
    wheel.SetShowText(false);
    TPixelCanvas canvas(90, 90);
    wheel.Draw(canvas.DC(), canvas.Rect());
    // (76,14) lies on the ring in the upper right; at position 0 it keeps the remaining colour.
    EXPECT_TRUE(NearColor(canvas.At(76, 14), wheel.ColorRemain())) << "position 0: no sector";

    wheel.SetMax(100);
    wheel.SetPosition(25);
    wheel.Draw(canvas.DC(), canvas.Rect());
    // On the ring (radius 40 around 45,45, inner disc 75 % = radius 33): 45 degrees done, 135 not.
    EXPECT_TRUE(NearColor(canvas.At(71, 19), RGB(0xFF, 0, 0)));
    // (71,71) is 135 degrees clockwise from the top, beyond the 90-degree sweep that 25 % of 360
    // gives.
    EXPECT_TRUE(NearColor(canvas.At(71, 71), wheel.ColorRemain()));
    // The centre lies inside the inner disc, which is drawn in the inner colour.
    EXPECT_TRUE(NearColor(canvas.At(45, 45), RGB(0, 0, 0xFF))) << "the inner disc";
    EXPECT_EQ(canvas.At(1, 1), RGB(0xFF, 0xFF, 0xFF)) << "the control's colour around the dial";

    // In position mode, the sector's colour depends on the position. At 50, point (80,45) is 90
    // degrees clockwise, inside the 180-degree sweep.
    wheel.SetGradientMode(TGradientMode::gmPosition);
    wheel.SetPosition(50);
    wheel.Draw(canvas.DC(), canvas.Rect());
    // Maroon has red 128 and red has 255; half way is about (128 + 255) / 2, which is 192.
    EXPECT_TRUE(NearColor(canvas.At(80, 45), RGB(192, 0, 0))) << "half way from maroon to red";

    // An inner size of 150 is clamped to 99.
    wheel.SetInnerSize(150);
    EXPECT_EQ(wheel.InnerSize(), 99);
    // A minimum of 120 pushes Max to Min + 1 = 121 and moves the position up to 120, which is 0 %
    // of the range.
    wheel.SetMin(120);
    EXPECT_EQ(wheel.Max(), 121);
    EXPECT_EQ(wheel.Position(), 120);
    // OnText receives the default text and may rewrite it; the handler reads the wheel's Max into
    // the result.
    wheel.OnText = [](const TProgressWheel& w, std::wstring& t) {
        t = L"C: " + t + L" of " + std::to_wstring(w.Max());
    };
    EXPECT_EQ(wheel.Text(), L"C: 0% of 121");
}

TEST(ProgressWheel, FollowsTheStyleWithItsFaceAndRing) {
    TShownForm form;
    TProgressWheel wheel(&form, {.X = 10, .Y = 10, .Width = 90, .Height = 90});
    wheel.SetPosition(25);
    TPixelCanvas canvas(90, 90);
    // Both theme modes are checked in turn. The theme is a single shared instance, so the loop
    // leaves it set to light.
    for (const bool dark : {true, false}) {
        TTheme::Instance().SetDark(dark);
        const TThemePalette& p = TTheme::Instance().Palette();
        EXPECT_EQ(wheel.ColorRemain(), dark ? TProgressWheel::kDarkRemain : TProgressWheel::kLightRemain);
        wheel.Draw(canvas.DC(), canvas.Rect());
        EXPECT_TRUE(NearColor(canvas.At(71, 71), wheel.ColorRemain())) << "the ring's remaining part";
        EXPECT_EQ(canvas.At(1, 1), StylePanelColor(p)) << "the face around the dial";
        EXPECT_TRUE(NearColor(canvas.At(45, 30), StylePanelColor(p))) << "the inner disc";
    }
}

TEST(OmniBar, SelectingABarOfAGroupDeselectsOnlyItsSiblings) {
    TShownForm form;
    TPanel left(&form, {.X = 0, .Y = 0, .Width = 200, .Height = 200});
    TPanel right(&form, {.X = 250, .Y = 0, .Width = 200, .Height = 200});
    TOmniBar a(&left, {}), b(&left, {}), c(&left, {}), other(&left, {}), remote(&right, {});
    a.GroupIndex = b.GroupIndex = c.GroupIndex = remote.GroupIndex = 1;
    other.GroupIndex = 2;
    int changes = 0;
    // Every bar counts into one counter, so deselections are counted as well as selections.
    for (auto* bar : {&a, &b, &c, &other, &remote})
        bar->OnSelectedChanged = [&] { ++changes; };
    other.SetSelected(true);
    remote.SetSelected(true);
    a.SetSelected(true);
    c.SetSelected(true);
    EXPECT_FALSE(a.Selected());
    EXPECT_TRUE(c.Selected());
    EXPECT_TRUE(other.Selected()) << "another group of the same parent";
    EXPECT_TRUE(remote.Selected()) << "the same group number under another parent";
    // Selecting other, remote, a and c gives four changes; selecting c deselects its sibling a,
    // the fifth.
    EXPECT_EQ(changes, 5) << "four selections and one deselection";
    // Selecting b deselects c, adding two more changes.
    b.SetSelected(true);
    EXPECT_FALSE(c.Selected());
    EXPECT_EQ(changes, 7);
}

TEST(OmniBar, ButtonsTabsAndRepeatedClicks) {
    TShownForm form;
    TOmniBar strip(&form, {.X = 0, .Y = 0, .Width = 400, .Height = 60});
    TOmniBar plain(&form, {.X = 0, .Y = 100, .Width = 80, .Height = 24});
    // In button mode the bar is selected only while the mouse button is held on it.
    plain.ButtonMode = true;
    int plainClicks = 0;
    plain.OnClick = [&] { ++plainClicks; };
    SendMessageW(plain.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, At(10, 10));
    EXPECT_TRUE(plain.Selected()) << "pressed while the button is down";
    SendMessageW(plain.Handle(), WM_LBUTTONUP, 0, At(10, 10));
    EXPECT_FALSE(plain.Selected());
    EXPECT_EQ(plainClicks, 1);
    SendMessageW(plain.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, At(10, 10));
    // The release at x 500 falls outside the 80-pixel-wide bar, so OnClick is not raised.
    SendMessageW(plain.Handle(), WM_LBUTTONUP, 0, At(500, 10));
    EXPECT_EQ(plainClicks, 1) << "released outside: no click";

    TOmniBar tab0(&strip, {.X = 0, .Y = 0, .Width = 90, .Height = 28}),
        tab1(&strip, {.X = 100, .Y = 0, .Width = 90, .Height = 28}),
        tab2(&strip, {.X = 200, .Y = 0, .Width = 90, .Height = 28});
    int clicked = -1;
    int index = 0;
    for (auto* t : {&tab0, &tab1, &tab2}) {
        // Tabs in one group behave as radio buttons: clicking the selected tab again keeps it
        // selected.
        t->ButtonMode = t->TabMode = true;
        t->GroupIndex = 1;
        t->TabIndex = index++;
        // Each handler captures its own tab pointer, so it reports that tab's index.
        t->OnClick = [&clicked, t] { clicked = t->TabIndex; };
    }
    ClickAt(tab1, 5, 5);
    EXPECT_TRUE(tab1.Selected());
    EXPECT_EQ(clicked, 1);
    ClickAt(tab1, 5, 5);
    EXPECT_TRUE(tab1.Selected()) << "a selected tab of a group stays selected";
    strip.SelectTab(2);
    EXPECT_TRUE(tab2.Selected());
    EXPECT_FALSE(tab1.Selected());
    EXPECT_EQ(clicked, 1) << "SelectTab does not click";
    // Passing true raises the tab's OnClick, unlike SelectTab.
    strip.SetSelectedTab(0, true);
    EXPECT_TRUE(tab0.Selected());
    EXPECT_EQ(clicked, 0);
    strip.SetTabVisible(2, false);
    EXPECT_FALSE(tab2.Visible());
    // AutoSize is on before the tab is shown again, so the strip resizes to 28-pixel tabs plus a
    // 1-pixel bottom border, giving 29.
    strip.AutoSize = true;
    strip.SetTabVisible(2, true);
    EXPECT_TRUE(tab2.Visible());
    EXPECT_EQ(strip.Height(), 29) << "sized to its tabs and its bottom border";

    // Held down, a repeating bar clicks every 100 ms after a first tick that only presses it.
    TOmniBar repeat(&form, {.X = 0, .Y = 150, .Width = 80, .Height = 24});
    repeat.RepeatClickWhenPressed = true;
    int repeats = 0;
    repeat.OnClick = [&] { ++repeats; };
    SendMessageW(repeat.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
    // PumpUntil runs the message loop so the repeat timer can fire; the first tick only presses
    // the bar.
    EXPECT_TRUE(PumpUntil([&] { return repeat.Pressed(); }));
    EXPECT_EQ(repeats, 0);
    EXPECT_TRUE(PumpUntil([&] { return repeats >= 2; }));
    SendMessageW(repeat.Handle(), WM_LBUTTONUP, 0, At(5, 5));
    // The count is taken after the release, whose own click is included.
    const int atRelease = repeats;
    EXPECT_FALSE(repeat.Pressed());
    // After 300 ms without a repeat tick, the timer is known to have stopped.
    PumpFor(300);
    EXPECT_EQ(repeats, atRelease) << "the release clicked once and stopped the repeat";
}

namespace omnibar_caption {

// The text messages sent to one window while a hook is set on this thread.
struct TTextReads {
    // The hook procedure has no context argument, so the window to watch and the count live in
    // static members.
    static inline HWND Watched = nullptr;
    static inline int Count = 0;
    // A WH_CALLWNDPROC hook sees each message sent on this thread before the target's window
    // procedure; only text queries to the watched window are counted.
    static LRESULT CALLBACK Hook(int ACode, WPARAM AWParam, LPARAM ALParam) {
        const auto* msg = reinterpret_cast<const CWPSTRUCT*>(ALParam);
        if (ACode == HC_ACTION && msg->hwnd == Watched &&
            (msg->message == WM_GETTEXT || msg->message == WM_GETTEXTLENGTH))
            ++Count;
        return CallNextHookEx(nullptr, ACode, AWParam, ALParam);
    }
};

} // namespace omnibar_caption

TEST(OmniBar, KeepsItsCaptionPaintsWithoutReadingItBackAndRepaintsOnlyWhenItChanges) {
    using omnibar_caption::TTextReads;
    TShownForm form;
    TOmniBar bar(&form, {.Caption = L"First", .X = 0, .Y = 0, .Width = 150, .Height = 24});
    EXPECT_EQ(bar.ShownCaption(), L"First");
    Settle(bar);
    // Setting the caption it already has must not invalidate the bar.
    bar.SetCaption(L"First");
    EXPECT_FALSE(PendingPaint(bar)) << "an unchanged caption asks for no paint";
    bar.SetCaption(L"Second");
    EXPECT_TRUE(PendingPaint(bar));
    // Caption reads the window text, so SetCaption updates the window as well as the kept copy.
    EXPECT_EQ(bar.Caption(), L"Second") << "the window's text follows";
    EXPECT_EQ(bar.ShownCaption(), L"Second");

    // A paint draws the kept copy: no text message reaches the bar while it paints.
    TTextReads::Watched = bar.Handle();
    TTextReads::Count = 0;
    // The hook is set for this thread only, because RDW_UPDATENOW paints synchronously here.
    HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, &TTextReads::Hook, nullptr, GetCurrentThreadId());
    ASSERT_NE(hook, nullptr);
    RedrawWindow(bar.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    // The hook is removed before any check, so a failure does not leave it installed.
    UnhookWindowsHookEx(hook);
    EXPECT_EQ(TTextReads::Count, 0);

    // Text set from outside the bar (a layout, another program) reaches the copy and the pixels.
    Settle(bar);
    // SetWindowTextW sends WM_SETTEXT directly, bypassing SetCaption; the bar must still pick up
    // the new text.
    SetWindowTextW(bar.Handle(), L"Third");
    EXPECT_EQ(bar.ShownCaption(), L"Third");
    EXPECT_TRUE(PendingPaint(bar));
    // An automatic width follows the new caption.
    bar.AutoWidth = true;
    // The width taken after the long caption is the reference the short caption must fall below.
    bar.SetCaption(L"A much longer caption than before");
    const int wide = bar.Width();
    bar.SetCaption(L"Short");
    EXPECT_LT(bar.Width(), wide);
}

TEST(OmniBar, OpensAndClosesToItsHeaderOrCompactSize) {
    TShownForm form;
    TOmniBar panel(&form, {.X = 0, .Y = 0, .Width = 200, .Height = 150});
    panel.HeaderActive = true;
    // In collapse style, closing shrinks the height to the header, or to 0 when there is no
    // header.
    panel.CloseStyle = TCloseStyle::csCollapse;
    std::wstring events;
    panel.OnBeforeClose = [&] { events += L"<c"; };
    panel.OnAfterClose = [&] { events += L"c>"; };
    panel.OnBeforeOpen = [&] { events += L"<o"; };
    panel.OnAfterOpen = [&] { events += L"o>"; };
    panel.Close();
    EXPECT_EQ(panel.Height(), panel.Scale(20));
    EXPECT_FALSE(panel.Opened());
    // The click at y 5 falls inside the 20-pixel header and toggles the panel.
    ClickAt(panel, 50, 5); // in the header
    EXPECT_TRUE(panel.Opened());
    EXPECT_EQ(panel.Height(), 150);
    ClickAt(panel, 50, 5);
    EXPECT_EQ(panel.Height(), panel.Scale(20));
    panel.HeaderActive = false;
    panel.Open();
    panel.Close();
    EXPECT_EQ(panel.Height(), 0) << "collapsed without a header";
    // Each close and open raises its before and after events as a pair: close, click open, click
    // close, open, close.
    EXPECT_EQ(events, L"<cc><oo><cc><oo><cc>");

    TOmniBar side(&form, {.X = 250, .Y = 0, .Width = 180, .Height = 150});
    side.CloseStyle = TCloseStyle::csCompact;
    side.MaxWidth = 220;
    // 500 is clamped to MaxWidth 220, and because the bar is open its width follows at once.
    side.SetOpenedSize(500);
    EXPECT_EQ(side.OpenedSize(), 220);
    EXPECT_EQ(side.Width(), 220);
    side.SetOpenedSize(10);
    // The compact width of 40 scaled pixels is also the lower bound of the opened size.
    EXPECT_EQ(side.OpenedSize(), side.Scale(40)) << "never below the compact size";
    side.SetOpenedSize(190);
    side.Close();
    EXPECT_EQ(side.Width(), side.Scale(40));
    side.Open();
    EXPECT_EQ(side.Width(), 190);

    // What a layout keeps of the bar.
    TPropertyList props;
    // The property list exposes the opened size and state as a layout stores them; writing through
    // it acts on the bar at once.
    side.DeclareProperties(props);
    ASSERT_NE(props.Find(L"OpenedSize"), nullptr);
    ASSERT_NE(props.Find(L"Opened"), nullptr);
    EXPECT_EQ(props.Find(L"OpenedSize")->GetInteger(), 190);
    props.Find(L"OpenedSize")->SetInteger(205);
    EXPECT_EQ(side.Width(), 205);
    // Opened set to 0 closes the bar to its compact width.
    props.Find(L"Opened")->SetInteger(0);
    EXPECT_EQ(side.Width(), side.Scale(40));
    EXPECT_EQ(props.Find(L"Opened")->GetInteger(), 0);
}

TEST(TabPanel, ChildrenFillWhatTheTabAndBorderLeave) {
    TShownForm form;
    TTabPanel panel(&form, {.Caption = L"Details", .X = 10, .Y = 10, .Width = 300, .Height = 200});
    TPanel inner(&panel, {.Align = TAlign::alClient});
    const RECT tab = panel.TabRect(300, 200);
    EXPECT_EQ(tab.top, 0);
    EXPECT_GT(tab.bottom, 6);
    EXPECT_EQ(tab.left, panel.Scale(5));
    // With a border, the client child gets 298 of 300 columns and 2 fewer rows than the tab band
    // leaves.
    EXPECT_EQ(inner.BoundsRect(), (TRectI{0, 0, 298, 200 - tab.bottom - 2}))
        << "inside the border and tab band";
    panel.TabPosition = TTabPosition::tpBottom;
    panel.Border = false;
    panel.Invalidate();
    // The settings are assigned directly, so Realign lays the child out again before the check.
    panel.Realign();
    // Without a border, the child keeps the full width and loses only the band's height.
    EXPECT_EQ(inner.BoundsRect(), (TRectI{0, 0, 300, 200 - (tab.bottom - tab.top)}));

    TTabBar status(&form, {.Caption = L"12 item(s)", .Y = 250, .Width = 300, .Height = 22});
    status.TabPosition = TTabPosition::tpBottom;
    const RECT st = status.TabRect(300, 22);
    // A tab at the bottom ends at the control's bottom edge, 22.
    EXPECT_EQ(st.bottom, 22);
    status.SetCaption(L"a much longer status text, 1234 item(s)");
    EXPECT_GT(status.TabRect(300, 22).right, st.right) << "the tab fits its caption";
}

TEST(StatusControls, FollowADpiChange) {
    TShownForm form;
    TTabPanel panel(&form, {.Caption = L"Details", .X = 10, .Y = 10, .Width = 200, .Height = 200});
    TPanel inner(&panel, {.Align = TAlign::alClient});
    TOmniBar side(&form, {.X = 250, .Y = 0, .Width = 100, .Height = 100});
    side.CloseStyle = TCloseStyle::csCompact;
    side.SetOpenedSize(120);
    const LONG bandBefore = panel.TabRect(200, 200).bottom;
    RECT suggested{100, 100, 850, 700};
    // 144 dpi is 1.5 times 96, so the 200-pixel panel becomes 300 and the sizes below scale by
    // 1.5.
    SendMessageW(form.Handle(), WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
    ASSERT_EQ(form.FormDpi(), 144);
    // The band is measured at the panel's new size of 300 x 300.
    const LONG band = panel.TabRect(300, 300).bottom;
    EXPECT_GT(band, bandBefore) << "the tab grows with the font";
    EXPECT_EQ(inner.BoundsRect(), (TRectI{0, 0, 298, 300 - band - 2})) << "the frame follows the new tab";
    // The opened size 120 becomes 120 x 1.5 = 180.
    EXPECT_EQ(side.OpenedSize(), 180);
    side.Close();
    // The compact width of 40 design pixels becomes 40 x 1.5 = 60.
    EXPECT_EQ(side.Width(), 60) << "the compact size in design pixels";
}

TEST(OmniBar, DraggingMovesTheChosenWindowWithoutAClick) {
    TShownForm form;
    TPanel holder(&form, {.X = 0, .Y = 0, .Width = 400, .Height = 300});
    TOmniBar grip(&holder, {.X = 20, .Y = 20, .Width = 100, .Height = 24});
    int clicks = 0;
    grip.OnClick = [&] { ++clicks; };
    struct {
        TMoveMode Mode;
        TWinControl* Moved;
    } cases[] = {{TMoveMode::mmSelf, &grip}, {TMoveMode::mmParent, &holder}, {TMoveMode::mmOwner, &form}};
    for (const auto& c : cases) {
        grip.MoveMode = c.Mode;
        const TRectI before = c.Moved->BoundsRect();
        // The mouse goes 30 right and 20 down; the grip moves along (it is, or sits on, what is dragged), so
        // the button comes up where it went down in the grip's own coordinates.
        SendMessageW(grip.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
        // The move from (5,5) to (35,25) is 30 right and 20 down.
        SendMessageW(grip.Handle(), WM_MOUSEMOVE, MK_LBUTTON, At(35, 25));
        SendMessageW(grip.Handle(), WM_LBUTTONUP, 0, At(5, 5));
        const TRectI after = c.Moved->BoundsRect();
        EXPECT_EQ(after.Left - before.Left, 30) << static_cast<int>(c.Mode);
        EXPECT_EQ(after.Top - before.Top, 20) << static_cast<int>(c.Mode);
    }
    // None of the three press, move and release sequences may raise OnClick.
    EXPECT_EQ(clicks, 0) << "a drag is not a click";
}
