#pragma once
// What the window explorer's actions do to a window (their tags are TWindowAction).
#include <windows.h>
#include "core/windows/WindowTexts.h"

namespace vantora {

// Applies the action to the window; close only posts WM_CLOSE, so a window that asks its user first is
// not waited for.
void ApplyWindowAction(HWND AWindow, TWindowAction AAction);

} // namespace vantora
