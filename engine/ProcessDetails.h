#pragma once
// The detail lists of one process: environment, modules, threads and windows. Environment, modules and
// windows may be asked for from any thread (they touch only the list and handle passed in); the thread list
// is the monitor's step for a watched process.
#include "core/process/ProcessRecord.h"
#include "core/process/ProcessSnapshotView.h"
#include "core/windows/WindowRecord.h"
#include "platform/process/ProcessAccess.h"
#include <cstdint>
#include <functional>
#include <string>
#include <vector>
#include <windows.h>

namespace vantora {

// The environment of a process as its "name=value" lines (per-drive "=" entries left out). With a null
// handle the process is opened for the read and closed afterwards. The list is emptied first.
void GetProcessEnvironment(DWORD pid, HANDLE process, std::vector<std::wstring>& list,
                           IProcessOpener& opener = SystemProcessOpener());

// Refreshes a module list in place: entries of modules still loaded are kept (their version resource is
// not read again), new ones appended, gone ones removed. The kernel process (4) gets the kernel's driver
// list. False, with the list untouched, when the process's modules cannot be listed.
bool GetProcessModules(DWORD pid, TModuleList& list);

struct TThreadListOptions {
    bool EvaluateSymbols = false;
    // The thread text stored for a thread id (the monitor's store); empty when there is none.
    std::function<std::wstring(std::uint32_t tid)> ThreadText;
};

// Refreshes the thread list of a watched process from its snapshot entry: new threads are opened (best
// access) and get their start address, its text (module+offset or symbol) and their description; every
// thread gets the snapshot's figures and its CPU time fed; threads gone are closed and removed. The CPU
// percentages are the monitor's to compute afterwards.
void UpdateThreadList(const TSnapshotEntry& entry, TProcessRecord& record, const TThreadListOptions& options,
                      IProcessOpener& opener = SystemProcessOpener());
// Closes the handles of a thread list and empties it.
void ReleaseThreadList(TThreadList& list);

// The windows of a process: its top-level windows in the system's order, each followed by the descendant
// windows of every top-level window that belong to it (with onlyVisible, visible ones only).
void GetProcessWindows(DWORD pid, bool onlyVisible, std::vector<TWindowRecord>& list);
// Reads one window's facts into w, as the listing above fills its entries.
void FillWindowRecord(HWND wnd, TWindowRecord& w);
// The number of visible top-level windows of a process.
int CountVisibleWindows(DWORD pid);

} // namespace vantora
