/*
 * Checks the text helpers behind the session list and its journal. They name client builds,
 * session states and events, and format display and user strings. They also filter by window
 * station, build a journal record from a listed session, and produce the delimited file bytes the
 * journal is saved as.
 */
#include "core/sessions/SessionTexts.h"
#include <gtest/gtest.h>

using namespace vantora;

// Build zero gives an empty text, and a build below the first known one is shown as non-Windows
// with its number in brackets. Several builds share one name: 9200 and 9600, and 14393 and 22631.
TEST(SessionTexts, ClientOSNameByBuildNumber) {
    struct TCase {
        std::int32_t Build;
        const wchar_t* Name;
    };
    for (const TCase& c : {TCase{0, L""},
                           {499, L"Non-Windows (499)"},
                           {528, L"Windows NT 3.1"},
                           {1381, L"Windows NT 4"},
                           {2195, L"Windows 2000"},
                           {2600, L"Windows XP"},
                           {3790, L"Windows Server 2003"},
                           {6001, L"Windows Vista SP 1 / Windows Server 2008"},
                           {6003, L"Windows Server 2008"},
                           {7601, L"Windows 7 SP 1"},
                           {8400, L"Windows Home Server 2011"},
                           {9200, L"Windows 8 / Windows Server 2012"},
                           {9600, L"Windows 8 / Windows Server 2012"},
                           {10586, L"Windows 10"},
                           {14393, L"Windows 10 / Windows Server 2016"},
                           {22631, L"Windows 10 / Windows Server 2016"}})
        EXPECT_EQ(ClientOSName(c.Build), c.Name) << c.Build;
}

// Unknown state or event codes give an empty text, not a placeholder. A colour depth of 0 gives no
// display text. The backslash of the user text is left out when the first part is empty.
TEST(SessionTexts, NamesDisplayAndUser) {
    EXPECT_EQ(SessionStateName(wsActive), L"Active");
    EXPECT_EQ(SessionStateName(wsInit), L"Init");
    EXPECT_EQ(SessionStateName(10), L"");
    EXPECT_EQ(SessionEventName(seConsoleConnect), L"Console connect");
    EXPECT_EQ(SessionEventName(seSessionRemoteControl), L"Session remote control");
    EXPECT_EQ(SessionEventName(0), L"");
    EXPECT_EQ(ClientDisplayText(1920, 1080, 32), L"1920 x 1080 @ 32-bit");
    EXPECT_EQ(ClientDisplayText(1920, 1080, 0), L"");
    EXPECT_EQ(SessionUserText(L"LAPTOP", L"ann"), L"LAPTOP\\ann");
    EXPECT_EQ(SessionUserText(L"", L"ann"), L"ann");
    EXPECT_EQ(SessionKindsText(false, false), L"Local");
    EXPECT_EQ(SessionKindsText(true, true), L"Terminal+Citrix");
}

// The filter is a case-insensitive substring test on WinSta: "rdp" and "tcp" both match
// "RDP-Tcp#3". An empty filter lets every session through.
TEST(SessionTexts, FilterMatchesAnyPartOfTheWindowStation) {
    TSessionRecord console, remote;
    console.WinSta = L"Console";
    remote.WinSta = L"RDP-Tcp#3";
    EXPECT_TRUE(PassesSessionFilter(remote, L"rdp"));
    EXPECT_FALSE(PassesSessionFilter(console, L"rdp"));
    EXPECT_TRUE(PassesSessionFilter(remote, L"tcp"));
    EXPECT_TRUE(PassesSessionFilter(console, L""));
}

// The user is joined from the session's client name and user name. The event and OS fields go
// through the same name helpers. With nullptr for the session the client fields stay empty. The
// type text and session id are taken as passed.
TEST(SessionTexts, JournalRecordTakesTheListedSessionsClientData) {
    TSessionRecord s;
    s.ID = 3;
    s.Username = L"ann";
    s.ClientName = L"LAPTOP";
    s.ClientAddress = L"10.0.0.7";
    s.ClientBuildNumber = 7601;
    s.ClientDisplayWidth = 1280;
    s.ClientDisplayHeight = 1024;
    s.ClientDisplayDepth = 16;
    const TSesJournalRecord r = MakeJournalRecord(45000.5, seRemoteDisconnect, 3, L"Local", &s);
    EXPECT_EQ(r.Username, L"LAPTOP\\ann");
    EXPECT_EQ(r.Event, L"Remote disconnect");
    EXPECT_EQ(r.IPAddress, L"10.0.0.7");
    EXPECT_EQ(r.OSName, L"Windows 7 SP 1");
    EXPECT_EQ(r.Display, L"1280 x 1024 @ 16-bit");
    EXPECT_EQ(r.SesType, L"Local");
    EXPECT_EQ(r.Session, 3);
    const TSesJournalRecord unknown = MakeJournalRecord(45000.5, 42, 9, L"Local", nullptr);
    EXPECT_EQ(unknown.Event, L"");
    EXPECT_EQ(unknown.Username, L"");
}

// Fields are separated by semicolons and rows end in CR LF. A field is quoted only when it holds a
// semicolon, a quote or a line break, and inner quotes are doubled. The bytes start with a UTF-8
// byte-order mark, even when there are no data rows.
TEST(SessionTexts, JournalFileQuotesOnlyWhatNeedsIt) {
    const std::string bytes = JournalFileBytes(
        {L"Name", L"Event"}, {{L"PC\\a;b \"c\"", L"Session logon"}, {L"plain", L"two\r\nlines"}});
    EXPECT_EQ(bytes,
              "\xEF\xBB\xBFName;Event\r\n\"PC\\a;b \"\"c\"\"\";Session logon\r\nplain;\"two\r\nlines\"\r\n");
    // Non-ASCII text is UTF-8.
    EXPECT_EQ(JournalFileBytes({L"\u00e9"}, {}), "\xEF\xBB\xBF\xC3\xA9\r\n");
}
