/*
 * Works out, from a service's start type, status and accepted controls, which commands of the
 * Services page apply. It also picks which item of the start-type menu is checked. StartupItemOf
 * maps start types onto the positions of kServiceStartupItems, where "Automatic (Delayed)" comes
 * before "Automatic".
 */
#include "core/services/ServiceCommands.h"

namespace vantora {

namespace {

constexpr std::uint32_t kAcceptStop = 0x1;

// Type 2 maps to item 2 when delayed and to item 3 otherwise; types 3 and 4 move up one past that
// extra item; unknown types check nothing.
int StartupItemOf(const TServiceRecord& ARecord) {
    switch (ARecord.StartUp) {
    case 0:
        return 0;
    case 1:
        return 1;
    case 2:
        return ARecord.Delayed ? 2 : 3;
    case 3:
        return 4;
    case 4:
        return 5;
    default:
        return -1;
    }
}

} // namespace

TServiceCommandState ServiceCommandState(const TServiceRecord& R) {
    TServiceCommandState s;
    s.StartupItem = StartupItemOf(R);
    const bool disabled = R.StartUp == 4;
    const bool stopped = R.Status == ssStopped;
    const bool active = R.Status == ssRunning || R.Status == ssPaused;
    const bool acceptsStop = (R.ControlsAccepted & kAcceptStop) != 0;
    // Start is offered for any stopped service that is not disabled; Stop only when the service
    // accepts it.
    s.Control = !disabled && (stopped || (active && acceptsStop));
    s.PauseResume = !disabled && active && acceptsStop;
    // Restart does not look at the disabled flag, unlike Control and PauseResume.
    s.Restart = active && acceptsStop;
    // A service in a pending state gets none of Control, PauseResume, Restart or Uninstall.
    s.Uninstall = stopped;
    s.Monitor = R.PID != 0;
    if (active) s.ControlCaption = L"Stop";
    if (R.Status == ssPaused) s.PauseCaption = L"Resume";
    return s;
}

} // namespace vantora
