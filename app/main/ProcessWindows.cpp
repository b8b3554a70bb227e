#include "app/main/ProcessWindows.h"

namespace vantora {

void ShowProcessMonitor(TForm*, const TProcessRecord&, TSvcListMonThread*, TNetConMonThread*) {}

} // namespace vantora
