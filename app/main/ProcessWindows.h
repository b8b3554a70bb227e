#pragma once
// Openers of the windows the process commands lead to. The windows themselves are built with their own
// work; until then the openers show nothing.
#include "core/process/ProcessRecord.h"

namespace vantora {

class TForm;
class TSvcListMonThread;
class TNetConMonThread;

// The process monitor window of ARecord's process (the open one when there is one).
void ShowProcessMonitor(TForm* AOwner, const TProcessRecord& ARecord, TSvcListMonThread* ASvcListMon,
                        TNetConMonThread* ANetConMon);
// The window list of ARecord's process (the open one when there is one), with no window selected.
void ShowWindowExplorer(TForm* AOwner, const TProcessRecord& ARecord);
// The Preferences dialog over the main window AOwner, its values applied once confirmed.
void ShowPreferences(TForm* AOwner);

} // namespace vantora
