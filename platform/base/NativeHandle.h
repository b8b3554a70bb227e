#pragma once
// The portable records keep handles as pointer-sized integers (NativeUInt); the system takes them back as
// HANDLE.
#include <windows.h>
#include "core/base/NativeUInt.h"

namespace vantora {

inline HANDLE AsHandle(NativeUInt AValue) {
    return reinterpret_cast<HANDLE>(AValue);
}

} // namespace vantora
