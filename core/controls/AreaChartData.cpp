#include "core/controls/AreaChartData.h"
#include <algorithm>
#include <cmath>

namespace vantora {

namespace {

const std::wstring kNoLabel;

} // namespace

std::size_t TAreaChartData::AddSeries(bool AActive, bool ALabels) {
    // A series without labels keeps a ring of one empty text, so that every series shifts alike.
    FSeries.push_back(
        {TChartRing<double>(FPoints), TChartRing<std::wstring>(ALabels ? FPoints : 1), AActive});
    return FSeries.size() - 1;
}

const std::wstring& TAreaChartData::Label(std::size_t ASeries, std::size_t AIndex) const {
    const auto& labels = FSeries.at(ASeries).Labels;
    return labels.Count() == FPoints && AIndex < FPoints ? labels[AIndex] : kNoLabel;
}

void TAreaChartData::SetLastLabel(std::size_t ASeries, std::wstring_view AText) {
    TSeries& s = FSeries.at(ASeries);
    if (s.Labels.Count() != FPoints) return;
    // Every label keeps room for the longest text so far (rounded up): the copy of the newest label that a
    // shift makes then never allocates, and a text longer than any before costs one reservation of the
    // ring, not an allocation on each of the next turns as the slots grow one by one.
    if (AText.size() > s.LabelRoom) {
        s.LabelRoom = (AText.size() + 63) / 64 * 64;
        for (std::size_t i = 0; i < FPoints; ++i)
            s.Labels[i].reserve(s.LabelRoom);
    }
    s.Labels.Last().assign(AText);
}

void TAreaChartData::Shift() {
    for (auto& s : FSeries) {
        s.Values.Shift();
        if (s.Labels.Count() == FPoints) s.Labels.Shift();
    }
}

bool TAreaChartData::DrawnFlat() const {
    for (std::size_t s = 0; s < FSeries.size(); ++s)
        if (Drawn(s) && !FSeries[s].Values.Flat()) return false;
    return true;
}

void TAreaChartData::Reset() {
    for (auto& s : FSeries) {
        s.Values.Fill(0);
        for (std::size_t i = 0; i < s.Labels.Count(); ++i)
            s.Labels[i].clear();
    }
}

double TAreaChartData::Value(std::size_t ASeries, std::size_t AIndex) const {
    const double v = FSeries.at(ASeries).Values[AIndex];
    return std::isfinite(v) && v > 0 ? v : 0;
}

double TAreaChartData::Base(std::size_t ASeries, std::size_t AIndex) const {
    if (!Stacked) return 0;
    double base = 0;
    for (std::size_t s = 0; s < ASeries && s < FSeries.size(); ++s)
        if (Drawn(s)) base += Value(s, AIndex);
    return base;
}

double TAreaChartData::DataMax() const {
    double max = 0;
    for (std::size_t i = 0; i < FPoints; ++i) {
        double sum = 0;
        for (std::size_t s = 0; s < FSeries.size(); ++s) {
            if (!Drawn(s)) continue;
            const double v = Value(s, i);
            sum += v;
            max = std::max(max, Stacked ? sum : v);
        }
    }
    return max;
}

double TAreaChartData::AxisMax() const {
    if (FixedMax > 0) return FixedMax;
    const double max = DataMax();
    return max > 0 ? max : 1;
}

std::size_t ChartPointAt(int AX, int AWidth, std::size_t APoints) {
    if (AWidth <= 0 || AX <= 0 || APoints == 0) return 0;
    const std::size_t i = static_cast<std::size_t>(static_cast<long long>(APoints) * AX / AWidth);
    return std::min(i, APoints - 1);
}

} // namespace vantora
