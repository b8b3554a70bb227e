#pragma once
// One running instance per logon session: a named mutex in the session's namespace, and the hand-over to
// the running instance's main window.
#include <string>
#include "platform/base/UniqueHandle.h"

namespace vantora {

inline constexpr wchar_t kInstanceMutexName[] = L"Local\\{8FFDF1AF-B111-4E9A-8CE6-23EB28955BAD}";

struct TInstanceCheck {
    TKernelHandle Mutex;       // kept open as long as this instance runs
    bool OtherRunning = false; // the mutex existed, or another user's instance denied access to it
};

// Creates (or opens) the mutex. When another instance holds it and AWaitMs is non-zero, waits up to that long
// for it to go away first: an instance that replaces itself (elevation) may still be closing.
TInstanceCheck CheckSingleInstance(const wchar_t* AName = kInstanceMutexName, unsigned AWaitMs = 0);

// Brings the main window of the running instance to the front: restored when minimised, its owner restored
// when it is hidden. False when no such window exists.
bool ActivateRunningInstance(const wchar_t* AClassName);

} // namespace vantora
