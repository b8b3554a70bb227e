#include "app/main/ProcessWindows.h"

namespace vantora {

void ShowProcessMonitor(TForm*, const TProcessRecord&, TSvcListMonThread*, TNetConMonThread*) {}
void ShowWindowExplorer(TForm*, const TProcessRecord&) {}

} // namespace vantora
