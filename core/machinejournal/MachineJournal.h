#pragma once
// The machine journal: the machine's recent history (start-ups, shut-downs, crashes, sleep and wake-up,
// updates, log-ins and log-offs, failed log-ins, locks) rebuilt from the records of the System and Security
// event logs. The logs are read through an interface of ours (the system's reader is in platform/eventlog);
// the rebuild itself is plain logic.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include "core/text/DateTime.h"
#include "core/text/LocaleFormat.h"

namespace vantora {

enum TEventKind : std::uint8_t {
    ekNone,
    ekStartup,
    ekShutdown,
    ekSleep,
    ekWakeup,
    ekLogin,
    ekLogoff,
    ekLoginFail,
    ekCrash,
    ekUpdate,
    ekLock,
    ekUnlock
};

struct TEventRecord {
    std::uint32_t ID = 0;
    TEventKind Kind = ekNone;
    TDateTime Timestamp = 0; // local; meaningless when Undated
    std::wstring Source, Description, Details;
    std::uint64_t _Timestamp = 0; // the log record's own time (FILETIME, UTC): the sort key
    // The date written in the event could not be read: the row shows no time (it is listed on the day the
    // event was logged, _LoggedAt).
    bool Undated = false;
    TDateTime _LoggedAt = 0;
};

// One record of an event log as the reader hands it over.
struct TLogRecord {
    std::uint32_t EventID = 0;
    std::wstring Source;
    TDateTime LocalTime = 0;
    std::uint64_t RawTime = 0; // FILETIME, UTC
    std::vector<std::wstring> Strings;
};

class IEventLogReader {
public:
    virtual ~IEventLogReader() = default;
    // The records of ALog ("System", "Security") from the given sources, oldest first; false with the
    // system's status when the log cannot be read.
    virtual bool ReadLog(const std::wstring& ALog, const std::vector<std::wstring>& ASources,
                         std::vector<TLogRecord>& ARecords, std::uint32_t& AStatus) = 0;
};

inline constexpr wchar_t kSystemLogSources[] = L"Microsoft-Windows-Kernel-General,Microsoft-Windows-Kernel-"
                                               L"Power,EventLog,Microsoft-Windows-WindowsUpdateClient";
inline constexpr wchar_t kSecurityLogSources[] = L"Microsoft-Windows-Security-Auditing";

// "a,b,c" as its items.
std::vector<std::wstring> SplitSourceList(std::wstring_view AList);

struct TJournalContext {
    std::wstring Computer; // compared without regard to case
    bool VistaOrOlder = false;
    TDateTime Today = 0; // the local date: records dated later are skipped
    // The local account of a SID text: its full name, else its name; empty when none.
    std::function<std::wstring(const std::wstring& ASid)> UserOfSid;
};

// The whole rebuild: System records first (oldest first), then Security records (skipping an entry whose
// kind and time equal an earlier one's), all sorted by the records' own time stamps.
std::vector<TEventRecord> BuildMachineJournal(const std::vector<TLogRecord>& ASystem,
                                              const std::vector<TLogRecord>& ASecurity,
                                              const TJournalContext& AContext);

// The time an unexpected shut-down event writes into its text: ADate and ATime (question marks and
// direction marks dropped), with the day, month and year in whatever order the writing locale used; an
// ambiguous day and month are read the way that puts the time nearest before ALogged (when the event was
// logged). Nothing when it cannot be read.
std::optional<TDateTime> ParseCrashTime(std::wstring_view ADate, std::wstring_view ATime, TDateTime ALogged);

// The days of the journal: consecutive entries of one local date.
struct TJournalDay {
    TDateTime Date = 0;
    std::size_t First = 0, Count = 0;
};
TDateTime JournalDayOf(const TEventRecord& ARecord);
std::vector<TJournalDay> GroupJournalDays(const std::vector<TEventRecord>& ARecords);
// "Wednesday, 12/13/2026 (3 events)": the long weekday name, the short date and the number of entries.
std::wstring JournalDayCaption(const TJournalDay& ADay, const TLocaleFormat& ALocale);

} // namespace vantora
