#pragma once
// The "CPU Thread Usage" sub-card: one cell per logical processor, in processor order, row by row (the shape
// of core/performance/CPUGrid.h), each a 240-point usage history over a gauge with the processor's usage and
// clock. One window paints the whole grid into one back buffer: a tick draws only the cells whose values
// changed, and a hidden grid draws nothing (its histories still advance). 64 processors drawn as 192
// windows of their own took 46-55 ms a tick under wine64.
#include <cstdint>
#include <string>
#include <vector>
#include "core/performance/CPUGrid.h"
#include "core/performance/CPUGridHistory.h"
#include "core/performance/CPURecord.h"
#include "ui/paint/PaintBuffer.h"
#include "ui/status/AreaChart.h"
#include "ui/status/ChartHover.h"
#include "ui/window/Window.h"

namespace vantora {

class THintWindow;

class TCPUGridView : public TWindow {
public:
    TCPUGridView(TWinControl* AParent, const TControlArgs& AArgs);

    // Drops the histories and shows ACount processors (at least one), every point 0.
    void Build(std::uint32_t ACount, THintWindow* AHintWin);
    std::size_t Count() const noexcept { return FHistory.Count(); }
    const TCPUGridShape& Shape() const noexcept { return FShape; }
    const TCPUGridHistory& History() const noexcept { return FHistory; }
    // One value per processor; processors past the records' end get 0. The cells whose pixels change are
    // drawn at once.
    void AddValues(const TCPURecord* ARecords, std::size_t ACount);
    // The cells the last tick or paint drew.
    const std::vector<std::uint32_t>& DrawnCells() const noexcept { return FPainted; }

    // Where processor AIndex is drawn, in client coordinates.
    TRectI CellRect(std::size_t AIndex) const;
    // What its gauge shows: the text, and the bar's percent.
    std::wstring GaugeText(std::size_t AIndex) const;
    int GaugePercent(std::size_t AIndex) const;
    // The hint of one point of its chart.
    std::wstring HintText(std::size_t AIndex, std::size_t APoint) const;

    // Hides the hint the grid shows and forgets the mouse: for a grid hidden with its page, which the mouse
    // never leaves.
    void WithdrawHint() { FHover.Left(FHintWin); }

    void ApplyTheme() override;

protected:
    LRESULT WndProc(UINT AMsg, WPARAM AWParam, LPARAM ALParam) override;
    void Paint(HDC ADC, const RECT& AUpdate) override;

private:
    // The parts of a cell: the chart's plot and the gauge strip.
    struct TCellParts {
        RECT Cell, Plot, Gauge;
    };
    TCellParts PartsOf(std::size_t AIndex) const;
    // The chart and the gauge's bar and background of a cell; the texts of all painted cells follow.
    void PaintCell(std::size_t AIndex);
    void PaintGaugeTexts();
    // Draws the cells of FPainted into the buffer and the window.
    void DrawChangedCells();
    // The gauge's bar within its strip.
    RECT BarOf(std::size_t AIndex, const RECT& AGauge) const;
    void Hover(POINT APoint);

    TCPUGridHistory FHistory;
    TCPUGridShape FShape;
    THintWindow* FHintWin = nullptr;
    TChartHover FHover;
    // The whole grid's pixels, kept between paints: a paint redraws only the cells it has to.
    TDibSection FBuffer;
    TAreaPlotScratch FScratch;
    // The cells the current paint draws (storage kept from paint to paint).
    std::vector<std::uint32_t> FPainted;
    // The font the gauge text was measured in, its height and the widest text's width: measured again only
    // when the font changes.
    HFONT FTextFont = nullptr;
    int FTextHeight = 0, FTextWidth = 0;
};

} // namespace vantora
