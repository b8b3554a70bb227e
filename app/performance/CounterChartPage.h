#pragma once
// The pages over the counter monitor alone: "Disk I/O" (card 5: process I/O and physical-disk throughput)
// and "GPU" (card 6: engine utilisation and adapter memory). Each keeps its history charts rolling on every
// tick of the counter monitor, shown or not; without a counter monitor their tabs are hidden.
#include <string>
#include "app/main/MainPage.h"
#include "core/performance/PageCounters.h"
#include "ui/controls/Panel.h"
#include "ui/controls/StdControls.h"
#include "ui/status/AreaChart.h"
#include "ui/status/Gauge.h"
#include "ui/window/HintWindow.h"

namespace vantora {

class TDiskIOPage : public TMainPage {
public:
    explicit TDiskIOPage(Twnd_kq_Main& AMain);
    void CounterTick(TPerfMonThread& AMonitor) override;
    // Withdraws the charts' hints.
    void Hidden() override;

    // The figures of one tick, in bytes per second: what the page shows of them.
    struct TRates {
        double DiskRead = 0, DiskWrite = 0, IORead = 0, IOWrite = 0, IOOther = 0;
    };
    void ShowRates(const TRates& ARates, const std::wstring& AMaxIOProcess);
    // Disk reads or writes happened in the last tick (the header's disk lights).
    bool DiskReading() const noexcept { return FReading; }
    bool DiskWriting() const noexcept { return FWriting; }

    // The status header's disk lights, lit while the rate is above 0; a double click shows this page.
    TPanel pDiskLights;
    TGaugeEx obDiskRead, obDiskWrite;
    TPanel pIOTop;
    TLabel lIORead, lIOWrite;
    TAreaChart IOChart;
    TPanel pDiskTop;
    TLabel lDiskRead, lDiskWrite;
    TAreaChart DiskChart;

private:
    THintWindow FHint;
    std::wstring FMaxIO;
    bool FReading = false, FWriting = false;
};

class TGPUPage : public TMainPage {
public:
    explicit TGPUPage(Twnd_kq_Main& AMain);
    void CounterTick(TPerfMonThread& AMonitor) override;
    // Withdraws the charts' hints.
    void Hidden() override;
    // Usage in percent, memory in bytes.
    void ShowValues(double AUsage, double ADedicated, double AShared);
    // The page's caption: the display adapters from the machine's inventory, one per line (hidden when
    // empty).
    void SetAdapterCaption(const std::wstring& AText);

    TLabel lGPUName;
    TLabel lGPUUsage;
    TAreaChart GPUUChart;
    TLabel lGPUDM;
    TAreaChart GPUDMChart;
    TLabel lGPUSM;
    TAreaChart GPUSMChart;

private:
    THintWindow FHint;
};

} // namespace vantora
