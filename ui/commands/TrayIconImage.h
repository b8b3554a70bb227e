#pragma once
// The tray icon's picture of a short text (the CPU usage): a rounded amber plate with the text in black, the
// area outside the plate transparent.
#include <string>
#include "platform/base/UniqueHandle.h"

namespace vantora {

// ASizeX by ASizeY pixels (0: the system's icon size) on a square bitmap ASizeX wide. White is the colour
// that turns transparent, so the plate and the text never use it. An empty icon when it could not be made.
TIcon DrawTextIcon(const std::wstring& AText, int ASizeX, int ASizeY);

} // namespace vantora
