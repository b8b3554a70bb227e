#pragma once
// The Performance page of the process monitor window: four charts of the last 240 refreshes, one under the
// other (CPU, private bytes, I/O read + other, I/O write). The I/O charts keep a fixed 0 to 100 scale until
// a value above 0 comes in.
#include <array>
#include <memory>
#include "app/procmon/PMPage.h"
#include "ui/controls/Panel.h"
#include "ui/status/AreaChart.h"
#include "ui/window/HintWindow.h"

namespace vantora {

class TPMPerformancePage : public TPMPage {
public:
    enum TChart { pcCPU, pcPrivate, pcIORead, pcIOWrite, pcCount };

    explicit TPMPerformancePage(std::uint32_t AIntervalMs = 1000);
    ~TPMPerformancePage() override;
    std::wstring Caption() const override { return L"Performance"; }
    void Create(TPanel& ACard) override;
    // The charts roll on every refresh, shown or not, so that their history has no gaps.
    void Refresh(const TProcessRecord& ARecord, bool AShown) override;
    void ThemeChanged() override;

    TAreaChart& Chart(TChart AChart) const { return *FCharts[AChart]; }
    bool IOAxisFixed(TChart AChart) const { return FFixed[AChart]; }

private:
    class TChartStack;
    std::uint32_t FInterval;
    std::unique_ptr<TChartStack> FStack;
    std::array<std::unique_ptr<TAreaChart>, pcCount> FCharts;
    std::array<bool, pcCount> FFixed{};
    THintWindow FHint;
};

} // namespace vantora
