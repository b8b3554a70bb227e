/*
 * Keeps one usage chart with a fixed maximum, plus a clock and a steady-run counter, per
 * processor. Reset reshapes the storage and Add moves it on each tick. The text helpers format a
 * gauge caption and a point hint into caller buffers.
 */
#include "core/performance/CPUGridHistory.h"
#include <algorithm>
#include <cstdio>
#include "core/text/Format.h"

namespace vantora {

void TCPUGridHistory::Reset(std::uint32_t ACount) {
    FCells.clear();
    // Clearing before the resize makes every cell start fresh, with SteadyPoints at its default.
    FCells.resize(std::max<std::uint32_t>(ACount, 1));
    for (TCell& cell : FCells) {
        cell.Chart.AddSeries();
        cell.Chart.FixedMax = 100;
    }
}

bool TCPUGridHistory::Add(std::size_t AIndex, double AUsage, std::uint32_t AClock) {
    // AIndex must be below Count(); it is not checked.
    TCell& cell = FCells[AIndex];
    TChartRing<double>& values = cell.Chart.Values(0);
    const bool same = values.Last() == AUsage;
    // The history is flat only when the run of AUsage covers the whole ring, so shifting in the
    // same value changes no point. A new value resets the run to 1 and returns true.
    const bool flat = same && cell.SteadyPoints >= values.Count();
    cell.SteadyPoints = same ? std::min(cell.SteadyPoints + 1, values.Count()) : 1;
    cell.Chart.Shift();
    values.Last() = AUsage;
    const bool clockMoved = cell.Clock != AClock;
    cell.Clock = AClock;
    return !flat || clockMoved;
}

std::size_t CPUGaugeText(wchar_t* ABuffer, std::size_t ASize, std::size_t AIndex, double AUsage,
                         std::uint32_t AClock) {
    // An empty buffer is left untouched. Otherwise it is terminated before printing.
    if (!ASize) return 0;
    ABuffer[0] = 0;
    return PrintedLength(ABuffer, ASize,
                         std::swprintf(ABuffer, ASize, L"CPU %zu: %1.2f%% - %u MHz", AIndex, AUsage, AClock));
}

std::size_t CPUHintText(wchar_t* ABuffer, std::size_t ASize, std::size_t AIndex, double AUsage) {
    if (!ASize) return 0;
    ABuffer[0] = 0;
    return PrintedLength(ABuffer, ASize, std::swprintf(ABuffer, ASize, L"CPU %zu - %1.0f%%", AIndex, AUsage));
}

} // namespace vantora
