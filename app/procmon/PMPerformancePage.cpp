/*
 * Draws four rolling area charts of a process's CPU use, private bytes, I/O read plus other, and
 * I/O write, stacked in equal bands by TChartStack. Create builds the charts with their titles,
 * colours and hint texts. Each Refresh shifts every chart, appends the newest value and rewrites
 * the chart's axis title with that value. CPU stays on a fixed 0 to 100 scale and private bytes on
 * an automatic one. Each I/O chart switches between fixed and automatic, as the free IOAxisFixed
 * decides from its history and the new value. Refresh does nothing until Create has run.
 */
#include "app/procmon/PMPerformancePage.h"
#include <cmath>
#include "core/procmon/PMTexts.h"
#include "core/text/Format.h"
#include "platform/text/UserLocale.h"

namespace vantora {

// Gives its charts equal shares of its height, one under the other.
class TPMPerformancePage::TChartStack : public TPanel {
public:
    using TPanel::TPanel;
    // Arranged on every size change, whoever makes it (the card's alignment moves the window directly).
    LRESULT WndProc(UINT AMsg, WPARAM AWParam, LPARAM ALParam) override {
        const LRESULT result = TPanel::WndProc(AMsg, AWParam, ALParam);
        // The base handler runs first, and its result is returned unchanged.
        if (AMsg == WM_SIZE) Arrange();
        return result;
    }
    void Arrange() {
        RECT rc{};
        if (!Handle() || !GetClientRect(Handle(), &rc)) return;
        const int n = static_cast<int>(Controls().size());
        for (int i = 0; i < n; ++i) {
            // MulDiv rounds, so each band's bottom is the next band's top and the last one ends at
            // the client bottom. For example, a height of 100 with three charts gives bands 0–33,
            // 33–67 and 67–100.
            const int top = MulDiv(rc.bottom, i, n), bottom = MulDiv(rc.bottom, i + 1, n);
            Controls()[static_cast<std::size_t>(i)]->SetBounds(0, top, rc.right, bottom - top);
        }
    }
};

namespace {

struct TPMChartLook {
    const wchar_t* Title;
    COLORREF Color;
};
// Indexed by TChart, so the entries must stay in the enum's order.
constexpr TPMChartLook kPMCharts[TPMPerformancePage::pcCount] = {
    {L"CPU", RGB(0xFF, 0x80, 0x00)},
    {L"Private bytes", RGB(0x00, 0xFF, 0x00)},
    {L"I/O Read + Other", RGB(0x00, 0xFF, 0xFF)},
    {L"I/O Write", RGB(0x80, 0x80, 0xFF)},
};

std::wstring PMSizeText(double AValue) {
    // Negative, NaN and infinite values show as a size of 0.
    return FormatSize(std::isfinite(AValue) && AValue > 0 ? AValue : 0, UserLocale());
}

} // namespace

TPMPerformancePage::TPMPerformancePage(std::uint32_t AIntervalMs) : FInterval(AIntervalMs) {}

TPMPerformancePage::~TPMPerformancePage() = default;

void TPMPerformancePage::Create(TPanel& ACard) {
    FStack =
        std::make_unique<TChartStack>(&ACard, TControlArgs{.Align = TAlign::alClient, .Name = L"pCharts"});
    for (int c = 0; c < pcCount; ++c) {
        auto chart = std::make_unique<TAreaChart>(FStack.get(), TControlArgs{.Name = kPMCharts[c].Title});
        chart->AddSeries({.Title = kPMCharts[c].Title, .Color = kPMCharts[c].Color});
        // The bottom title states the span the chart's points cover at the refresh interval.
        chart->SetBottomAxisTitle(ChartSpanTitle(FInterval, chart->Points()), true);
        chart->SetLeftAxisTitle(kPMCharts[c].Title, true);
        // Every chart starts at 0 to 100: CPU keeps that scale, the I/O charts until data comes in.
        chart->SetFixedMax(100);
        // Refresh never switches private bytes, so it keeps the automatic scale; FFixed holds each
        // chart's current scale for the IOAxisFixed member.
        FFixed[c] = c != pcPrivate;
        if (c == pcPrivate) chart->SetAutoMax();
        chart->HintWindow = &FHint;
        TAreaChart* shown = chart.get();
        // The raw pointer stays valid after the unique_ptr moves into FCharts.
        chart->OnHintText = [shown, c](std::size_t AIndex) {
            const double v = shown->Value(0, AIndex);
            return c == pcCPU ? FormatFixed2(v, UserLocale()) + L"%" : PMSizeText(v);
        };
        FCharts[static_cast<std::size_t>(c)] = std::move(chart);
    }
    FStack->Arrange();
}

void TPMPerformancePage::Refresh(const TProcessRecord& R, bool) {
    if (!FStack) return;
    const TProcessPerformanceRecord& p = R.Performance;
    // Ordered as TChart: CPU is the sampled value, and the I/O values are per-refresh deltas.
    const double values[pcCount] = {p.CPUUsage.Value, static_cast<double>(R.VMCounters.PrivatePageCount),
                                    p.IOReadUsage.Delta + p.IOOtherUsage.Delta, p.IOWriteUsage.Delta};
    const std::wstring titles[pcCount] = {
        L"CPU: " + FormatFixed2(values[pcCPU], UserLocale()) + L"%",
        L"Private bytes: " + PMSizeText(values[pcPrivate]),
        L"I/O Read + Other: " + PMSizeText(values[pcIORead]),
        L"I/O Write: " + PMSizeText(values[pcIOWrite]),
    };
    for (int c = 0; c < pcCount; ++c) {
        TAreaChart& chart = *FCharts[static_cast<std::size_t>(c)];
        chart.BeginUpdate();
        // Shift moves the points left; SetLast below fills the last slot.
        chart.Shift();
        if (c == pcIORead || c == pcIOWrite) {
            // The points that moved left: all but the newest.
            bool above = false;
            // Stops at the first value above 0; the last point is skipped because SetLast is about
            // to overwrite it.
            for (std::size_t i = 0; i + 1 < chart.Points() && !above; ++i)
                above = chart.Value(0, i) > 0;
            // The qualified call reaches the free IOAxisFixed, not the member of the same name.
            FFixed[c] = vantora::IOAxisFixed(above, values[c]);
            if (FFixed[c])
                chart.SetFixedMax(100);
            else
                chart.SetAutoMax();
        }
        // NaN or infinite values are drawn as 0, while the CPU title above still formats the raw
        // value.
        chart.SetLast(0, std::isfinite(values[c]) ? values[c] : 0);
        chart.SetLeftAxisTitle(titles[c], true);
        chart.EndUpdate();
    }
}

void TPMPerformancePage::ThemeChanged() {
    // Charts not yet created are skipped.
    for (auto& chart : FCharts)
        if (chart) chart->ApplyTheme();
}

} // namespace vantora
