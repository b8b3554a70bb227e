/*
 * Thin wrappers over the native query calls, each resolved through NativeApi and treated as
 * unavailable when absent. Table reads go through one query object whose buffer, sized in 8-byte
 * units for alignment, grows until the system's answer fits. Its last good size is the first size
 * tried by the next read. Object type and name queries share a per-thread buffer with a small
 * retry budget. File, position and device queries use fixed-size structures.
 */
#include "platform/handles/HandleQueries.h"
#include <new>
#include <winternl.h>

namespace vantora {

namespace {
constexpr std::size_t kMaxTableSize = 256u << 20; // a table beyond this is a broken answer, not a machine
constexpr ULONG kMaxNameBytes = 64 * 1024;        // a counted string cannot be longer

// These three statuses all mean "grow the buffer and ask again". Every other failure ends the
// query.
bool TooSmall(TNtStatus AStatus) {
    return AStatus == kStatusInfoLengthMismatch || AStatus == kStatusBufferOverflow ||
           AStatus == static_cast<TNtStatus>(0xC0000023); // buffer too small
}

// A counted UTF-16 string (length and maximum length in bytes, then a pointer) at the start of ABuffer.
std::wstring CountedText(const std::vector<std::uint64_t>& ABuffer, ULONG AValid) {
    const auto* us = reinterpret_cast<const UNICODE_STRING*>(ABuffer.data());
    // Less than a whole header filled, a null pointer or zero length gives an empty text.
    if (AValid < sizeof(UNICODE_STRING) || !us->Buffer || us->Length == 0) return {};
    const auto* begin = reinterpret_cast<const std::uint8_t*>(ABuffer.data());
    const auto* text = reinterpret_cast<const std::uint8_t*>(us->Buffer);
    // The text must lie inside the buffer the call filled.
    if (text < begin || text + us->Length > begin + ABuffer.size() * 8) return {};
    // Length counts bytes, so 10 bytes give 5 characters.
    return std::wstring(us->Buffer, us->Length / sizeof(wchar_t));
}

// Object information (type or name) into a buffer grown to the size the system asks for.
std::optional<std::wstring> QueryObjectText(HANDLE AObject, ULONG AClass, ULONG AFirst) {
    const auto query = NativeApi().NtQueryObject;
    if (!query) return std::nullopt;
    // Shared by every call on the same thread. The result is copied into its own string before the
    // next call can reuse the buffer.
    thread_local std::vector<std::uint64_t> buffer;
    ULONG size = AFirst;
    for (int attempt = 0; attempt < 3; ++attempt) {
        // Rounds up to whole 8-byte units: 513 bytes become 65 units, or 520 bytes.
        if (buffer.size() * 8 < size) buffer.resize((size + 7) / 8);
        ULONG needed = 0;
        const TNtStatus status =
            query(AObject, AClass, buffer.data(), static_cast<ULONG>(buffer.size() * 8), &needed);
        if (NtSuccess(status)) return CountedText(buffer, static_cast<ULONG>(buffer.size() * 8));
        // Gives up when the needed size does not grow beyond the last request, which is no
        // progress. It also gives up when more than 64 KiB plus 1024 bytes of header room is asked
        // for.
        if (!TooSmall(status) || needed <= size || needed > kMaxNameBytes + 1024) return std::nullopt;
        size = needed;
    }
    return std::nullopt;
}
} // namespace

bool THandleTableQuery::Query(ULONG AClass, HANDLE AProcess, std::size_t AFirstSize) {
    const auto& api = NativeApi();
    if (AProcess ? !api.NtQueryInformationProcess : !api.NtQuerySystemInformation) {
        FStatus = static_cast<TNtStatus>(0xC0000002); // not implemented
        return false;
    }
    // A size that fitted before is tried first, so repeated scans usually succeed on the first
    // call.
    std::size_t size = FSize ? FSize : AFirstSize;
    for (int attempt = 0; attempt < 16; ++attempt) {
        if (FBuffer.size() * 8 < size) {
            try {
                FBuffer.resize((size + 7) / 8);
            } catch (const std::bad_alloc&) {
                // On allocation failure FStatus keeps the previous call's status.
                return false;
            }
        }
        ULONG needed = 0;
        const auto length = static_cast<ULONG>(FBuffer.size() * 8);
        FStatus = AProcess ? api.NtQueryInformationProcess(AProcess, AClass, FBuffer.data(), length, &needed)
                           : api.NtQuerySystemInformation(AClass, FBuffer.data(), length, &needed);
        if (TooSmall(FStatus)) {
            // Handles opened meanwhile make the table larger than reported: some room on top.
            std::size_t next = needed > length ? needed + needed / 8 : std::size_t(length) * 2;
            if (next > kMaxTableSize) return false;
            size = next;
            continue;
        }
        // Records the whole buffer's byte size, which the table reader is given as the extent to
        // parse.
        FSize = FBuffer.size() * 8;
        return NtSuccess(FStatus);
    }
    // Sixteen too-small answers in a row count as failure.
    return false;
}

bool THandleTableQuery::ReadSystem(std::vector<THandleTableEntry>& AOut) {
    AOut.clear();
    if (!Query(kSystemExtendedHandleInformation, nullptr, 65536)) return false;
    return ReadHandleTable({reinterpret_cast<const std::uint8_t*>(FBuffer.data()), FSize}, htkSystemEx,
                           kOwnTableWidth, AOut);
}

bool THandleTableQuery::ReadLegacy(std::vector<THandleTableEntry>& AOut) {
    AOut.clear();
    if (!Query(kSystemHandleInformation, nullptr, 256)) return false;
    return ReadHandleTable({reinterpret_cast<const std::uint8_t*>(FBuffer.data()), FSize}, htkSystem,
                           kOwnTableWidth, AOut);
}

bool THandleTableQuery::ReadProcess(HANDLE AProcess, std::uint32_t APid,
                                    std::vector<THandleTableEntry>& AOut) {
    AOut.clear();
    // A null process handle fails before any query is made.
    if (!AProcess || !Query(kProcessHandleInformation, AProcess, 32768)) return false;
    return ReadHandleTable({reinterpret_cast<const std::uint8_t*>(FBuffer.data()), FSize}, htkProcess,
                           kOwnTableWidth, AOut, APid);
}

TKernelHandle DuplicateForeignHandle(HANDLE AProcess, std::uint64_t AHandle) {
    const auto dup = NativeApi().NtDuplicateObject;
    if (!dup || !AProcess) return {};
    const auto source = reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(AHandle));
    HANDLE target = nullptr;
    // The first try keeps the owner's access rights.
    if (NtSuccess(dup(AProcess, source, ::GetCurrentProcess(), &target, 0, 0, DUPLICATE_SAME_ACCESS)))
        return TKernelHandle(target);
    target = nullptr;
    // The second try asks for no access, so a handle whose rights cannot be copied still yields an
    // object to query.
    if (NtSuccess(dup(AProcess, source, ::GetCurrentProcess(), &target, 0, 0, 0)))
        return TKernelHandle(target);
    return {};
}

std::optional<std::wstring> QueryObjectTypeName(HANDLE AObject) {
    return QueryObjectText(AObject, kObjectTypeInformation, 512);
}

std::optional<std::wstring> QueryObjectName(HANDLE AObject) {
    return QueryObjectText(AObject, kObjectNameInformation, 1024);
}

std::optional<std::wstring> QueryFileName(HANDLE AFile) {
    const auto query = NativeApi().NtQueryInformationFile;
    if (!query) return std::nullopt;
    thread_local std::vector<std::uint32_t> buffer;
    // Room for the longest name plus the leading length field, resized on each call.
    buffer.resize((kMaxNameBytes + 8) / 4);
    TIoStatusBlock io{};
    if (!NtSuccess(
            query(AFile, &io, buffer.data(), static_cast<ULONG>(buffer.size() * 4), kFileNameInformation)))
        return std::nullopt;
    // A byte length, then the text.
    const std::uint32_t bytes = buffer[0];
    // The first 32-bit word is the name's byte length, and the text starts right after it.
    if (bytes > kMaxNameBytes) return std::nullopt;
    return std::wstring(reinterpret_cast<const wchar_t*>(buffer.data() + 1), bytes / sizeof(wchar_t));
}

std::optional<std::int64_t> QueryFilePosition(HANDLE AFile) {
    const auto query = NativeApi().NtQueryInformationFile;
    LARGE_INTEGER position{};
    TIoStatusBlock io{};
    if (!query || !NtSuccess(query(AFile, &io, &position, sizeof position, kFilePositionInformation)))
        return std::nullopt;
    return position.QuadPart;
}

std::optional<std::uint32_t> QueryFileDeviceType(HANDLE AFile) {
    const auto query = NativeApi().NtQueryVolumeInformationFile;
    // Matches the two-field device information record. Only the device type is returned.
    struct {
        ULONG DeviceType, Characteristics;
    } info{};
    TIoStatusBlock io{};
    if (!query || !NtSuccess(query(AFile, &io, &info, sizeof info, kFileFsDeviceInformation)))
        return std::nullopt;
    return info.DeviceType;
}

std::optional<std::uint32_t> ProcessIdOfHandle(HANDLE AProcess) {
    // GetProcessId returns 0 on failure, which becomes nothing.
    const DWORD pid = ::GetProcessId(AProcess);
    return pid ? std::optional<std::uint32_t>(pid) : std::nullopt;
}

std::optional<std::pair<std::uint32_t, std::uint32_t>> ThreadIdsOfHandle(HANDLE AThread) {
    const DWORD tid = ::GetThreadId(AThread);
    if (!tid) return std::nullopt;
    // Only a zero thread id is treated as failure. The process id is passed on as returned.
    return std::pair<std::uint32_t, std::uint32_t>(tid, ::GetProcessIdOfThread(AThread));
}

} // namespace vantora
