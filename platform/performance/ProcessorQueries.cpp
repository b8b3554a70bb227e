#include "platform/performance/ProcessorQueries.h"
#include "platform/base/NativeApi.h"
#include "platform/base/SystemLibrary.h"
#include <winternl.h>
#include <cstring>

namespace vantora {

namespace {

constexpr ULONG kSystemProcessorPerformanceInformation = 8;
constexpr ULONG kSystemProcessorIdleCycleTimeInformation = 83;
constexpr ULONG kSystemProcessorPerformanceDistribution = 100;
constexpr ULONG kSystemProcessorCycleTimeInformation = 108;
constexpr POWER_INFORMATION_LEVEL kProcessorInformation = static_cast<POWER_INFORMATION_LEVEL>(11);

// One 64-bit counter per processor, as the cycle classes return them.
bool QueryCounters(ULONG AClass, std::span<std::uint64_t> AOut) {
    const auto query = NativeApi().NtQuerySystemInformation;
    if (!query || AOut.empty()) return false;
    ULONG returned = 0;
    const auto size = static_cast<ULONG>(AOut.size_bytes());
    return NtSuccess(query(AClass, AOut.data(), size, &returned)) && returned >= size;
}

} // namespace

std::uint32_t LogicalProcessorCount() {
    const auto query = NativeApi().NtQuerySystemInformation;
    SYSTEM_BASIC_INFORMATION info{};
    if (!query || !NtSuccess(query(kSystemBasicInformation, &info, sizeof info, nullptr)) ||
        info.NumberOfProcessors < 1)
        return 1;
    return static_cast<std::uint32_t>(static_cast<unsigned char>(info.NumberOfProcessors));
}

namespace {
std::uint32_t CountRelations(LOGICAL_PROCESSOR_RELATIONSHIP AKind) {
    DWORD size = 0;
    ::GetLogicalProcessorInformation(nullptr, &size);
    if (size == 0) return 0;
    std::vector<SYSTEM_LOGICAL_PROCESSOR_INFORMATION> items(
        size / sizeof(SYSTEM_LOGICAL_PROCESSOR_INFORMATION) + 1);
    size = static_cast<DWORD>(items.size() * sizeof(SYSTEM_LOGICAL_PROCESSOR_INFORMATION));
    if (!::GetLogicalProcessorInformation(items.data(), &size)) return 0;
    std::uint32_t count = 0;
    for (std::size_t i = 0; i < size / sizeof(SYSTEM_LOGICAL_PROCESSOR_INFORMATION); ++i)
        if (items[i].Relationship == AKind) ++count;
    return count;
}
} // namespace

std::uint32_t ProcessorCoreCount() {
    return CountRelations(RelationProcessorCore);
}

std::uint32_t ProcessorPackageCount() {
    return CountRelations(RelationProcessorPackage);
}

bool QueryProcessorTimes(std::span<TProcessorTimes> AOut, std::vector<std::uint8_t>& AScratch) {
    const auto query = NativeApi().NtQuerySystemInformation;
    if (!query || AOut.empty()) return false;
    using TEntry = SYSTEM_PROCESSOR_PERFORMANCE_INFORMATION;
    const std::size_t size = AOut.size() * sizeof(TEntry);
    if (AScratch.size() < size) AScratch.resize(size);
    ULONG returned = 0;
    if (!NtSuccess(query(kSystemProcessorPerformanceInformation, AScratch.data(), static_cast<ULONG>(size),
                         &returned)) ||
        returned < size)
        return false;
    for (std::size_t i = 0; i < AOut.size(); ++i) {
        TEntry e;
        std::memcpy(&e, AScratch.data() + i * sizeof(TEntry), sizeof e);
        AOut[i] = {static_cast<std::uint64_t>(e.IdleTime.QuadPart),
                   static_cast<std::uint64_t>(e.KernelTime.QuadPart),
                   static_cast<std::uint64_t>(e.UserTime.QuadPart)};
    }
    return true;
}

bool QueryProcessorCycles(std::span<std::uint64_t> AOut) {
    return QueryCounters(kSystemProcessorCycleTimeInformation, AOut);
}

bool QueryProcessorIdleCycles(std::span<std::uint64_t> AOut) {
    return QueryCounters(kSystemProcessorIdleCycleTimeInformation, AOut);
}

bool QueryFrequencyDistribution(std::vector<std::uint8_t>& ABuffer) {
    const auto query = NativeApi().NtQuerySystemInformation;
    if (!query) return false;
    if (ABuffer.size() < 256) ABuffer.resize(256);
    for (int attempt = 0; attempt <= 8; ++attempt) {
        ULONG returned = 0;
        const TNtStatus status = query(kSystemProcessorPerformanceDistribution, ABuffer.data(),
                                       static_cast<ULONG>(ABuffer.size()), &returned);
        if (NtSuccess(status)) return true;
        if (status != kStatusInfoLengthMismatch || returned <= ABuffer.size()) return false;
        ABuffer.resize(returned);
    }
    return false;
}

bool QueryProcessorPower(std::span<TProcessorPower> AOut, std::vector<std::uint8_t>& AScratch) {
    // One entry per processor in the power API's documented layout.
    struct TEntry {
        ULONG Number, MaxMhz, CurrentMhz, MhzLimit, MaxIdleState, CurrentIdleState;
    };
    using TCallNtPowerInformation = LONG(WINAPI*)(POWER_INFORMATION_LEVEL, PVOID, ULONG, PVOID, ULONG);
    static const auto call =
        BindSystemFunction<TCallNtPowerInformation>(L"powrprof.dll", "CallNtPowerInformation");
    if (!call || AOut.empty()) return false;
    const std::size_t size = AOut.size() * sizeof(TEntry);
    if (AScratch.size() < size) AScratch.resize(size);
    if (call(kProcessorInformation, nullptr, 0, AScratch.data(), static_cast<ULONG>(size)) != 0) return false;
    for (std::size_t i = 0; i < AOut.size(); ++i) {
        TEntry e;
        std::memcpy(&e, AScratch.data() + i * sizeof(TEntry), sizeof e);
        AOut[i] = {e.Number, e.MaxMhz, e.CurrentMhz, e.MhzLimit};
    }
    return true;
}

} // namespace vantora
