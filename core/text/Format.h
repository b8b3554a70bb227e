#pragma once
#include "core/text/LocaleFormat.h"
#include <string>

namespace vantora {

// "%1.2f" with the locale's decimal separator; the digits never depend on the C locale.
std::wstring FormatFixed2(double AValue, const TLocaleFormat& ALocale = InvariantLocale());

// A byte count as "%1.2f GB" / "MB" / "KB" / "B" (powers of 1024; the unit is chosen on the rounded value),
// with the locale's decimal separator. The digits never depend on the C locale.
std::wstring FormatSize(double bytes, const TLocaleFormat& locale = InvariantLocale());

} // namespace vantora
