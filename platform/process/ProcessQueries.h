#pragma once
// Single facts about an opened process, each one call (or a short chain) to the system. Every routine
// returns nothing when the call is missing on this system or fails, and leaves the caller's default.
#include "core/process/DpiAwareness.h"
#include <windows.h>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

namespace vantora {

// 32 for a process under WOW64, else 64 (asked on 64-bit Windows only; 32 on 32-bit Windows).
std::optional<std::uint32_t> ProcessBitness(HANDLE process);
// When the process was created: a file time (UTC, 100-ns units since 1601).
std::optional<std::uint64_t> ProcessCreationTime(HANDLE process);
// The Win32 path of the image (QueryFullProcessImageNameW).
std::optional<std::wstring> ProcessImagePath(HANDLE process);
// The image path as the kernel names it ("\Device\HarddiskVolume3\..." or "\??\C:\..."), trimmed.
std::optional<std::wstring> ProcessImageDevicePath(HANDLE process);
// GDI (0) and USER (1) object counts; 0 when the handle is null or the call fails.
std::uint32_t GuiResourceCount(HANDLE process, DWORD which);
// The first top-level window (any visibility) of every process that has one, in one walk of the windows.
std::unordered_map<DWORD, HWND> FirstTopLevelWindows();
// The DPI awareness of a process's first top-level window when it has one (and the system can tell), else
// the one the process handle reports; dpiUnavailable when neither answers.
TDpiAwareness ProcessDpiAwareness(HWND firstWindow, HANDLE process);
// The Win32 start address of a thread (native thread class 9).
std::optional<std::uint64_t> ThreadStartAddress(HANDLE thread);
// The index of a file's icon in the shell's system image list.
std::optional<int> SystemIconIndex(const std::wstring& path);

} // namespace vantora
