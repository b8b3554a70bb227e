// The main window's tray icon: its menu, the double-click that brings the windows back, and the CPU usage
// drawn as its picture when CPUTray is on.
#include <cmath>
#include "Version.h"
#include "app/handles/OpenedFilesWindow.h"
#include "app/main/MainWindow.h"
#include "ui/commands/TrayIconImage.h"

namespace vantora {

void Twnd_kq_Main::CreateTray() {
    FTrayIcon.SetIcon(LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1)));
    FTrayIcon.SetTrayHint(TEXT(VANTORA_TITLE));
    CreateMenus();
    FTrayIcon.TrayMenu = &pmTray;
    FTrayIcon.OnDblClick = [this] { RestoreAll(); };
}

void Twnd_kq_Main::UpdateTrayIcon(double ACPU) {
    TIcon icon = DrawTextIcon(std::to_wstring(std::lround(ACPU)), 16, 16);
    if (!icon) return;
    FTrayIcon.SetIcon(icon.Get());
    FTrayImage = std::move(icon); // the icon drawn before goes once the new one shows
}

void Twnd_kq_Main::ResetTrayIcon() {
    FTrayIcon.SetIcon(LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1)));
    FTrayImage.Reset();
}

} // namespace vantora
