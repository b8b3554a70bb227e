/*
 * Builds one processor's monitor frame: a chart filling the panel over a 16-pixel gauge docked at
 * the bottom, both fed by AddValue on each tick.
 */
#include "app/performance/CPUUMonitor.h"
#include <cmath>
#include <cstdio>

namespace vantora {

namespace {

constexpr COLORREF kMonitorBack = RGB(0x14, 0x14, 0x14);
constexpr COLORREF kMoneyGreen = RGB(0xC0, 0xDC, 0xC0);
constexpr COLORREF kCPUUMonLime = RGB(0x00, 0xFF, 0x00);

} // namespace

TfrmCPUUMonitor::TfrmCPUUMonitor(TWinControl* AParent, std::uint32_t AIndex, THintWindow* AHintWin)
    : TPanel(AParent, {.Width = 200, .Height = 120, .Name = L"CPUUMon_" + std::to_wstring(AIndex)}),
      CPUUChart(this, {.Align = TAlign::alClient, .Name = L"CPUUChart"}),
      CPUGauge(this, {.Height = 16, .Align = TAlign::alBottom, .Name = L"CPUGauge"}), FIndex(AIndex) {
    // One series with a fixed top of 100, so a usage of 100 percent fills the chart's height.
    CPUUChart.AddSeries({.Title = L"CPU", .Color = kCPUUMonLime});
    CPUUChart.SetFixedMax(100);
    CPUUChart.HintWindow = AHintWin;
    // The hint shows the hovered point's value rounded to a whole percent, with this frame's
    // processor number.
    CPUUChart.OnHintText = [this](std::size_t APoint) {
        wchar_t text[64];
        std::swprintf(text, 64, L"CPU %u - %1.0f%%", FIndex, CPUUChart.Value(0, APoint));
        return std::wstring(text);
    };
    CPUGauge.SetBackColor(kMonitorBack);
    CPUGauge.SetForeColor(kMoneyGreen);
    CPUGauge.SetProgressInText(false);
    CPUGauge.SetBorderStyle(TGaugeBorderStyle::bsNone);
    wchar_t text[64];
    // Until the first AddValue, the gauge shows this placeholder with a zero reading.
    std::swprintf(text, 64, L"Core %u:  0%% - 0 MHz", FIndex);
    CPUGauge.SetText(text);
}

void TfrmCPUUMonitor::ClearChart() {
    CPUUChart.Reset();
}

void TfrmCPUUMonitor::AddValue(double AValue, std::uint32_t AClock) {
    // Shift and SetLast run inside one update. The gauge bar gets the usage rounded to the nearest
    // whole percent, so 49.5 gives 50.
    CPUUChart.BeginUpdate();
    CPUUChart.Shift();
    CPUUChart.SetLast(0, AValue);
    CPUUChart.EndUpdate();
    CPUGauge.SetProgress(std::lround(AValue));
    wchar_t text[64];
    std::swprintf(text, 64, L"CPU %u: %1.2f%% - %u MHz", FIndex, AValue, AClock);
    CPUGauge.SetText(text);
}

} // namespace vantora
