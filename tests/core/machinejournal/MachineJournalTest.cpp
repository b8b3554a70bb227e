#include "core/machinejournal/MachineJournal.h"
#include <gtest/gtest.h>

using namespace vantora;

namespace {

constexpr wchar_t kGeneral[] = L"Microsoft-Windows-Kernel-General";
constexpr wchar_t kPower[] = L"Microsoft-Windows-Kernel-Power";
constexpr wchar_t kAudit[] = L"Microsoft-Windows-Security-Auditing";

// Records of one synthetic day (2026-12-13), each at AMinute past midnight; the raw stamp follows the minute.
TLogRecord Log(std::uint32_t AId, const wchar_t* ASource, int AMinute,
               std::vector<std::wstring> AStrings = {}) {
    TLogRecord r;
    r.EventID = AId;
    r.Source = ASource;
    r.LocalTime = *TryEncodeDate(2026, 12, 13) + AMinute / 1440.0;
    r.RawTime = 1000000 + static_cast<std::uint64_t>(AMinute) * 600000000ULL;
    r.Strings = std::move(AStrings);
    return r;
}

// The 4624 strings: SID 4, name 5, domain 6, logon id 7, type 8, address 18, port 19.
std::vector<std::wstring> Logon(const wchar_t* ASid, const wchar_t* AName, const wchar_t* ADomain,
                                const wchar_t* AId, int AType, const wchar_t* AAddress = L"127.0.0.1") {
    std::vector<std::wstring> s(21, L"-");
    s[4] = ASid, s[5] = AName, s[6] = ADomain, s[7] = AId, s[8] = std::to_wstring(AType), s[18] = AAddress,
    s[19] = L"0";
    return s;
}
// The 4634 strings: SID 0, name 1, domain 2, logon id 3, type 4.
std::vector<std::wstring> Logoff(const wchar_t* AName, const wchar_t* ADomain, const wchar_t* AId,
                                 int AType) {
    return {L"S-1-5-21-9", AName, ADomain, AId, std::to_wstring(AType)};
}

TJournalContext Context(bool AVistaOrOlder = false) {
    TJournalContext c;
    c.Computer = L"TESTBOX";
    c.VistaOrOlder = AVistaOrOlder;
    c.Today = *TryEncodeDate(2026, 12, 13);
    c.UserOfSid = [](const std::wstring& ASid) {
        return ASid == L"S-1-5-21-1" ? std::wstring(L"Ann Full") : L"";
    };
    return c;
}

struct TRow {
    TEventKind Kind;
    std::wstring Description, Details;
    bool operator==(const TRow&) const = default;
};
void PrintTo(const TRow& ARow, std::ostream* AOut) {
    *AOut << int(ARow.Kind) << " " << testing::PrintToString(ARow.Description) << " "
          << testing::PrintToString(ARow.Details);
}
std::vector<TRow> Rows(const std::vector<TEventRecord>& ARecords) {
    std::vector<TRow> rows;
    for (const TEventRecord& r : ARecords)
        rows.push_back({r.Kind, r.Description, r.Details});
    return rows;
}

} // namespace

TEST(MachineJournal, SystemEvents) {
    const std::vector<TLogRecord> system = {
        Log(1, kGeneral, 1),       // a wake-up without a sleep before it: not shown
        Log(12, kGeneral, 2),      // start-up
        Log(42, kPower, 3),        // sleep
        Log(1, kGeneral, 4),       // the wake-up after it
        Log(1, kGeneral, 5),       // another: the record taken before was a wake-up
        Log(6006, L"EventLog", 6), // Vista and older only
        Log(19, L"Microsoft-Windows-WindowsUpdateClient", 7, {L"KB123 update"}),
        Log(13, L"microsoft-windows-kernel-general", 8), // sources compared without regard to case
        Log(12, L"Other", 9),
        Log(12, kGeneral, 60 * 24 + 1), // tomorrow: skipped
    };
    EXPECT_EQ(Rows(BuildMachineJournal(system, {}, Context())),
              (std::vector<TRow>{{ekStartup, L"The operating system started", L""},
                                 {ekSleep, L"The system entered sleep", L""},
                                 {ekWakeup, L"The system has resumed from sleep", L""},
                                 {ekUpdate, L"The operating system was succesfully updated", L"KB123 update"},
                                 {ekShutdown, L"The operating system was shut down", L""}}));
    const auto old =
        BuildMachineJournal({Log(6009, L"EventLog", 1), Log(6006, L"EventLog", 2)}, {}, Context(true));
    EXPECT_EQ(Rows(old), (std::vector<TRow>{{ekStartup, L"The operating system started", L""},
                                            {ekShutdown, L"The operating system was shut down", L""}}));
}

TEST(MachineJournal, UnexpectedShutdownTakesTheTimeWrittenInTheEvent) {
    // Logged at 08:00 on 2026-12-13 for a crash the evening before; the date in either order, with the marks
    // some systems put around its parts; an unreadable date leaves the entry undated, on the logged day.
    struct TCase {
        const wchar_t *Date, *Time;
        std::optional<TDateTimeParts> Want;
    } cases[] = {
        {L"\u200E12/\u200E12/\u200E2026", L"11:30:05 PM", TDateTimeParts{2026, 12, 12, 23, 30, 5}},
        {L"12.12.2026", L"23:30:05", TDateTimeParts{2026, 12, 12, 23, 30, 5}},
        {L"2026-12-12", L"?23:30:05", TDateTimeParts{2026, 12, 12, 23, 30, 5}},
        {L"13/12/2026", L"07:59:00", TDateTimeParts{2026, 12, 13, 7, 59, 0}}, // day first: 13 is no month
        {L"12/13/2026", L"07:59:00", TDateTimeParts{2026, 12, 13, 7, 59, 0}}, // month first
        {L"11/12/2026", L"10:00:00",
         TDateTimeParts{2026, 12, 11, 10, 0, 0}}, // both orders: the nearer before
        {L"12/11/2026", L"10:00:00", TDateTimeParts{2026, 12, 11, 10, 0, 0}},
        {L"garbled", L"10:00:00", std::nullopt},
        {L"12/12/2026", L"late", std::nullopt},
        {L"02/30/2026", L"10:00:00", std::nullopt},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << testing::PrintToString(std::wstring(c.Date)));
        TLogRecord crash = Log(6008, L"EventLog", 8 * 60, {c.Time, c.Date});
        const auto journal = BuildMachineJournal({crash}, {}, Context());
        ASSERT_EQ(journal.size(), 1u);
        EXPECT_EQ(journal[0].Kind, ekCrash);
        EXPECT_EQ(journal[0].Undated, !c.Want);
        if (c.Want) {
            EXPECT_EQ(DecodeDateTime(journal[0].Timestamp), *c.Want);
        }
        EXPECT_EQ(JournalDayOf(journal[0]), c.Want ? *TryEncodeDate(c.Want->Year, c.Want->Month, c.Want->Day)
                                                   : *TryEncodeDate(2026, 12, 13));
    }
}

TEST(MachineJournal, SecurityEvents) {
    const std::vector<TLogRecord> security = {
        Log(4624, kAudit, 1, Logon(L"S-1-5-21-1", L"ann", L"testbox", L"0x1", 2)),
        Log(4624, kAudit, 2, Logon(L"S-1-5-21-2", L"bob", L"MicrosoftAccount", L"0x2", 10, L"10.0.0.9")),
        Log(4624, kAudit, 3, Logon(L"S-1-5-18", L"SYSTEM", L"NT AUTHORITY", L"0x3", 5)), // service: hidden
        Log(4624, kAudit, 4, Logon(L"S-1-5-21-3", L"eve", L"TESTBOX", L"0x4", 3, L"-")), // no address: hidden
        Log(4624, kAudit, 5, Logon(L"S-1-5-21-4", L"dan", L"OTHERBOX", L"0x5", 2)),      // another domain
        Log(4624, kAudit, 6, Logon(L"S-1-5-21-5", L"", L"TESTBOX", L"0x6", 2)),          // no name
        Log(4624, kAudit, 7, Logon(L"S-1-5-21-6", L"fay", L"TESTBOX", L"0x7", 8)),       // cleartext: hidden
        Log(4624, kAudit, 8, {L"too", L"short"}),
        Log(4624, kAudit, 9, Logon(L"S-1-5-21-1", L"ann", L"TESTBOX", L"0x8", 7)), // unlock
        Log(4634, kAudit, 10, Logoff(L"bob", L"TESTBOX", L"0x2", 10)),
        Log(4634, kAudit, 11, Logoff(L"bob", L"TESTBOX", L"0x2", 10)), // its log-in was logged off already
        Log(4634, kAudit, 12, Logoff(L"eve", L"TESTBOX", L"0x4", 3)),  // its log-in was not shown
        Log(4634, kAudit, 13, Logoff(L"zed", L"TESTBOX", L"0x99", 2)), // its log-in is older than the log
        Log(4647, kAudit, 14, {L"S-1-5-21-1", L"ann", L"TESTBOX", L"0x1"}), // no type: 0
        Log(4800, kAudit, 15, {L"S-1-5-21-1", L"ann", L"WS1"}),
        Log(4801, kAudit, 16, {L"S-1-5-21-7", L"gil", L"WS1"}),
        Log(4625, kAudit, 17,
            {L"", L"", L"", L"", L"S-1-0-0", L"mallory", L"", L"", L"", L"", L"", L"", L"", L"WS2"}),
        Log(4625, kAudit, 17,
            {L"", L"", L"", L"", L"S-1-0-0", L"mallory", L"", L"", L"", L"", L"", L"", L"",
             L"WS2"}), // the same kind and time again
        Log(4625, kAudit, 18, {L"short"}),
    };
    EXPECT_EQ(Rows(BuildMachineJournal({}, security, Context())),
              (std::vector<TRow>{{ekLogin, L"User Ann Full logged in locally", L"Source IP: 127.0.0.1:0"},
                                 {ekLogin, L"User bob logged in via RDP", L"Source IP: 10.0.0.9:0"},
                                 {ekLogin, L"User Ann Full logged in as unlock", L"Source IP: 127.0.0.1:0"},
                                 {ekLogoff, L"User bob logged off via RDP", L""},
                                 {ekLogoff, L"User Ann Full logged off", L""},
                                 {ekLock, L"User Ann Full locked workstation", L"Workstation: WS1"},
                                 {ekUnlock, L"User gil unlocked workstation", L"Workstation: WS1"},
                                 {ekLoginFail, L"User mallory login failed", L"Workstation: WS2"}}));
}

TEST(MachineJournal, SortedByTheRecordsOwnTimeAndGroupedByDay) {
    // A crash written into the log at start-up sorts by when it was logged, not by the time in its text.
    TLogRecord start = Log(12, kGeneral, 60 * 24 - 10);
    start.LocalTime -= 1; // the day before
    start.RawTime = 0;
    TLogRecord crash = Log(6008, L"EventLog", 60 * 8, {L"23:00:00", L"2026-12-12"});
    TLogRecord logon = Log(4624, kAudit, 60 * 9, Logon(L"S-1-5-21-1", L"ann", L"TESTBOX", L"0x1", 2));
    logon.RawTime = crash.RawTime - 1; // the Security record came first
    const auto journal = BuildMachineJournal({start, crash}, {logon}, Context());
    ASSERT_EQ(journal.size(), 3u);
    EXPECT_EQ(journal[0].Kind, ekStartup);
    EXPECT_EQ(journal[1].Kind, ekLogin);
    EXPECT_EQ(journal[2].Kind, ekCrash);
    const auto days = GroupJournalDays(journal);
    ASSERT_EQ(days.size(), 3u); // the crash's day (from its text) differs from its neighbour's
    EXPECT_EQ(days[0].Count, 1u);
    EXPECT_EQ(days[2].First, 2u);

    TLocaleFormat locale;
    locale.ShortDateFormat = L"M/d/yyyy";
    locale.DateSeparator = L'/';
    EXPECT_EQ(JournalDayCaption({*TryEncodeDate(2026, 12, 13), 0, 3}, locale),
              L"Sunday, 12/13/2026 (3 events)");
}
