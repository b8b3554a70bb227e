#pragma once
// The pointer-sized unsigned integer of the build: 64-bit in QRN64, 32-bit in QRN. Handles, addresses,
// affinity masks and memory sizes of the records use it, as the system's own structures do.
#include <cstdint>

namespace vantora {

using NativeUInt = std::uintptr_t;
// A pointer-sized value the system hands out as signed (window and class long values).
using NativeInt = std::intptr_t;

static_assert(sizeof(NativeUInt) == sizeof(void*));

} // namespace vantora
