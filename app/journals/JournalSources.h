#pragma once
// Where the machine journal and the accounts window read: the event logs and the account functions of the
// system, or a test's fakes.
#include <functional>
#include <memory>
#include <string>
#include "core/accounts/Accounts.h"
#include "core/machinejournal/MachineJournal.h"

namespace vantora {

struct TJournalSources {
    std::function<std::unique_ptr<IEventLogReader>()> EventLogs;
    std::function<std::unique_ptr<IAccountSource>()> Accounts;
    std::wstring Computer;       // upper case, as start-up found it
    bool VistaOrOlder = false;   // the EventLog start and stop events count only there
    std::wstring CurrentUserSid; // the row of this account is bold in the accounts window
};

// The system's logs and accounts on this computer.
TJournalSources SystemJournalSources(const std::wstring& AComputer);

} // namespace vantora
