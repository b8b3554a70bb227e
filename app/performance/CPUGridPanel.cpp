/*
 * Lays out one per-processor monitor frame per logical processor in a grid. Build replaces the
 * frames and computes the grid shape. LayoutCells sizes each frame to its cell from that shape and
 * the current client size. WndProc reruns that layout on every resize, and AddValues feeds one
 * record per frame each tick.
 */
#include "app/performance/CPUGridPanel.h"

namespace vantora {

TCPUGridPanel::TCPUGridPanel(TWinControl* AParent, const TControlArgs& AArgs) : TPanel(AParent, AArgs) {}

void TCPUGridPanel::Build(std::uint32_t ACount, THintWindow* AHintWin) {
    // A count of 0 still makes one monitor, so the grid always has at least one cell.
    const std::uint32_t count = std::max<std::uint32_t>(ACount, 1);
    // Redraw stays off while the old frames are destroyed and the new ones are created and placed.
    // One RedrawWindow with RDW_ALLCHILDREN then repaints the panel and every frame together.
    SendMessageW(Handle(), WM_SETREDRAW, FALSE, 0);
    FMonitors.clear();
    FShape = CPUGridShape(count);
    FMonitors.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i)
        FMonitors.push_back(std::make_unique<TfrmCPUUMonitor>(this, i, AHintWin));
    LayoutCells();
    SendMessageW(Handle(), WM_SETREDRAW, TRUE, 0);
    RedrawWindow(Handle(), nullptr, nullptr, RDW_ERASE | RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN);
}

void TCPUGridPanel::AddValues(const TCPURecord* ARecords, std::size_t ACount) {
    for (std::size_t i = 0; i < FMonitors.size(); ++i) {
        if (i < ACount)
            FMonitors[i]->AddValue(ARecords[i].Usage, ARecords[i].CurrentClock);
        else
            FMonitors[i]->AddValue(0, 0);
    }
}

void TCPUGridPanel::LayoutCells() {
    if (FMonitors.empty()) return;
    const TRectI client = ClientRect();
    const int width = client.Width(), height = client.Height();
    const int columns = static_cast<int>(FShape.Columns), rows = static_cast<int>(FShape.ShownRows);
    // Moves are batched into one deferred pass. If BeginDeferWindowPos or a DeferWindowPos call
    // returns null, the remaining frames are placed one by one with SetBounds.
    HDWP defer = BeginDeferWindowPos(static_cast<int>(FMonitors.size()));
    for (std::size_t i = 0; i < FMonitors.size(); ++i) {
        const TCPUGridCell cell = CPUGridCell(FShape, static_cast<std::uint32_t>(i));
        const int row = static_cast<int>(cell.Row), column = static_cast<int>(cell.Column);
        // Equal shares; the last column and row take what rounding leaves.
        const int left = MulDiv(width, column, columns), right = MulDiv(width, column + 1, columns);
        const int top = MulDiv(height, row, rows), bottom = MulDiv(height, row + 1, rows);
        if (defer)
            defer = DeferWindowPos(defer, FMonitors[i]->Handle(), nullptr, left, top, right - left,
                                   bottom - top, SWP_NOZORDER | SWP_NOACTIVATE);
        else
            FMonitors[i]->SetBounds(left, top, right - left, bottom - top);
    }
    if (defer) EndDeferWindowPos(defer);
}

LRESULT TCPUGridPanel::WndProc(UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
    // The base handler runs first, so ClientRect already has the new size when the cells are laid
    // out.
    const LRESULT result = TPanel::WndProc(AMsg, AWParam, ALParam);
    if (AMsg == WM_SIZE) LayoutCells();
    return result;
}

} // namespace vantora
