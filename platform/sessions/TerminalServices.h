#pragma once
// The terminal-services sessions of this machine, behind an interface of ours: the system's functions are
// bound at run time from the system folder (Wine lists no sessions and reports no changes), and tests put a
// source of their own in its place.
#include <windows.h>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include "core/sessions/SessionRecord.h"

namespace vantora {

class ITerminalServices {
public:
    virtual ~ITerminalServices() = default;
    // The sessions with their user, client and display data, in the order the system lists them; nothing
    // when the enumeration failed. Queries that fail leave their fields empty or 0.
    virtual std::optional<std::vector<TSessionRecord>> Sessions() = 0;
    // One session's data, for a session the list does not hold; nothing when the session-information
    // query is not available at all.
    virtual std::optional<TSessionRecord> Session(std::uint32_t AID) = 0;
    // Sends a message box to the session without waiting for its answer. On failure the system's last
    // error is left for the caller's message.
    virtual bool SendMessage(std::uint32_t AID, const std::wstring& ATitle, const std::wstring& AText) = 0;
    virtual bool Disconnect(std::uint32_t AID) = 0;
    virtual bool Logoff(std::uint32_t AID) = 0;
};

// The system's terminal services (wtsapi32.dll).
std::unique_ptr<ITerminalServices> CreateSystemTerminalServices();

// The session kinds of the program's own session, joined with "+" ("Local", "Terminal").
std::wstring OwnSessionKinds();

// The user of a session as user@domain (or the user alone), looked up as the session's user, else the user
// of the session's explorer.exe, else the program's own user; -1 stands for the interactive session.
std::wstring GetSessionUser(std::int32_t ASessionID);

} // namespace vantora
