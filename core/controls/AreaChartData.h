#pragma once
// What an area chart shows, apart from drawing: its series of fixed-length histories (values, and labels for
// the series that carry the horizontal axis' texts), which of them are shown, stacking, the vertical axis'
// maximum, and the point under the mouse.
#include <span>
#include <string>
#include <vector>
#include "core/controls/ChartRing.h"

namespace vantora {

class TAreaChartData {
public:
    explicit TAreaChartData(std::size_t APoints = kChartPoints) : FPoints(APoints ? APoints : 1) {}

    // Adds a series of zeros. An inactive series is never drawn and never counts in stacking or in the
    // automatic maximum (a series that only carries labels); ALabels gives it a history of texts as well.
    std::size_t AddSeries(bool AActive = true, bool ALabels = false);
    std::size_t SeriesCount() const noexcept { return FSeries.size(); }
    std::size_t Points() const noexcept { return FPoints; }

    TChartRing<double>& Values(std::size_t ASeries) { return FSeries.at(ASeries).Values; }
    const TChartRing<double>& Values(std::size_t ASeries) const { return FSeries.at(ASeries).Values; }
    // The labels of a series created with ALabels; an empty text for the others.
    const std::wstring& Label(std::size_t ASeries, std::size_t AIndex) const;
    // Sets the newest label (reusing the text's storage); ignored for a series without labels.
    void SetLastLabel(std::size_t ASeries, std::wstring_view AText);

    bool Visible(std::size_t ASeries) const { return FSeries.at(ASeries).Visible; }
    void SetVisible(std::size_t ASeries, bool AVisible) { FSeries.at(ASeries).Visible = AVisible; }
    bool Active(std::size_t ASeries) const { return FSeries.at(ASeries).Active; }
    // Shown and drawn: visible and active.
    bool Drawn(std::size_t ASeries) const { return Visible(ASeries) && Active(ASeries); }

    // Stacked: each drawn series starts where the drawn series before it ends. Otherwise all start at 0.
    bool Stacked = false;
    // A maximum of the vertical axis above 0 is fixed; 0 or less makes it follow the data.
    double FixedMax = 0;

    // Moves every series (values and labels) on by one point.
    void Shift();
    // Every drawn series holds one value at all its points: a shift changes nothing that is drawn.
    bool DrawnFlat() const;
    // Every value 0 and every label empty.
    void Reset();

    // The lower and upper edge of a drawn series' area at a point (negative values count as 0).
    double Base(std::size_t ASeries, std::size_t AIndex) const;
    double Top(std::size_t ASeries, std::size_t AIndex) const {
        return Base(ASeries, AIndex) + Value(ASeries, AIndex);
    }
    // The highest upper edge of all drawn series, 0 when none.
    double DataMax() const;
    // FixedMax when set; otherwise the data's maximum, or 1 while there is nothing above 0.
    double AxisMax() const;

private:
    double Value(std::size_t ASeries, std::size_t AIndex) const;
    struct TSeries {
        TChartRing<double> Values;
        TChartRing<std::wstring> Labels;
        bool Active, Visible = true;
        // The characters every label has room for.
        std::size_t LabelRoom = 0;
    };
    std::size_t FPoints;
    std::vector<TSeries> FSeries;
};

// The point under a mouse position AX of a plot AWidth wide that shows APoints points: trunc(APoints x AX /
// AWidth), always a valid index (0 for an empty plot).
std::size_t ChartPointAt(int AX, int AWidth, std::size_t APoints = kChartPoints);

} // namespace vantora
