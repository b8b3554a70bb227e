// One paint of a 240-point, 8-series stacked area chart, divided by the points drawn.
#include <windows.h>
#include <cmath>
#include <cstdio>
#include "ui/window/Application.h"
#include "ui/status/AreaChart.h"
#include "ui/window/Form.h"

using namespace vantora;

namespace {

// Eight series, 20 untimed warm-up paints and 300 timed paints; only the timed paints enter the
// printed figures.
constexpr int kSeries = 8;
constexpr int kWarmUp = 20;
constexpr int kPaints = 300;

// Turns a counter difference into seconds with the counter frequency, which is queried on each
// call.
double Seconds(LARGE_INTEGER AFrom, LARGE_INTEGER ATo) {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return static_cast<double>(ATo.QuadPart - AFrom.QuadPart) / static_cast<double>(f.QuadPart);
}

} // namespace

int wmain() {
    TForm form({.ShortName = L"ChartBench",
                .Caption = L"Chart bench",
                .Width = 660,
                .Height = 280,
                .Kind = TFormKind::fkMain});
    // The size of a performance page's chart.
    TAreaChart chart(&form, {.X = 10, .Y = 10, .Width = 600, .Height = 200});
    for (int s = 0; s < kSeries; ++s)
        chart.AddSeries(
            {.Title = L"S" + std::to_wstring(s), .Color = RGB(0, 0x60 + 0x14 * s, 0x30 + 0x10 * s)});
    chart.SetStacked(true);
    chart.SetFixedMax(100);
    chart.BeginUpdate();
    // One Shift per step for chart.Points() steps, with every series set before each shift, so
    // every point holds a value before the first paint. Each value 5 + 5·sin lies in 0..10, so the
    // eight stacked series reach at most 80, below the fixed maximum of 100.
    for (int t = 0; t < static_cast<int>(chart.Points()); ++t) {
        for (int s = 0; s < kSeries; ++s)
            chart.SetLast(s, 5 + 5 * std::sin(t / (6.0 + s) + s));
        chart.Shift();
    }
    chart.EndUpdate();
    form.Show();
    // Lets the shown form's pending messages be handled before painting is timed.
    TApplication::Instance().ProcessMessages();

    for (int i = 0; i < kWarmUp; ++i)
        chart.Repaint();
    LARGE_INTEGER from, to;
    QueryPerformanceCounter(&from);
    for (int i = 0; i < kPaints; ++i)
        chart.Repaint();
    QueryPerformanceCounter(&to);
    const double perPaintUs = Seconds(from, to) * 1e6 / kPaints;
    // Per-point cost counts every series: with 240 points that is 1,920, so a 3,840 µs paint
    // prints 2.000.
    const double points = static_cast<double>(kSeries) * static_cast<double>(chart.Points());
    std::printf("chart.paint_us_per_point: %.3f\n", perPaintUs / points);
    std::printf("chart.paint_ms: %.3f\n", perPaintUs / 1000);
    std::fflush(stdout);
    return 0;
}
