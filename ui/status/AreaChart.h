#pragma once
// The history chart of the performance displays: line-less filled areas, 20 % transparent, one per series,
// overlapping or stacked, over a fixed number of points that roll from right to left. Series that carry only
// texts for the horizontal axis are never drawn. The point under the mouse is offered for a hint in the
// shared hint window.
#include <cstdint>
#include <span>
#include <string>
#include <vector>
#include "core/controls/AreaChartData.h"
#include "platform/base/UniqueHandle.h"
#include "ui/paint/PaintBuffer.h"
#include "ui/status/ChartHover.h"
#include "ui/window/Window.h"

namespace vantora {

class THintWindow;

// The edges of each drawn series per point, in plot pixels from the top, kept from paint to paint.
struct TAreaPlotScratch {
    std::vector<float> TopY, BaseY;
    std::vector<std::size_t> Drawn;
};

// Draws the plot APlot of a chart into ABuffer, over the back colour already there: the grid lines, the drawn
// series' areas (coloured by AColors, one per series) blended into the pixels, and the frame round the plot.
void DrawAreaPlot(TDibSection& ABuffer, const RECT& APlot, const TAreaChartData& AData,
                  std::span<const COLORREF> AColors, TAreaPlotScratch& AScratch);

struct TChartSeriesArgs {
    std::wstring Title;
    COLORREF Color = 0;
    // False: never drawn, never counted in stacking or in the automatic maximum.
    bool Active = true;
    // The series keeps a text per point (the horizontal axis' labels).
    bool Labels = false;
};

class TAreaChart : public TWindow {
public:
    TAreaChart(TWinControl* AParent, const TControlArgs& AArgs, std::size_t APoints = kChartPoints);

    std::size_t AddSeries(const TChartSeriesArgs& AArgs);
    std::size_t SeriesCount() const noexcept { return FData.SeriesCount(); }
    std::size_t Points() const noexcept { return FData.Points(); }
    const std::wstring& SeriesTitle(std::size_t ASeries) const { return FTitles.at(ASeries); }
    COLORREF SeriesColor(std::size_t ASeries) const { return FColors.at(ASeries); }
    void SetSeriesColor(std::size_t ASeries, COLORREF AColor);
    bool SeriesVisible(std::size_t ASeries) const { return FData.Visible(ASeries); }
    void SetSeriesVisible(std::size_t ASeries, bool AVisible);

    // Values and labels; point 0 is the oldest.
    double Value(std::size_t ASeries, std::size_t AIndex) const { return FData.Values(ASeries)[AIndex]; }
    void SetValue(std::size_t ASeries, std::size_t AIndex, double AValue);
    void SetLast(std::size_t ASeries, double AValue);
    const std::wstring& Label(std::size_t ASeries, std::size_t AIndex) const {
        return FData.Label(ASeries, AIndex);
    }
    void SetLastLabel(std::size_t ASeries, std::wstring_view AText);
    // Every series one point on: the newest value then occupies the last two points. Neither this nor
    // SetLast repaints when the drawn pixels stay the same (the value already there; a flat history).
    void Shift();
    // Every point 0 and every label empty.
    void Reset();

    bool Stacked() const noexcept { return FData.Stacked; }
    void SetStacked(bool AValue);
    // A fixed maximum of the vertical axis (above 0), or the maximum following the data.
    void SetFixedMax(double AMax);
    void SetAutoMax() { SetFixedMax(0); }
    double AxisMax() const { return FData.AxisMax(); }

    // Axis titles: the left one is drawn upright beside the plot, the bottom one below it, when visible.
    void SetLeftAxisTitle(const std::wstring& ATitle, bool AVisible = true);
    void SetBottomAxisTitle(const std::wstring& ATitle, bool AVisible = false);
    const std::wstring& LeftAxisTitle() const noexcept { return FLeftTitle; }
    const std::wstring& BottomAxisTitle() const noexcept { return FBottomTitle; }

    // A change outside the brackets paints the shown chart at once, through the window's DC; changes inside
    // them paint once, at the outermost EndUpdate.
    void BeginUpdate() { ++FUpdating; }
    void EndUpdate();

    // The area the series are drawn in, in client coordinates.
    RECT PlotRect() const;
    // The point under a client X coordinate, always a valid index.
    std::size_t PointAt(int AClientX) const;

    // The shared hint window and the text for the point under the mouse; an empty text hides the hint, as
    // leaving the chart does.
    THintWindow* HintWindow = nullptr;
    std::function<std::wstring(std::size_t AIndex)> OnHintText;
    // The point under the mouse, on every move.
    std::function<void(std::size_t AIndex)> OnHover;

    // Hides the hint this chart shows and forgets the mouse: for a chart hidden with its page, which the
    // mouse never leaves.
    void WithdrawHint() { FHover.Left(HintWindow); }

    // Paints the chart at once (the window's whole client area).
    void Repaint();
    // How many times the chart was drawn, by a change or by a paint message.
    std::uint64_t Paints() const noexcept { return FPaints; }
    void ApplyTheme() override;

protected:
    LRESULT WndProc(UINT AMsg, WPARAM AWParam, LPARAM ALParam) override;
    void Paint(HDC ADC, const RECT& AUpdate) override;

private:
    void Changed();
    // Draws the shown chart into its window now.
    void PaintNow();
    void Render(const RECT& AClient);
    void DrawTitles(const RECT& AClient, const RECT& APlot);
    HFONT TitleFont(bool AUpright) const;
    void Hover(POINT APoint);

    TAreaChartData FData;
    std::vector<std::wstring> FTitles;
    std::vector<COLORREF> FColors;
    std::wstring FLeftTitle, FBottomTitle;
    bool FLeftTitleVisible = false, FBottomTitleVisible = false;
    int FUpdating = 0;
    bool FDirty = false;
    bool FInHover = false;
    std::uint64_t FPaints = 0;
    TChartHover FHover;

    // The back buffer, whose pixels the areas are blended into directly.
    TDibSection FBuffer;
    // The upright title font, made on demand from the form's font (also while measuring).
    mutable TFont FUprightFont;
    mutable HFONT FUprightBase = nullptr;
    TAreaPlotScratch FScratch;
};

} // namespace vantora
