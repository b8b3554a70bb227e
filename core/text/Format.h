#pragma once
#include "core/text/LocaleFormat.h"
#include <cstddef>
#include <string>

namespace vantora {

// "%1.2f" with the locale's decimal separator; the digits never depend on the C locale.
std::wstring FormatFixed2(double AValue, const TLocaleFormat& ALocale = InvariantLocale());
// The same written into ABuffer (cut to ASize characters with its terminator); the length written.
std::size_t FormatFixed2To(wchar_t* ABuffer, std::size_t ASize, double AValue,
                           const TLocaleFormat& ALocale = InvariantLocale());

// A byte count as "%1.2f GB" / "MB" / "KB" / "B" (powers of 1024; the unit is chosen on the rounded value),
// with the locale's decimal separator. The digits never depend on the C locale.
std::wstring FormatSize(double bytes, const TLocaleFormat& locale = InvariantLocale());
// The same text written into ABuffer (cut to ASize characters with its terminator), for figures shown on
// every tick; the length written.
// The length of what swprintf wrote into ABuffer of ASize characters given its result APrinted: a text cut
// to the buffer (a negative result) is terminated at the buffer's end, whatever the C library left there.
std::size_t PrintedLength(wchar_t* ABuffer, std::size_t ASize, int APrinted);
std::size_t FormatSizeTo(wchar_t* ABuffer, std::size_t ASize, double bytes,
                         const TLocaleFormat& locale = InvariantLocale());

} // namespace vantora
