#pragma once
// The native (ntdll) calls the process engine uses, bound once at run time, with our own names for the
// status codes and information classes we pass. The structures these calls fill are read through the
// width-independent readers in core/ (ProcessSnapshotView, ProcessParameters).
#include <windows.h>
#include <cstdint>

namespace vantora {

using TNtStatus = LONG;

inline constexpr TNtStatus kStatusSuccess = 0;
inline constexpr TNtStatus kStatusBufferOverflow = static_cast<TNtStatus>(0x80000005);
inline constexpr TNtStatus kStatusInfoLengthMismatch = static_cast<TNtStatus>(0xC0000004);

// System information classes.
inline constexpr ULONG kSystemBasicInformation = 0;
inline constexpr ULONG kSystemProcessInformation = 5;
inline constexpr ULONG kSystemModuleInformation = 11;
inline constexpr ULONG kSystemHandleInformation = 16;
inline constexpr ULONG kSystemExtendedHandleInformation = 64;
// Process information classes.
inline constexpr ULONG kProcessBasicInformation = 0;
inline constexpr ULONG kProcessImageFileName = 27;
inline constexpr ULONG kProcessHandleInformation = 51;
// Object information classes.
inline constexpr ULONG kObjectNameInformation = 1;
inline constexpr ULONG kObjectTypeInformation = 2;
// File information classes.
inline constexpr ULONG kFileNameInformation = 9;
inline constexpr ULONG kFilePositionInformation = 14;
inline constexpr ULONG kFileFsDeviceInformation = 4;
// Thread information classes.
inline constexpr ULONG kThreadQuerySetWin32StartAddress = 9;

using TNtQuerySystemInformation = TNtStatus(NTAPI*)(ULONG infoClass, PVOID info, ULONG length,
                                                    PULONG returned);
using TNtQueryInformationProcess = TNtStatus(NTAPI*)(HANDLE process, ULONG infoClass, PVOID info,
                                                     ULONG length, PULONG returned);
using TNtDuplicateObject = TNtStatus(NTAPI*)(HANDLE sourceProcess, HANDLE source, HANDLE targetProcess,
                                             PHANDLE target, ACCESS_MASK access, ULONG attributes,
                                             ULONG options);
using TNtQueryObject = TNtStatus(NTAPI*)(HANDLE object, ULONG infoClass, PVOID info, ULONG length,
                                         PULONG returned);
// The I/O status block is two pointer-sized fields; the calls below only need room for it.
struct TIoStatusBlock {
    ULONG_PTR Status, Information;
};
using TNtQueryInformationFile = TNtStatus(NTAPI*)(HANDLE file, TIoStatusBlock* io, PVOID info, ULONG length,
                                                  ULONG infoClass);
using TNtQueryVolumeInformationFile = TNtStatus(NTAPI*)(HANDLE file, TIoStatusBlock* io, PVOID info,
                                                        ULONG length, ULONG infoClass);
using TNtQueryInformationThread = TNtStatus(NTAPI*)(HANDLE thread, ULONG infoClass, PVOID info, ULONG length,
                                                    PULONG returned);

// The bound entry points; a member is nullptr when this system lacks it.
struct TNativeApi {
    TNtQuerySystemInformation NtQuerySystemInformation = nullptr;
    TNtQueryInformationProcess NtQueryInformationProcess = nullptr;
    TNtQueryInformationThread NtQueryInformationThread = nullptr;
    TNtDuplicateObject NtDuplicateObject = nullptr;
    TNtQueryObject NtQueryObject = nullptr;
    TNtQueryInformationFile NtQueryInformationFile = nullptr;
    TNtQueryVolumeInformationFile NtQueryVolumeInformationFile = nullptr;
};
const TNativeApi& NativeApi() noexcept;

inline bool NtSuccess(TNtStatus status) noexcept {
    return status >= 0;
}

} // namespace vantora
