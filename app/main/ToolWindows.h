#pragma once
// Openers of the program's tool windows that the main and tray menus offer. Each window's own work sets its
// opener; a menu item whose opener is not set stays hidden rather than showing a command that does nothing.
#include <functional>

namespace vantora {

struct TToolWindows {
    std::function<void()> DesktopExplorer;
    std::function<void()> MonitorLayout;
    std::function<void()> OpenedFiles;
    std::function<void()> MachineJournal;
    std::function<void()> UserAccounts;
    std::function<void()> WindowsUpdates;
};

} // namespace vantora
