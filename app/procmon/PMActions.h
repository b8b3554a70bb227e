#pragma once
// What the process monitor window's actions need of the system: a process or thread opened afresh for the
// one action, never a handle from a record copy (the engine closes those once the process leaves its list).
#include <windows.h>
#include "core/process/ProcessRecord.h"
#include "engine/ProcessActions.h"
#include "platform/base/UniqueHandle.h"

namespace vantora {

// Thread ATID opened with AAccess, only while it still belongs to process APid (an id may pass to a thread
// of another process once its thread has ended); empty otherwise.
TKernelHandle OpenProcessThread(DWORD APid, DWORD ATID, DWORD AAccess);

// Runs AAction(handle) only while the record's process is still the one running under its id: the handle,
// opened for the call with the creation time checked, holds the id for the action's duration, so the
// actions that go by id reach this process and no other. False when the process is gone (nothing ran).
template <typename Action> bool WithRecordedProcess(const TProcessRecord& ARecord, Action AAction) {
    const TKernelHandle held = OpenRecordedProcess(ARecord);
    if (!held) return false;
    AAction(held.Get());
    return true;
}

} // namespace vantora
