#pragma once
// The grid of per-processor monitors: one frame per logical processor, in processor order, row by row, each
// in an equal share of the panel (the shape of core/performance/CPUGrid.h).
#include <memory>
#include <vector>
#include "app/performance/CPUUMonitor.h"
#include "core/performance/CPUGrid.h"
#include "core/performance/CPURecord.h"

namespace vantora {

class TCPUGridPanel : public TPanel {
public:
    TCPUGridPanel(TWinControl* AParent, const TControlArgs& AArgs);

    // Drops the monitors and makes ACount new ones (at least one).
    void Build(std::uint32_t ACount, THintWindow* AHintWin);
    std::size_t MonitorCount() const noexcept { return FMonitors.size(); }
    TfrmCPUUMonitor& Monitor(std::size_t AIndex) { return *FMonitors[AIndex]; }
    const TCPUGridShape& Shape() const noexcept { return FShape; }
    // One value per monitor; monitors past the records' end get 0.
    void AddValues(const TCPURecord* ARecords, std::size_t ACount);
    // Places the monitors in their cells.
    void LayoutCells();

protected:
    LRESULT WndProc(UINT AMsg, WPARAM AWParam, LPARAM ALParam) override;

private:
    std::vector<std::unique_ptr<TfrmCPUUMonitor>> FMonitors;
    TCPUGridShape FShape;
};

} // namespace vantora
