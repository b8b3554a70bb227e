// The area chart in its window: what its pixels show (blending, stacking, hidden and label-only series),
// the update brackets, and the hover point and hint at both edges.
#include <gtest/gtest.h>
#include "tests/ui/PixelCanvas.h"
#include "tests/ui/UiTestUtil.h"
#include "ui/status/AreaChart.h"
#include "ui/window/Form.h"
#include "ui/window/HintWindow.h"

using namespace vantora;
using namespace vantora::test;

namespace {

// The host form shows itself and gives the chart a white background. Plot pixels that no series
// covers therefore read back as exact white.
struct TChartForm : TForm {
    TAreaChart Chart;
    TChartForm()
        : TForm({.ShortName = L"ChartHost", .Caption = L"Chart", .Width = 400, .Height = 300}),
          Chart(this, {.X = 10, .Y = 10, .Width = 300, .Height = 150}) {
        Show();
        Chart.SetColor(RGB(0xFF, 0xFF, 0xFF));
    }
};

// The chart's client area as it shows on the screen.
COLORREF ChartPixel(TAreaChart& AChart, int AX, int AY) {
    // The chart is repainted before each read, so the pixel reflects the latest SetValue,
    // SetStacked or SetSeriesVisible. The colour comes from the window DC, so the form must be on
    // screen.
    AChart.Repaint();
    TWindowDC dc(AChart.Handle());
    return GetPixel(dc.Get(), AX, AY);
}

// Gives the colour of a series area laid over AUnder, at 205/256 of the series colour. For
// example, white under red gives R = (255*51 + 255*205) >> 8 = 255 and G = B = (255*51) >> 8 = 50,
// so RGB(255, 50, 50).
COLORREF Blend(COLORREF AUnder, COLORREF AOver) {
    auto ch = [](int u, int o) { return (u * 51 + o * 205) >> 8; };
    return RGB(ch(GetRValue(AUnder), GetRValue(AOver)), ch(GetGValue(AUnder), GetGValue(AOver)),
               ch(GetBValue(AUnder), GetBValue(AOver)));
}

// Every point gets the same value, so the area is flat and any column x shows the same height.
void FillSeries(TAreaChart& AChart, std::size_t ASeries, double AValue) {
    for (std::size_t i = 0; i < AChart.Points(); ++i)
        AChart.SetValue(ASeries, i, AValue);
}

} // namespace

TEST(AreaChart, AreasBlendOverlapOrStackAndHiddenOrLabelSeriesAreNotDrawn) {
    TChartForm form;
    TAreaChart& chart = form.Chart;
    const COLORREF red = RGB(0xFF, 0, 0), blue = RGB(0, 0, 0xFF), white = RGB(0xFF, 0xFF, 0xFF);
    const auto r = chart.AddSeries({.Title = L"Read", .Color = red});
    const auto b = chart.AddSeries({.Title = L"Write", .Color = blue});
    // The phantom series is inactive and label-only, with the highest value, 100. If it were
    // drawn, the pixel at 60 would not be white, and in stacked mode it would cover the whole
    // plot.
    const auto phantom =
        chart.AddSeries({.Title = L"phantom", .Color = RGB(0, 0xFF, 0), .Active = false, .Labels = true});
    chart.SetFixedMax(100);
    FillSeries(chart, r, 50);
    FillSeries(chart, b, 25);
    FillSeries(chart, phantom, 100);
    const RECT p = chart.PlotRect();
    // rowAt maps a value to a pixel row under the fixed maximum of 100. For example, 10 gives
    // p.bottom - h/10.
    const int x = (p.left + p.right) / 2, h = p.bottom - p.top;
    auto rowAt = [&](double AValue) { return p.bottom - static_cast<int>(h * AValue / 100); };

    // Overlapping: blue over red near the bottom, red alone above it, nothing above 50.
    EXPECT_TRUE(NearColor(ChartPixel(chart, x, rowAt(10)), Blend(Blend(white, red), blue)));
    EXPECT_TRUE(NearColor(ChartPixel(chart, x, rowAt(40)), Blend(white, red)));
    EXPECT_EQ(ChartPixel(chart, x, rowAt(60)), white) << "the label-only series is never drawn";

    // Stacked, blue's 25 sits on red's 50 and spans 50 to 75. So 10 shows red alone, 65 shows blue
    // alone over white, and 85 is empty.
    chart.SetStacked(true);
    EXPECT_TRUE(NearColor(ChartPixel(chart, x, rowAt(10)), Blend(white, red)));
    EXPECT_TRUE(NearColor(ChartPixel(chart, x, rowAt(65)), Blend(white, blue))) << "stacked on top of red";
    EXPECT_EQ(ChartPixel(chart, x, rowAt(85)), white);

    // A hidden series drops out of the stack, so blue falls back to 0..25 and the row at 40 turns
    // white.
    chart.SetSeriesVisible(r, false);
    EXPECT_TRUE(NearColor(ChartPixel(chart, x, rowAt(10)), Blend(white, blue)))
        << "red hidden: blue starts at 0";
    EXPECT_EQ(ChartPixel(chart, x, rowAt(40)), white);

    // The automatic maximum is 25: hidden red's 50 and the phantom's 100 are not counted. So
    // blue's 25 reaches the top row of the plot.
    chart.SetAutoMax();
    EXPECT_EQ(chart.AxisMax(), 25);
    EXPECT_TRUE(NearColor(ChartPixel(chart, x, p.top + 3), Blend(white, blue))) << "the data fills the plot";
}

TEST(AreaChart, UpdateBracketsRepaintOnceAtTheEnd) {
    TChartForm form;
    TAreaChart& chart = form.Chart;
    const auto s = chart.AddSeries({.Title = L"Mem", .Color = RGB(0x55, 0x8E, 0xD5)});
    UpdateWindow(chart.Handle());
    const std::uint64_t before = chart.Paints();
    // Brackets nest. Only the outermost EndUpdate paints, and it paints at once: Paints rises by
    // one, and no update region is left for a later WM_PAINT.
    chart.BeginUpdate();
    chart.BeginUpdate();
    // These are 300 ticks over the 240 points that Value(s, 239) implies. Each Shift repeats the
    // newest value, so 299 stands at both 238 and 239. Value t ends at index t - 61, which puts 61
    // at index 0.
    for (int t = 0; t < 300; ++t) {
        chart.SetLast(s, t);
        chart.Shift();
    }
    chart.EndUpdate();
    EXPECT_EQ(chart.Paints(), before) << "still inside the outer bracket";
    chart.EndUpdate();
    EXPECT_EQ(chart.Paints(), before + 1) << "drawn once, at once";
    EXPECT_FALSE(GetUpdateRect(chart.Handle(), nullptr, FALSE)) << "no paint message left to come";
    EXPECT_EQ(chart.Value(s, 239), 299);
    EXPECT_EQ(chart.Value(s, 238), 299);
    EXPECT_EQ(chart.Value(s, 0), 61);
    chart.Reset();
    EXPECT_EQ(chart.Value(s, 239), 0);
}

TEST(AreaChart, AChangeIsDrawnAtOnceAndAMinimizedWindowWaitsForItsPaint) {
    TChartForm form;
    TAreaChart& chart = form.Chart;
    const COLORREF blue = RGB(0x55, 0x8E, 0xD5), white = RGB(0xFF, 0xFF, 0xFF);
    const auto s = chart.AddSeries({.Title = L"Mem", .Color = blue});
    chart.SetFixedMax(100);
    UpdateWindow(chart.Handle());
    const RECT p = chart.PlotRect();
    // The pixel is read from the window DC without a repaint, near the bottom right of the plot
    // where the newest point is drawn. It shows only what was actually drawn.
    auto shown = [&] {
        TWindowDC dc(chart.Handle());
        return GetPixel(dc.Get(), p.right - 3, p.bottom - 3);
    };
    EXPECT_TRUE(NearColor(shown(), white));
    chart.BeginUpdate();
    chart.SetLast(s, 100);
    chart.Shift();
    chart.EndUpdate();
    // On the screen with no paint message handled, and none left to come.
    EXPECT_TRUE(NearColor(shown(), Blend(white, blue)));
    EXPECT_FALSE(GetUpdateRect(chart.Handle(), nullptr, FALSE));

    // Even outside a bracket, a change made while the form is minimized is not drawn. The chart
    // paints again only once it is restored and updated.
    ShowWindow(form.Handle(), SW_MINIMIZE);
    const std::uint64_t paints = chart.Paints();
    chart.SetLast(s, 50);
    EXPECT_EQ(chart.Paints(), paints) << "nothing drawn while minimized";
    ShowWindow(form.Handle(), SW_RESTORE);
    UpdateWindow(chart.Handle());
    EXPECT_GT(chart.Paints(), paints) << "the window restored paints the chart";
}

TEST(AreaChart, AFlatHistoryRollsOnWithoutARepaintAndAnyOtherRepaints) {
    TChartForm form;
    TAreaChart& chart = form.Chart;
    const auto s = chart.AddSeries({.Title = L"Mem", .Color = RGB(0x55, 0x8E, 0xD5)});
    // Hidden and label-only series do not count: theirs are no pixels.
    const auto hidden = chart.AddSeries({.Title = L"Hidden"});
    chart.SetSeriesVisible(hidden, false);
    chart.AddSeries({.Title = L"Labels", .Active = false, .Labels = true});
    chart.SetFixedMax(100);
    FillSeries(chart, s, 40);
    // Before the baseline, the hidden series is changed and the chart flushed, so any paint
    // counted afterwards comes from the tick alone. The tick reports a repaint only when the
    // visible series' picture changed.
    auto tickRepaints = [&](double AValue) {
        UpdateWindow(chart.Handle());
        chart.SetValue(hidden, 0, chart.Value(hidden, 0) + 1);
        UpdateWindow(chart.Handle());
        const std::uint64_t before = chart.Paints();
        chart.BeginUpdate();
        chart.SetLast(s, AValue);
        chart.Shift();
        chart.EndUpdate();
        UpdateWindow(chart.Handle());
        return chart.Paints() != before;
    };
    EXPECT_FALSE(tickRepaints(40)) << "the same value on a flat line";
    EXPECT_TRUE(tickRepaints(41)) << "a new value";
    // Each 41 pushes the step from 40 to 41 one point left, so the picture changes until no 40 is
    // left. With 240 points, the 41s at 345, at 346 and in the 237 loop ticks make 239 repainting
    // ticks, and the 240th is flat.
    EXPECT_TRUE(tickRepaints(41)) << "the same value, but the step of the last tick moves left";
    for (std::size_t i = 0; i + 3 < chart.Points(); ++i)
        ASSERT_TRUE(tickRepaints(41)) << i;
    EXPECT_FALSE(tickRepaints(41)) << "the step has left the chart: flat again";
    EXPECT_EQ(chart.Value(s, 0), 41);
}

TEST(AreaChart, HoverGivesAPointWithinTheSeriesAtBothEdgesAndShowsTheHint) {
    TChartForm form;
    TAreaChart& chart = form.Chart;
    THintWindow hint;
    const auto s = chart.AddSeries({.Title = L"Mem", .Color = RGB(0x55, 0x8E, 0xD5)});
    chart.SetLeftAxisTitle(L"kB");
    for (int t = 0; t < 240; ++t) {
        chart.SetLast(s, t);
        chart.Shift();
    }
    std::vector<std::size_t> seen;
    chart.OnHover = [&](std::size_t i) { seen.push_back(i); };
    chart.HintWindow = &hint;
    // After 240 ticks, index 0 holds 1, so "1.000000".substr(0, 3) gives "1.0". Index 239 holds
    // 239. Point 100 gets a text of blank space and a line break only. The hint shows the text
    // with its leading spaces and trailing line break trimmed.
    chart.OnHintText = [&](std::size_t i) {
        return i == 100 ? std::wstring(L"  \r\n")
                        : L"  " + std::to_wstring(chart.Value(s, i)).substr(0, 3) + L"%\r\n";
    };
    const RECT p = chart.PlotRect();
    auto move = [&](int AX) { SendMessageW(chart.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(AX, p.top + 5)); };
    move(p.left);
    EXPECT_TRUE(IsWindowVisible(hint.Handle()));
    EXPECT_EQ(hint.Text(), L"1.0%") << "trimmed";
    move(p.right - 1);
    EXPECT_EQ(hint.Text(), L"239%") << "the newest value at the right edge";
    // Past the right edge the point clamps to 239, and left of the plot, over the axis title, it
    // clamps to 0. Every move calls OnHover, which makes the five entries.
    move(p.right + 40);
    move(0); // left of the plot, over the axis title
    move((p.left + p.right) / 2);
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen[0], 0u);
    EXPECT_EQ(seen[1], 239u);
    EXPECT_EQ(seen[2], 239u);
    EXPECT_EQ(seen[3], 0u);
    EXPECT_NEAR(static_cast<double>(seen[4]), 120.0, 1.0);
    EXPECT_EQ(chart.PointAt((p.left + p.right) / 2), seen[4]);

    // Each point covers (right - left) / 240 columns. Rounding width * 100 / 240 up gives the
    // first column that PointAt maps to 100, not the last column of point 99.
    const int x100 = p.left + ((p.right - p.left) * 100 + 239) / 240; // the first column of point 100
    ASSERT_EQ(chart.PointAt(x100), 100u);
    move(x100);
    // A text of only blank space hides the hint. Moving back to a point with real text shows it
    // again.
    EXPECT_FALSE(IsWindowVisible(hint.Handle())) << "an empty text hides the hint";
    move(p.left);
    EXPECT_TRUE(IsWindowVisible(hint.Handle()));
    SendMessageW(chart.Handle(), WM_MOUSELEAVE, 0, 0);
    EXPECT_FALSE(IsWindowVisible(hint.Handle())) << "leaving the chart hides it";
}
