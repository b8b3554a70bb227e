#pragma once
// A terminal-services session as the Sessions page lists it, and one entry of the session journal.
#include "core/text/DateTime.h"
#include <cstdint>
#include <string>

namespace vantora {

struct TSessionRecord {
    std::uint32_t ID = 0;
    std::wstring WinSta;
    std::wstring DomainName;
    std::wstring ClientName;
    std::wstring Username;
    std::int32_t State = 0; // TSessionState
    std::int32_t ProcCount = 0;
    std::int32_t ClientBuildNumber = 0;
    std::int32_t ClientDisplayWidth = 0;
    std::int32_t ClientDisplayHeight = 0;
    std::int32_t ClientDisplayDepth = 0;
    std::wstring ClientAddress; // dotted IPv4; empty for any other family

    bool operator==(const TSessionRecord&) const = default;
};

// The connection states of a session.
enum TSessionState : std::int32_t {
    wsActive,
    wsConnected,
    wsConnectQuery,
    wsShadow,
    wsDisconnected,
    wsIdle,
    wsListen,
    wsReset,
    wsDown,
    wsInit
};

// The session-change codes the system reports.
enum TSessionEventCode : std::uint32_t {
    seConsoleConnect = 1,
    seConsoleDisconnect = 2,
    seRemoteConnect = 3,
    seRemoteDisconnect = 4,
    seSessionLogon = 5,
    seSessionLogoff = 6,
    seSessionLock = 7,
    seSessionUnlock = 8,
    seSessionRemoteControl = 9,
};

struct TSesJournalRecord {
    TDateTime Timestamp = 0; // local
    std::int32_t Session = 0;
    std::wstring SesType;  // the session kinds of the program's own session ("Local", "Terminal" ...)
    std::wstring Username; // client name + "\" + user name, or the user name alone
    std::wstring Event;
    std::wstring IPAddress;
    std::wstring OSName;
    std::wstring Display;

    bool operator==(const TSesJournalRecord&) const = default;
};

} // namespace vantora
