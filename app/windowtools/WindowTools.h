#pragma once
// The openers of the window tools (window explorer, desktop explorer, monitor layout view) and what they
// need from the main window: the engine's record of a process, the reputation reports, and the process
// monitor's opener. The main window fills the hooks once at its creation; without them the tools show what
// they can read themselves.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <windows.h>
#include "core/process/ProcessRecord.h"
#include "core/reputation/VirusTotalCache.h"
#include "core/system/SystemInventory.h"

namespace vantora {

class TForm;

struct TWindowToolsHooks {
    // The engine's current record of a process; nullopt when it no longer exists.
    std::function<std::optional<TProcessRecord>(std::uint32_t APID)> RecordByPID;
    // Opens (or shows) the process monitor window of a process that exists.
    std::function<void(const TProcessRecord& ARecord)> ShowProcessMonitor;
    // The reputation reports (may be null).
    TvtFileReportCache* Reports = nullptr;
    // The monitors' EDID facts (name, screen size), in the system's monitor order; read on a background
    // task. Unset: the inventory's own reading from the display devices.
    std::function<std::vector<TSIMonitor>()> MonitorEdids;
    // The window-explorer hot key's text for the desktop explorer's caption ("Ctrl+Alt+Shift+F12"); empty
    // while the hot key is not registered.
    std::wstring WinExpHotKeyText;
};
TWindowToolsHooks& WindowToolsHooks();

// The number of a monitor in the system's enumeration order (the numbers the tools show), or -1.
int MonitorNumber(HMONITOR AMonitor);

// "Process no longer exists." when the process has ended, else its process monitor window.
void ShowProcessMonitorFor(std::uint32_t APID);

// The window-explorer hot key on a window: the open window explorer of its process refreshes with that
// window focused and comes to the front; otherwise a new one opens on it.
void WindowExplorerHotKey(TForm* AOwner, std::uint32_t APID, HWND AWindow);

// How the desktop explorer opens at start: minimized with StartMin, and only created, not shown, with
// HideOnMin as well (the program's own minimizing at start ran before it existed). "Restore" from the tray
// shows it like every other window.
struct TDeskExpStart {
    bool Minimized = false;
    bool Hidden = false;
};

class Twnd_kq_DeskExp;
class Twnd_kq_MLV;
// The one desktop explorer (created, owned by AOwner, when there is none) and the one monitor layout view,
// shown. An open desktop explorer that is minimized or hidden comes back in its normal state.
Twnd_kq_DeskExp* ShowDesktopExplorer(TForm* AOwner, TDeskExpStart AStart = {});
Twnd_kq_DeskExp* FindDesktopExplorer();
Twnd_kq_MLV* ShowMonitorLayout(TForm* AOwner);

} // namespace vantora
