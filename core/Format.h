#pragma once
#include <string>

namespace vantora {

// A byte count as "%1.2f GB" / "MB" / "KB" / "B" (powers of 1024; the unit is chosen on the rounded value).
std::wstring FormatSize(double bytes);

} // namespace vantora
