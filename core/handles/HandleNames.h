#pragma once
// The readable names of handles: what a process or thread handle shows, how registry paths read, and the
// names the system-wide scans give to the owners without an image.
#include <cstdint>
#include <string>
#include <string_view>

namespace vantora {

std::wstring ProcessHandleName(std::uint64_t APid);                    // "PID: %d"
std::wstring ThreadHandleName(std::uint64_t ATid, std::uint64_t APid); // "TID: %d (PID: %d)"

// A kernel registry path in the hive names people know: "\REGISTRY\MACHINE" becomes "HKLM" and then
// "\REGISTRY\USER" "HKU", each once and without regard to case.
std::wstring RegistryDisplayName(std::wstring_view AKernelPath);
// True for a name inside the registry's namespace (an object of another type that names a key).
bool IsRegistryPath(std::wstring_view AName);

// The owner's name in the scans: "System Idle Process" for 0, "System" for 4, otherwise the image name
// given (empty when the process is unknown).
std::wstring OwnerProcessName(std::uint32_t APid, std::wstring_view AImageName);

// A name as it may be shown: embedded NULs and other control characters become blanks, and the invisible
// direction overrides and isolates are dropped, so that a name from another process cannot disguise itself.
std::wstring SanitizeObjectName(std::wstring_view AName);

} // namespace vantora
