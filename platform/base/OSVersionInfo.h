#pragma once
// The running system's generation and width, determined once.
#include "core/base/OSVersion.h"

namespace vantora {

// From RtlGetVersion (which, unlike GetVersionEx, is not capped by the manifest) and the product type.
TOSVersion GetOSVersion() noexcept;
// True on 64-bit Windows, whichever build of the program asks.
bool Is64BitWindows() noexcept;

} // namespace vantora
