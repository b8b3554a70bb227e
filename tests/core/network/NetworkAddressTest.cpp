/*
 * Tests the helpers that turn raw connection-table values into display texts and records, and the
 * host-name cache that feeds names to the list. Addresses arrive as packed integers or 16-byte
 * arrays, ports as 32-bit table fields, and states as numbers; ConnectionRecord combines these
 * conversions for one row and one table kind. The cache tests pass explicit time values to
 * BeginLookup and SetResult, so the retry delay and the least-recently-used bound are checked step
 * by step without a real clock.
 */
#include "core/network/HostNameCache.h"
#include "core/network/NetConRecord.h"
#include "core/network/NetworkAddress.h"
#include <gtest/gtest.h>

using namespace vantora;

namespace {

// Each 16-bit group becomes two bytes, high byte first, so 0xfe80 gives 0xfe then 0x80; groups not
// given stay zero.
std::array<std::uint8_t, 16> V6(std::initializer_list<std::uint16_t> AGroups) {
    std::array<std::uint8_t, 16> a{};
    int i = 0;
    for (auto g : AGroups) {
        a[2 * i] = std::uint8_t(g >> 8);
        a[2 * i + 1] = std::uint8_t(g);
        ++i;
    }
    return a;
}

} // namespace

TEST(NetworkAddress, AddressTexts) {
    EXPECT_EQ(FormatIPv4(0x0100007F), L"127.0.0.1"); // first octet in the lowest byte
    EXPECT_EQ(FormatIPv4(0), L"0.0.0.0");
    EXPECT_EQ(FormatIPv4(0xFFFFFFFF), L"255.255.255.255");
    EXPECT_EQ(FormatIPv4(0x0A01A8C0), L"192.168.1.10");

    struct Case {
        std::array<std::uint8_t, 16> Address;
        const wchar_t* Text;
    };
    // The expected texts use lower-case hex without leading zeros. The longest run of two or more
    // zero groups becomes "::", and the first run wins a tie. A ::ffff: prefix prints the last
    // four bytes as a dotted quad, so 0xc000, 0x0280 gives 192.0.2.128.
    const Case cases[] = {
        {V6({}), L"::"},
        {V6({0, 0, 0, 0, 0, 0, 0, 1}), L"::1"},
        {V6({0xfe80, 0, 0, 0, 0x1c2d, 0x3e4f, 0x5a6b, 0x7c8d}), L"fe80::1c2d:3e4f:5a6b:7c8d"},
        {V6({0x2001, 0xdb8, 0, 1, 1, 1, 1, 1}), L"2001:db8:0:1:1:1:1:1"}, // a single zero group stays
        {V6({0x2001, 0xdb8, 0, 0, 1, 0, 0, 0}), L"2001:db8:0:0:1::"},     // the longest run wins
        {V6({0x2001, 0xdb8, 0, 0, 1, 0, 0, 1}), L"2001:db8::1:0:0:1"},    // the first of equal runs
        {V6({0x2001, 0xDB8, 0xABCD, 0x12, 0, 0, 0, 0}), L"2001:db8:abcd:12::"},
        {V6({0, 0, 0, 0, 0, 0xffff, 0xc000, 0x0280}), L"::ffff:192.0.2.128"},
        {V6({0xffff, 0xffff, 0xffff, 0xffff, 0xffff, 0xffff, 0xffff, 0xffff}),
         L"ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatIPv6(c.Address), c.Text);
}

TEST(NetworkAddress, PortsAndStates) {
    // Only the low 16 bits are kept and their two bytes swapped: 0xBEEF0D3D keeps 0x0D3D, which
    // swapped is 0x3D0D = 15629.
    EXPECT_EQ(PortFromTable(0x5000), 80u);        // port 80 in network order
    EXPECT_EQ(PortFromTable(0xBEEF0D3D), 15629u); // upper bits are garbage
    EXPECT_EQ(PortFromTable(0xFFFF), 65535u);
    EXPECT_EQ(PortFromTable(0x0100), 1u);

    // Values past the named states, as 0 and 13, read "Unknown".
    EXPECT_EQ(TcpStateName(1), L"Closed");
    EXPECT_EQ(TcpStateName(2), L"Listen");
    EXPECT_EQ(TcpStateName(5), L"Established");
    EXPECT_EQ(TcpStateName(11), L"Time wait");
    EXPECT_EQ(TcpStateName(12), L"Delete TCB");
    EXPECT_EQ(TcpStateName(0), L"Unknown");
    EXPECT_EQ(TcpStateName(13), L"Unknown");
}

// Loopback is matched by the whole text: the bracketed "[::1]" counts, but a longer name that
// begins with "localhost" does not, and neither does the empty text.
TEST(NetworkAddress, LoopbackHosts) {
    for (const wchar_t* host : {L"127.0.0.1", L"localhost", L"::1", L"[::1]"})
        EXPECT_TRUE(IsLoopbackHost(host)) << host;
    for (const wchar_t* host : {L"", L"localhost.example.com", L"www.example.com", L"[::2]"})
        EXPECT_FALSE(IsLoopbackHost(host)) << host;
}

TEST(HostNameCache, SeedsPendingLookupsAndRetriesFailuresLater) {
    // The second argument is the retry delay after a failed look-up. The wildcard addresses show
    // the computer name, the loopback addresses show fixed texts, and the empty address also finds
    // the computer name. These seeded entries are never queued, so BeginLookup refuses them.
    THostNameCache cache(L"MYPC", 1000);
    EXPECT_EQ(cache.DisplayName(L"0.0.0.0"), L"MYPC");
    EXPECT_EQ(cache.DisplayName(L"127.0.0.1"), L"IPv4 Loopback");
    EXPECT_EQ(cache.DisplayName(L"::"), L"MYPC");
    EXPECT_EQ(cache.DisplayName(L"::1"), L"IPv6 Loopback");
    EXPECT_EQ(cache.Find(L""), L"MYPC");
    EXPECT_FALSE(cache.BeginLookup(L"127.0.0.1", 0));

    // Queued once: a second refresh while the look-up runs does not queue it again.
    EXPECT_TRUE(cache.BeginLookup(L"10.0.0.1", 100));
    EXPECT_EQ(cache.Find(L"10.0.0.1"), L"");
    EXPECT_EQ(cache.DisplayName(L"10.0.0.1"), L"10.0.0.1");
    EXPECT_FALSE(cache.BeginLookup(L"10.0.0.1", 5000));

    // An empty name records a failure at 200, so with the delay of 1000 a new look-up is allowed
    // from 1200 on. Once it is queued, the entry is pending again and 99999 is refused.
    cache.SetResult(L"10.0.0.1", L"", 200);
    EXPECT_EQ(cache.DisplayName(L"10.0.0.1"), L"10.0.0.1");
    EXPECT_FALSE(cache.BeginLookup(L"10.0.0.1", 1199)); // a failure waits for the retry time
    EXPECT_TRUE(cache.BeginLookup(L"10.0.0.1", 1200));
    EXPECT_FALSE(cache.BeginLookup(L"10.0.0.1", 99999));
    cache.SetResult(L"10.0.0.1", L"host.example", 1300);
    EXPECT_EQ(cache.DisplayName(L"10.0.0.1"), L"host.example");
    EXPECT_FALSE(cache.BeginLookup(L"10.0.0.1", 1'000'000)); // a name is kept for the run

    // A clock that went backwards never triggers a retry early.
    cache.SetResult(L"10.0.0.2", L"", 5000);
    EXPECT_FALSE(cache.BeginLookup(L"10.0.0.2", 10));
}

// The third constructor argument bounds looked-up addresses at three. The five seeded entries sit
// outside that bound, so Count may reach eight. Each step is a one-character command followed by
// the address.
TEST(HostNameCache, KeepsTheMostRecentlyUsedAddressesWithinItsBound) {
    // Steps on a cache of 3: "+a" queues a look-up, "=a" delivers a name, "?a" finds, "!a" displays.
    struct TCase {
        const char* FWhat;
        std::vector<std::wstring> FSteps;
        std::vector<std::wstring> FKept, FDropped;
    };
    const std::vector<TCase> cases = {
        {"the least recently used goes first",
         {L"+a", L"+b", L"+c", L"+d", L"+e"},
         {L"c", L"d", L"e"},
         {L"a", L"b"}},
        {"a hit refreshes recency", {L"+a", L"+b", L"+c", L"?a", L"+d"}, {L"a", L"c", L"d"}, {L"b"}},
        {"so does showing a name", {L"+a", L"+b", L"+c", L"!a", L"!b", L"+d"}, {L"a", L"b", L"d"}, {L"c"}},
        {"so does a result", {L"+a", L"+b", L"+c", L"=a", L"+d"}, {L"a", L"c", L"d"}, {L"b"}},
        {"a queued look-up of a known address is a use",
         {L"+a", L"+b", L"+c", L"+a", L"+d"},
         {L"a", L"c", L"d"},
         {L"b"}},
        {"a result for a dropped address comes back",
         {L"+a", L"+b", L"+c", L"+d", L"=a"},
         {L"a", L"c", L"d"},
         {L"b"}},
        {"seeded addresses are never dropped nor counted",
         {L"+a", L"?127.0.0.1", L"+b", L"+c", L"+d"},
         {L"127.0.0.1", L"::1", L"0.0.0.0", L"b", L"c", L"d"},
         {L"a"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.FWhat);
        // A fresh cache for each case, so recency from one case never carries into the next.
        THostNameCache cache(L"MYPC", 1000, 3);
        for (const std::wstring& step : c.FSteps) {
            const std::wstring text = step.substr(1);
            switch (step[0]) {
            case L'+':
                cache.BeginLookup(text, 0);
                break;
            case L'=':
                // A result stores the address with ".example" appended, and it puts back an
                // address that was already dropped.
                cache.SetResult(text, text + L".example", 0);
                break;
            case L'?':
                EXPECT_TRUE(cache.Find(text).has_value());
                break;
            default:
                cache.DisplayName(text);
            }
            // Checked after every step, so the bound must hold at each point and not only at the
            // end.
            EXPECT_LE(cache.Count(), 5u + 3u) << "five seeded, three looked up";
        }
        for (const std::wstring& kept : c.FKept)
            EXPECT_TRUE(cache.Find(kept).has_value()) << std::string(kept.begin(), kept.end());
        for (const std::wstring& dropped : c.FDropped)
            EXPECT_FALSE(cache.Find(dropped).has_value()) << std::string(dropped.begin(), dropped.end());
    }
}

// The row holds both an IPv4 and an IPv6 address; the table kind picks which family is read, and
// the record's field for the other family stays zero.
TEST(NetConRecord, RowsOfTheFourTablesBecomeRecords) {
    TConnectionRow row;
    row.State = 5;
    row.Local.IPv4 = 0x0100007F;
    row.Remote.IPv4 = 0x0A01A8C0;
    row.LocalPort = 0xABCD901F; // 8080 in network order, garbage above
    row.RemotePort = 0x5000;    // 80
    row.PID = 42;
    row.Local.IPv6 = V6({0, 0, 0, 0, 0, 0, 0, 1});
    row.Remote.IPv6 = V6({0x2001, 0xdb8, 0, 0, 0, 0, 0, 7});

    const TNetConRecord tcp4 = ConnectionRecord(row, TConnectionTable::ctTcp4);
    EXPECT_EQ(tcp4.Protocol, L"TCP");
    EXPECT_EQ(tcp4.Typ, AddressFamilyIPv4);
    EXPECT_EQ(tcp4.PID, 42u);
    EXPECT_EQ(tcp4.State, 5u);
    EXPECT_EQ(tcp4.LocalAddressString, L"127.0.0.1");
    EXPECT_EQ(tcp4.RemoteAddressString, L"192.168.1.10");
    EXPECT_EQ(tcp4.LocalPort, 8080u);
    EXPECT_EQ(tcp4.RemotePort, 80u);
    EXPECT_EQ(tcp4.LocalAddress.IPv4, 0x0100007Fu);
    EXPECT_EQ(tcp4.LocalAddress.IPv6, (std::array<std::uint8_t, 16>{})); // the other family stays zero

    const TNetConRecord tcp6 = ConnectionRecord(row, TConnectionTable::ctTcp6);
    EXPECT_EQ(tcp6.Typ, AddressFamilyIPv6);
    EXPECT_EQ(tcp6.LocalAddressString, L"::1");
    EXPECT_EQ(tcp6.RemoteAddressString, L"2001:db8::7");
    EXPECT_EQ(tcp6.LocalAddress.IPv4, 0u);

    // A listening socket: an IPv4 remote end of 0 has no text, an IPv6 one reads "::".
    TConnectionRow listen = row;
    listen.State = 2;
    // Assigning {} clears both the IPv4 and IPv6 remote addresses at once.
    listen.Remote = {};
    listen.RemotePort = 0;
    EXPECT_EQ(ConnectionRecord(listen, TConnectionTable::ctTcp4).RemoteAddressString, L"");
    EXPECT_EQ(ConnectionRecord(listen, TConnectionTable::ctTcp6).RemoteAddressString, L"::");

    // UDP tables have no remote end or state, so whatever the row holds there is dropped, while
    // the local port is still converted from network order.
    for (auto table : {TConnectionTable::ctUdp4, TConnectionTable::ctUdp6}) {
        const TNetConRecord udp = ConnectionRecord(row, table);
        EXPECT_EQ(udp.Protocol, L"UDP");
        EXPECT_EQ(udp.State, 0u);
        EXPECT_EQ(udp.RemotePort, 0u);
        EXPECT_EQ(udp.RemoteAddressString, L"");
        EXPECT_EQ(udp.RemoteAddress, TNetworkAddress{});
        EXPECT_EQ(udp.LocalPort, 8080u);
    }
    // UDP over IPv6 still formats its local address from the IPv6 field.
    EXPECT_EQ(ConnectionRecord(row, TConnectionTable::ctUdp6).LocalAddressString, L"::1");
}
