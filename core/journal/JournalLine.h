#pragma once
// A line of the debug journal: "%26.26s: %s", where the first part is the local date in the locale's short
// form, a blank and the time as "hh:nn:ss.zzz" (":" being the locale's time separator), right-aligned in 26
// characters and cut to 26 when longer.
#include "core/text/DateTime.h"
#include "core/text/LocaleFormat.h"
#include <string>
#include <string_view>

namespace vantora {

std::wstring FormatJournalLine(TDateTime ALocalTime, std::wstring_view AText,
                               const TLocaleFormat& ALocale = InvariantLocale());

} // namespace vantora
