#pragma once
// The user's locale as the program formats and parses with it: read once, on first use, and kept for the
// whole run (later changes in the control panel do not reach a running instance).
#include "core/text/LocaleFormat.h"

namespace vantora {

// Read from the user's default locale now.
TLocaleFormat ReadUserLocaleFormat();
// The copy read on first use; safe from any thread.
const TLocaleFormat& UserLocale();

} // namespace vantora
