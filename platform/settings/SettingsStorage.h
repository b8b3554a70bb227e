#pragma once
// The program's settings storage: the INI storage on Windows file access and the system's ANSI code page.
#include "core/settings/LayoutManagerStorage.h"
#include <memory>

namespace vantora {

std::shared_ptr<TLayoutManagerINIStorage> CreateSettingsStorage(const std::wstring& fileName);

} // namespace vantora
