// The Connections list's texts, name filter and refocus key.
#include "core/network/ConnectionColumns.h"
#include <gtest/gtest.h>

using namespace vantora;

namespace {

// One IPv4 TCP record filled for the column, filter and key tests; the local host name is set but
// the remote one is not, so the two address columns differ in where their text comes from.
TNetConRecord TcpRecord() {
    TNetConRecord r;
    r.PID = 4242;
    r.ProcessName = L"browser.exe";
    TVersionInfo version;
    version.Description = L"Web Browser";
    r.VersionInfo = std::make_shared<const TVersionInfo>(version);
    r.Protocol = L"TCP";
    r.Typ = AddressFamilyIPv4;
    r.LocalAddressString = L"127.0.0.1";
    r.LocalHostname = L"IPv4 Loopback";
    r.LocalPort = 49152;
    r.RemoteAddressString = L"10.0.0.1";
    r.RemotePort = 443;
    // State 5 is what the status column shows as "Established" below.
    r.State = 5;
    return r;
}

} // namespace

// The UDP copy shows that the protocol text gains "6" from Typ, and that a zero port, a zero state
// and an empty remote address each give a blank cell rather than "0".
TEST(ConnectionColumns, CellTextsOfTcpUdpAndIPv6Rows) {
    TNetConRecord tcp = TcpRecord();
    EXPECT_EQ(ConnectionColumnText(tcp, ncProcess), L"browser.exe (4242)");
    EXPECT_EQ(ConnectionColumnText(tcp, ncLocalAddress), L"IPv4 Loopback");
    EXPECT_EQ(ConnectionColumnText(tcp, ncLocalPort), L"49152");
    EXPECT_EQ(ConnectionColumnText(tcp, ncRemoteAddress), L"10.0.0.1"); // no host name yet
    EXPECT_EQ(ConnectionColumnText(tcp, ncRemotePort), L"443");
    EXPECT_EQ(ConnectionColumnText(tcp, ncProtocol), L"TCP");
    EXPECT_EQ(ConnectionColumnText(tcp, ncStatus), L"Established");
    EXPECT_EQ(ConnectionColumnText(tcp, ncVirusTotal), L"");

    TNetConRecord udp6 = tcp;
    udp6.Protocol = L"UDP";
    udp6.Typ = AddressFamilyIPv6;
    udp6.RemoteAddressString = L"";
    udp6.RemoteHostname = L"";
    udp6.RemotePort = 0;
    udp6.State = 0;
    EXPECT_EQ(ConnectionColumnText(udp6, ncProtocol), L"UDP6");
    EXPECT_EQ(ConnectionColumnText(udp6, ncRemoteAddress), L"");
    EXPECT_EQ(ConnectionColumnText(udp6, ncRemotePort), L"");
    EXPECT_EQ(ConnectionColumnText(udp6, ncStatus), L"");
    // The local port is zeroed only after the other checks, so only the local port cell is seen to
    // blank out.
    udp6.LocalPort = 0;
    EXPECT_EQ(ConnectionColumnText(udp6, ncLocalPort), L"");
}

// Matching ignores case and takes any substring of the process name or the version description,
// and the empty text passes. PID, addresses and host names are not searched, and a text longer
// than either name, as "browsers", fails.
TEST(ConnectionColumns, FilterMatchesProcessNameOrDescription) {
    const TNetConRecord r = TcpRecord();
    for (const wchar_t* match : {L"", L"BROWSER", L"web b", L"exe"})
        EXPECT_TRUE(ConnectionPassesFilter(r, match)) << match;
    for (const wchar_t* miss : {L"4242", L"10.0.0.1", L"loopback", L"browsers"})
        EXPECT_FALSE(ConnectionPassesFilter(r, miss)) << miss;
}

// SameConnection compares PID, protocol, both ports and both addresses, the local address without
// regard to case. State and host names are left out, so a row whose state or resolved name changes
// between refreshes still counts as the same connection.
TEST(ConnectionColumns, RefocusKeyIgnoresCaseAndNamesButNotTheEndpoints) {
    const TNetConRecord a = TcpRecord();
    TNetConRecord b = a;
    b.State = 8; // states and names change between passes
    b.RemoteHostname = L"far.example";
    b.LocalAddressString = L"127.0.0.1";
    EXPECT_TRUE(SameConnection(a, b));
    TNetConRecord v6 = a;
    v6.LocalAddressString = L"FE80::1";
    TNetConRecord v6lower = a;
    v6lower.LocalAddressString = L"fe80::1";
    EXPECT_TRUE(SameConnection(v6, v6lower));
    // Each lambda changes one field of a fresh copy of a, so every check isolates one field of the
    // key.
    auto differs = [&](auto AChange) {
        TNetConRecord c = a;
        AChange(c);
        return !SameConnection(a, c);
    };
    EXPECT_TRUE(differs([](TNetConRecord& c) { c.PID = 1; }));
    EXPECT_TRUE(differs([](TNetConRecord& c) { c.LocalPort = 1; }));
    EXPECT_TRUE(differs([](TNetConRecord& c) { c.RemotePort = 1; }));
    EXPECT_TRUE(differs([](TNetConRecord& c) { c.Protocol = L"UDP"; }));
    EXPECT_TRUE(differs([](TNetConRecord& c) { c.RemoteAddressString = L"10.0.0.2"; }));
}

// EndpointText always joins address and port with a colon, even for an IPv6 address or port 0.
// RemoteAddressCopyText uses the host name when one is set and leaves out ":port" when the port is
// 0.
TEST(ConnectionColumns, EndpointAndCopyTexts) {
    EXPECT_EQ(EndpointText(L"127.0.0.1", 80), L"127.0.0.1:80");
    EXPECT_EQ(EndpointText(L"::1", 0), L"::1:0");
    TNetConRecord r = TcpRecord();
    EXPECT_EQ(RemoteAddressCopyText(r), L"10.0.0.1:443");
    r.RemoteHostname = L"far.example";
    EXPECT_EQ(RemoteAddressCopyText(r), L"far.example:443");
    r.RemotePort = 0;
    EXPECT_EQ(RemoteAddressCopyText(r), L"far.example");
}
