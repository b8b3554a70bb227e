#pragma once
// The priority classes of processes, and the class a process's base priority stands for.
#include <cstdint>
#include <optional>

namespace vantora {

inline constexpr std::uint32_t kPriorityIdle = 0x40;
inline constexpr std::uint32_t kPriorityBelowNormal = 0x4000;
inline constexpr std::uint32_t kPriorityNormal = 0x20;
inline constexpr std::uint32_t kPriorityAboveNormal = 0x8000;
inline constexpr std::uint32_t kPriorityHigh = 0x80;
inline constexpr std::uint32_t kPriorityRealtime = 0x100;

// The priority menus' entries, highest class first.
struct TPriorityClassItem {
    const wchar_t* Caption;
    std::uint32_t Class;
};
inline constexpr TPriorityClassItem kPriorityClassItems[] = {
    {L"Realtime", kPriorityRealtime},        {L"High", kPriorityHigh},
    {L"Above Normal", kPriorityAboveNormal}, {L"Normal", kPriorityNormal},
    {L"Below Normal", kPriorityBelowNormal}, {L"Idle", kPriorityIdle}};

// A process's base priority is the base of its class (4, 6, 8, 10, 13, 24), so the snapshot tells the class
// without a call through the process handle. Nothing for any other value.
constexpr std::optional<std::uint32_t> PriorityClassFromBasePriority(std::int32_t ABase) {
    switch (ABase) {
    case 4:
        return kPriorityIdle;
    case 6:
        return kPriorityBelowNormal;
    case 8:
        return kPriorityNormal;
    case 10:
        return kPriorityAboveNormal;
    case 13:
        return kPriorityHigh;
    case 24:
        return kPriorityRealtime;
    default:
        return std::nullopt;
    }
}

// The native priority-class codes (1 idle, 2 normal, 3 high, 4 realtime, 5 below normal, 6 above normal) as
// class values. Nothing for any other value.
constexpr std::optional<std::uint32_t> PriorityClassFromCode(std::int32_t ACode) {
    constexpr std::uint32_t classes[] = {kPriorityIdle,     kPriorityNormal,      kPriorityHigh,
                                         kPriorityRealtime, kPriorityBelowNormal, kPriorityAboveNormal};
    if (ACode < 1 || ACode > 6) return std::nullopt;
    return classes[ACode - 1];
}

} // namespace vantora
