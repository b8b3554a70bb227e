#pragma once
// Openers of the windows the process commands lead to. Each is defined with its window (the window
// explorer's in app/windowtools); an opener whose window is not built yet shows nothing.
#include <windows.h>
#include "core/process/ProcessRecord.h"

namespace vantora {

class TForm;
class Twnd_kq_Main;
class TSvcListMonThread;
class TNetConMonThread;

// The process monitor window of ARecord's process (the open one when there is one).
void ShowProcessMonitor(TForm* AOwner, const TProcessRecord& ARecord, TSvcListMonThread* ASvcListMon,
                        TNetConMonThread* ANetConMon);
// The process monitor window of the process with id APid as the main window's process monitor knows it
// (the process hot key); nothing for an id it does not know.
void ShowProcessMonitorOf(Twnd_kq_Main& AMain, std::uint32_t APid);
// The window explorer of ARecord's process (the open one when there is one), with AHandle focused in a new
// one (app/windowtools).
void ShowWindowExplorer(TForm* AOwner, const TProcessRecord& ARecord, HWND AHandle = nullptr);
// The Preferences dialog over the main window AOwner, its values applied once confirmed.
void ShowPreferences(TForm* AOwner);

} // namespace vantora
