#pragma once
// One logical processor's monitor on the "CPU Thread Usage" sub-card: a 240-point usage history over a gauge
// with the processor's usage and current clock. The processor number is kept whole, so machines with more
// than 256 logical processors number every monitor correctly.
#include <cstdint>
#include "ui/controls/Panel.h"
#include "ui/status/AreaChart.h"
#include "ui/status/Gauge.h"

namespace vantora {

class THintWindow;

class TfrmCPUUMonitor : public TPanel {
public:
    TfrmCPUUMonitor(TWinControl* AParent, std::uint32_t AIndex, THintWindow* AHintWin);

    std::uint32_t ThreadIndex() const noexcept { return FIndex; }
    // Every point 0.
    void ClearChart();
    // Shifts the history first, then writes AValue as the newest point; the gauge shows it with the clock.
    void AddValue(double AValue, std::uint32_t AClock);

    TAreaChart CPUUChart;
    TGaugeEx CPUGauge;

private:
    std::uint32_t FIndex;
};

} // namespace vantora
