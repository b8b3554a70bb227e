#pragma once
// The texts the Sessions page and the session journal show: state and event names, the client's operating
// system and display, the journal's user name, and the two lists' columns.
#include "core/controls/ListColumnDef.h"
#include "core/sessions/SessionRecord.h"
#include "core/text/LocaleFormat.h"
#include <array>
#include <vector>
#include <string>
#include <string_view>

namespace vantora {

// "Active", "Connected" ... "Init"; empty for an unknown state.
std::wstring_view SessionStateName(std::int32_t AState);
// "Console connect" ... "Session remote control"; empty for an unknown code.
std::wstring_view SessionEventName(std::uint32_t AEvent);
// The client's operating system by its build number ("Windows 7 SP 1"); empty for 0.
std::wstring ClientOSName(std::int32_t ABuildNumber);
// "%d x %d @ %d-bit"; empty when the depth is 0 or less.
std::wstring ClientDisplayText(std::int32_t AWidth, std::int32_t AHeight, std::int32_t ADepth);
// The client name, "\" and the user name; the user name alone without a client name.
std::wstring SessionUserText(std::wstring_view AClientName, std::wstring_view AUsername);
// The session kinds joined with "+" ("Local", "Terminal+Citrix", "Local+VirtualBox"); AMachineKind is the
// virtual machine's kind, empty on real hardware.
std::wstring SessionKindsText(bool ARemote, bool ACitrix, std::wstring_view AMachineKind = {});

// The name filter of the session list: the filter occurs in the window station name (without regard to
// case), as every other name filter of the program matches.
bool PassesSessionFilter(const TSessionRecord& ARecord, std::wstring_view AFilter);

enum TSessionColumn {
    sscID,
    sscWinSta,
    sscUsername,
    sscClientName,
    sscStatus,
    sscClientOS,
    sscDisplay,
    sscAddress,
    sscCount
};
extern const std::array<TListColumnDef, sscCount> kSessionColumns;
std::wstring SessionColumnText(const TSessionRecord& ARecord, int AColumn);

enum TJournalColumn { jcTimestamp, jcSession, jcType, jcName, jcAddress, jcOS, jcDisplay, jcEvent, jcCount };
extern const std::array<TListColumnDef, jcCount> kJournalColumns;
std::wstring JournalColumnText(const TSesJournalRecord& ARecord, int AColumn,
                               const TLocaleFormat& ALocale = InvariantLocale());

// A journal entry for an event of a session; ASession is the session as listed (nullptr when it is not).
TSesJournalRecord MakeJournalRecord(TDateTime ANow, std::uint32_t AEvent, std::uint32_t ASessionID,
                                    std::wstring_view ASesType, const TSessionRecord* ASession);

// The journal as the file "Save..." writes: a line of captions and one line per entry, fields joined by
// ";", a field with ";", a quote or a line break in double quotes with its quotes doubled, lines ending with
// CR LF; UTF-8 after a byte-order mark.
std::string JournalFileBytes(const std::vector<std::wstring>& AHeader,
                             const std::vector<std::vector<std::wstring>>& ARows);

} // namespace vantora
