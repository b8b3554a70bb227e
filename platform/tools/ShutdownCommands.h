#pragma once
// The Shutdown submenu's actions, in the order of their tags. Behind an interface so that tests can check
// what would run without logging anybody off.
#include <memory>

namespace vantora {

enum TShutdownAction { saSwitchUser, saLogoff, saLock, saRestart, saSleep, saHibernate, saPowerOff, saCount };

class IShutdownCommands {
public:
    virtual ~IShutdownCommands() = default;
    virtual bool SleepAllowed() = 0;
    virtual bool HibernateAllowed() = 0;
    // Starts the action; failures of the platform call are not reported.
    virtual void Run(TShutdownAction AAction) = 0;
};

// The system's: terminal services for switching user and logging off where present, the lock screen,
// ExitWindowsEx with the shutdown privilege, and the power functions.
std::unique_ptr<IShutdownCommands> SystemShutdownCommands();

} // namespace vantora
