/*
 * Opens the window tools from the main window's commands and the hot key. It keeps the
 * process-wide hook set the main window fills. A process that is missing, whether no hook is set
 * or it returns nullopt, is reported as gone for the process monitor. The window explorer falls
 * back to a bare record that holds only the id.
 */
#include "app/windowtools/WindowTools.h"
#include "app/main/ProcessWindows.h"
#include "app/windowtools/WinExpWindow.h"
#include "ui/window/MessageBoxes.h"
#include "ui/window/Screen.h"

namespace vantora {

namespace {

// Shows the form, restores it when minimized, then asks for the foreground.
void BringToFront(TForm& AForm) {
    AForm.Show();
    if (IsIconic(AForm.Handle())) ShowWindow(AForm.Handle(), SW_RESTORE);
    SetForegroundWindow(AForm.Handle());
}

} // namespace

TWindowToolsHooks& WindowToolsHooks() {
    static TWindowToolsHooks hooks;
    return hooks;
}

int MonitorNumber(HMONITOR AMonitor) {
    // The index in Monitors() order, or -1 when no listed monitor has that handle.
    const auto monitors = Monitors();
    for (std::size_t i = 0; i < monitors.size(); ++i)
        if (monitors[i].Handle == AMonitor) return static_cast<int>(i);
    return -1;
}

void ShowProcessMonitorFor(std::uint32_t APID) {
    const auto& hooks = WindowToolsHooks();
    // Without a RecordByPID hook the process counts as gone.
    const std::optional<TProcessRecord> record = hooks.RecordByPID ? hooks.RecordByPID(APID) : std::nullopt;
    if (!record) {
        ErrorBox(L"Process no longer exists.");
        return;
    }
    if (hooks.ShowProcessMonitor) hooks.ShowProcessMonitor(*record);
}

void ShowWindowExplorer(TForm* AOwner, const TProcessRecord& ARecord, HWND AHandle) {
    // At most one explorer per process. An open one only comes to the front, without a refresh,
    // unlike the hot key.
    if (Twnd_kq_PW* open = FindWindowExplorer(ARecord.PID)) {
        BringToFront(*open);
        return;
    }
    // The form frees itself on close. It is shown before the first refresh, which focuses AHandle.
    auto* window = new Twnd_kq_PW(AOwner, ARecord);
    window->Show();
    window->RefreshWindows(ARecord.PID, AHandle);
    BringToFront(*window);
}

void WindowExplorerHotKey(TForm* AOwner, std::uint32_t APID, HWND AWindow) {
    if (Twnd_kq_PW* open = FindWindowExplorer(APID)) {
        open->RefreshWindows(APID, AWindow);
        BringToFront(*open);
        return;
    }
    const auto& hooks = WindowToolsHooks();
    std::optional<TProcessRecord> record = hooks.RecordByPID ? hooks.RecordByPID(APID) : std::nullopt;
    if (!record) {
        // Not (yet) in the engine's list: the windows can still be listed by the id alone.
        record.emplace();
        record->PID = APID;
        record->_ImageIndex = -1; // no icon rather than the system list's first one
    }
    ShowWindowExplorer(AOwner, *record, AWindow);
}

} // namespace vantora
