#pragma once
// The Performance page of the main window: the "Max CPU processes (10)" list of the ten busiest processes
// and the CPU usage chart they feed (the total and the five busiest, or stacked with the rest), rebuilt on
// every process-monitor pass from the window's copy of the records.
#include <functional>
#include <vector>
#include "app/main/MainPage.h"
#include "core/process/ProcessRecord.h"
#include "ui/commands/Action.h"
#include "ui/commands/Menu.h"
#include "ui/controls/Button.h"
#include "ui/controls/Panel.h"
#include "ui/controls/StdControls.h"
#include "ui/lists/TreeList.h"
#include "ui/status/AreaChart.h"
#include "ui/window/HintWindow.h"

namespace vantora {

class TPerformancePage : public TMainPage {
public:
    explicit TPerformancePage(Twnd_kq_Main& AMain);

    void Shown() override;
    void Hidden() override;
    void ProcessTick(TSysProcMonThread& AMonitor) override;
    TTreeList* ShownList() override { return &PCList; }

    // "Process memory cleanup" of this page: the process list's command.
    std::function<void()> OnMemoryCleanup;

    TPanel pCPUUsage;
    TPanel pPCList;
    TPanel pPCTop;
    TButton bPMCPerf;
    TLabel lPCList;
    TTreeList PCList;
    TAreaChart CPUPUChart;
    TActionList FActions;
    TAction* acPMCPerf = nullptr;
    // In the window's shared header menu, shown with this page.
    TMenuItem *miPCSeparator = nullptr, *pmPCFileDesc = nullptr, *pmPCProcName = nullptr;

private:
    void CreateColumns();
    void CreateChart();
    void WirePCList();
    void SetPCListNames(bool AFileDescription);
    void RebuildList(const std::vector<TProcessRecord>& AList, const std::vector<std::uint32_t>& ATop);
    void AddChartPoint(double ACPUUsage, const std::vector<TProcessRecord>& AList,
                       const std::vector<std::uint32_t>& ATop);
    const TProcessRecord* RecordOf(int ANode) const;

    THintWindow FHint;
    // Copies of the busiest processes' records, in rank order; the list's nodes hold their ranks.
    std::vector<TProcessRecord> FPCL;
    std::wstring FCurrentUser;
    bool FPCListFilled = false;
};

} // namespace vantora
