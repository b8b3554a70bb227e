/*
 * Carries out the shutdown submenu's actions on the system. Each optional platform function is
 * bound by name from its system library once, in a function-local static. When a function is
 * missing, the action either takes another route or does nothing. Restart, power off, and log off
 * without terminal services go through ExitWindowsEx after the shutdown privilege is enabled.
 */
#include "platform/tools/ShutdownCommands.h"
#include <windows.h>
#include "core/tools/SystemTools.h"
#include "platform/base/SystemLibrary.h"
#include "platform/tools/SystemToolStart.h"
#include "platform/base/Elevation.h"

namespace vantora {

namespace {

constexpr HANDLE kCurrentServer = nullptr;
// Together with kCurrentServer, this names the calling process's own server and session for the
// terminal services calls.
constexpr DWORD kCurrentSession = static_cast<DWORD>(-1);

class TSystemShutdownCommands final : public IShutdownCommands {
public:
    bool SleepAllowed() override {
        using TFn = BOOLEAN(WINAPI*)();
        static const auto fn = BindSystemFunction<TFn>(L"powrprof.dll", "IsPwrSuspendAllowed");
        // A missing export counts as not allowed.
        return fn && fn();
    }
    bool HibernateAllowed() override {
        using TFn = BOOLEAN(WINAPI*)();
        static const auto fn = BindSystemFunction<TFn>(L"powrprof.dll", "IsPwrHibernateAllowed");
        return fn && fn();
    }
    void Run(TShutdownAction AAction) override {
        using TSessionFn = BOOL(WINAPI*)(HANDLE, DWORD, BOOL);
        static const auto disconnect =
            BindSystemFunction<TSessionFn>(L"wtsapi32.dll", "WTSDisconnectSession");
        static const auto logoff = BindSystemFunction<TSessionFn>(L"wtsapi32.dll", "WTSLogoffSession");
        using TLockFn = BOOL(WINAPI*)();
        static const auto lock = BindSystemFunction<TLockFn>(L"user32.dll", "LockWorkStation");
        using TSuspendFn = BOOLEAN(WINAPI*)(BOOLEAN, BOOLEAN, BOOLEAN);
        static const auto suspend = BindSystemFunction<TSuspendFn>(L"powrprof.dll", "SetSuspendState");
        switch (AAction) {
        case saSwitchUser:
            if (disconnect) {
                // FALSE means the call does not wait for the disconnect to finish.
                disconnect(kCurrentServer, kCurrentSession, FALSE);
            } else {
                // Without terminal services, the switch-user tool from the system folder is
                // started instead, with no owner window.
                StartSystemTool(nullptr, SystemToolLaunch(stSwitchUser, SystemFolder()));
            }
            break;
        case saLogoff:
            if (logoff)
                logoff(kCurrentServer, kCurrentSession, FALSE);
            else
                ExitSession(EWX_LOGOFF);
            break;
        case saLock:
            if (lock) lock();
            break;
        case saRestart:
            ExitSession(EWX_REBOOT);
            break;
        case saSleep:
            // Sleep and hibernate both ask the system first. SetSuspendState's first argument
            // chooses hibernate, and the same function serves both actions.
            if (SleepAllowed() && suspend) suspend(FALSE, FALSE, FALSE);
            break;
        case saHibernate:
            if (HibernateAllowed() && suspend) suspend(TRUE, FALSE, FALSE);
            break;
        case saPowerOff:
            ExitSession(EWX_POWEROFF);
            break;
        // saCount only marks the size of the enum and runs nothing.
        case saCount:
            break;
        }
    }

private:
    static void ExitSession(UINT AFlags) {
        // ExitWindowsEx needs this privilege for a reboot or a power off. The privilege call's
        // result is not checked, so ExitWindowsEx runs either way.
        EnablePrivilege(L"SeShutdownPrivilege");
        ExitWindowsEx(AFlags, 0);
    }
};

} // namespace

std::unique_ptr<IShutdownCommands> SystemShutdownCommands() {
    return std::make_unique<TSystemShutdownCommands>();
}

} // namespace vantora
