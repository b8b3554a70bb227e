#pragma once
// Which commands of the Services page apply to a service, with the captions they take, and the start types
// the "Startup" menu offers.
#include "core/services/ServiceRecord.h"
#include <string_view>

namespace vantora {

struct TServiceCommandState {
    bool Control = false;     // "Start" / "Stop"
    bool PauseResume = false; // "Pause" / "Resume"
    bool Restart = false;
    bool Uninstall = false;
    bool Monitor = false;
    std::wstring_view ControlCaption = L"Start";
    std::wstring_view PauseCaption = L"Pause";
    // The checked item of the start-type menu (an index into kServiceStartupItems), -1 for none.
    int StartupItem = -1;
};

// The commands for a service. A service that does not accept stop can be neither stopped, paused nor
// restarted while it runs or is paused; a disabled one can be neither started nor paused.
TServiceCommandState ServiceCommandState(const TServiceRecord& ARecord);

struct TServiceStartupItem {
    const wchar_t* Caption;
    int Tag; // the start type; -2 is automatic with a delayed start
};
inline constexpr TServiceStartupItem kServiceStartupItems[] = {
    {L"Boot", 0},      {L"System", 1}, {L"Automatic (Delayed)", -2},
    {L"Automatic", 2}, {L"Manual", 3}, {L"Disabled", 4}};

// The start type an item sets, and whether it sets the delayed start (every other item clears it).
inline constexpr std::int32_t StartupItemType(int ATag) {
    return ATag < 0 ? -ATag : ATag;
}
inline constexpr bool StartupItemDelayed(int ATag) {
    return ATag == -2;
}

} // namespace vantora
