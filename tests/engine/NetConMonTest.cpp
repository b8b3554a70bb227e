// The connection monitor: snapshots from fake owner tables and from the real tables under wine64 with
// sockets the test opens on the loopback addresses; the view's completion with owners and host names; the
// bounded look-up pool and its shutdown.
#include "engine/ConnectionNames.h"
#include "engine/DnsLookupPool.h"
#include "engine/NetConMon.h"
#include "platform/network/HostResolver.h"
#include "tests/support/TestSynchronizer.h"
#include <winsock2.h>
#include <ws2tcpip.h>
#include <gtest/gtest.h>
#include <atomic>
#include <map>

using namespace vantora;

namespace {

// A table mapped to a vector is returned as a copy; a table mapped to nullopt, or not in the map
// at all, reads as unreadable.
struct TFakeTables : IConnectionSource {
    std::map<TConnectionTable, std::optional<std::vector<TConnectionRow>>> Tables;
    std::optional<std::vector<TConnectionRow>> Read(TConnectionTable ATable) override {
        auto it = Tables.find(ATable);
        return it == Tables.end() ? std::nullopt : it->second;
    }
};

// The port is stored with its two bytes swapped, as in network order: 80 (0x0050) is stored as
// 0x5000. The monitor swaps it back, so list[0].LocalPort reads 80. State 2 is the state that
// TcpStateName reports as "Listen" in the socket test.
TConnectionRow Row4(std::uint32_t APid, std::uint32_t ALocal, std::uint16_t APort, std::uint32_t ARemote = 0,
                    std::uint32_t AState = 2) {
    TConnectionRow r;
    r.PID = APid;
    r.Local.IPv4 = ALocal;
    r.Remote.IPv4 = ARemote;
    r.LocalPort = std::uint32_t(APort >> 8 | (APort & 0xFF) << 8);
    r.State = AState;
    return r;
}

// Only the last of the sixteen address bytes is set; with 1 the monitor shows it as "::1", as the
// check on list[3] expects.
TConnectionRow Row6(std::uint32_t APid, std::uint8_t ALastByte, std::uint16_t APort) {
    TConnectionRow r;
    r.PID = APid;
    r.Local.IPv6[15] = ALastByte;
    r.LocalPort = std::uint32_t(APort >> 8 | (APort & 0xFF) << 8);
    r.State = 2;
    return r;
}

constexpr std::uint32_t kLoopback = 0x0100007F, kAny = 0, kRemote = 0x0100000A; // 10.0.0.1

} // namespace

// Tables are read in the order tcp4, tcp6, udp4, udp6, and each is appended in its own order: 2 +
// 0 (unreadable) + 1 + 1 gives 4 rows, with the UDP rows at indexes 2 and 3.
TEST(NetConMon, SnapshotsTheFourTablesInOrderAndDropsWhatIsGone) {
    auto source = std::make_unique<TFakeTables>();
    TFakeTables& tables = *source;
    tables.Tables[TConnectionTable::ctTcp4] = std::vector{Row4(10, kLoopback, 80), Row4(20, kAny, 445)};
    tables.Tables[TConnectionTable::ctTcp6] = std::nullopt; // a table that cannot be read adds nothing
    tables.Tables[TConnectionTable::ctUdp4] = std::vector{Row4(10, kAny, 53)};
    tables.Tables[TConnectionTable::ctUdp6] = std::vector{Row6(30, 1, 5353)};
    TNetConMonThread mon(nullptr, std::move(source));
    mon.RefreshData();
    const TNetConnections list = mon.GetList();
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].LocalPort, 80u);
    EXPECT_EQ(list[1].LocalPort, 445u);
    EXPECT_EQ(list[2].Protocol, L"UDP");
    EXPECT_EQ(list[3].LocalAddressString, L"::1");
    EXPECT_EQ(list[3].Typ, AddressFamilyIPv6);
    // PID 10 owns a TCP row and a UDP row, so 2 connections; an index past the end (9) yields an
    // empty record whose PID is 0.
    EXPECT_EQ(mon.GetProcessConnections(10).size(), 2u);
    EXPECT_EQ(mon.GetRecord(9).PID, 0u);

    // The setters work by record index; index 99 is out of range, and the call must be ignored
    // without failing.
    mon.SetProcess(1, L"smss.exe", {}, 5);
    mon.SetRemoteHostname(1, L"far");
    mon.SetLocalHostname(99, L"ignored");
    EXPECT_EQ(mon.GetRecord(1).ProcessName, L"smss.exe");
    EXPECT_EQ(mon.GetRecord(1).RemoteHostname, L"far");

    // The process of PID 20 ended: its rows, and the completions of the last pass, are gone.
    tables.Tables[TConnectionTable::ctTcp4] = std::vector{Row4(10, kLoopback, 80)};
    // After this pass only 3 rows remain (one TCP4 row, one UDP4 row, one UDP6 row), and the owner
    // name set on record 0 in the last pass is cleared.
    mon.RefreshData();
    EXPECT_TRUE(mon.GetProcessConnections(20).empty());
    EXPECT_EQ(mon.RecordCount(), 3u);
    EXPECT_EQ(mon.GetRecord(0).ProcessName, L"");
}

TEST(ConnectionNames, OwnersAndHostNamesAreFilledAndUnknownAddressesLookedUpOnceOnThePool) {
    test::TTestUiThread ui;
    auto source = std::make_unique<TFakeTables>();
    source->Tables[TConnectionTable::ctTcp4] = std::vector{
        Row4(100, kAny, 135), Row4(200, kLoopback, 5000, kRemote, 5), Row4(300, kRemote, 6000, kRemote, 5)};
    source->Tables[TConnectionTable::ctTcp6] = std::vector{Row6(100, 1, 135)};
    TNetConMonThread mon(&ui, std::move(source));

    std::atomic<int> resolves{0};
    std::atomic<bool> fail{true};
    std::uint64_t now = 1000;
    std::atomic<int> resolved{0};
    std::atomic<bool> deliveredOnUi{true};
    // The arguments are the UI synchronizer, the local machine name, a resolver, a millisecond
    // clock and a delivery callback; all three callbacks are fakes that the test controls.
    TConnectionNames names(
        &ui, L"MYPC",
        [&](const TNetworkAddress& a, std::int32_t) {
            ++resolves;
            // While fail is true, every look-up returns an empty name, which counts as a failed
            // resolve.
            return a.IPv4 == kRemote && !fail ? std::wstring(L"ten.example") : std::wstring();
        },
        [&] { return now; },
        [&](const std::wstring&) {
            // This stays true only if every delivery arrives on the UI thread.
            deliveredOnUi = deliveredOnUi && std::this_thread::get_id() == ui.Id();
            ++resolved;
        });
    // A fake process table: PID 0, the owner Wine reports for every row, and 300 are not in it.
    const std::map<std::uint32_t, TConnectionOwner> processes = {{100, {L"svchost.exe", nullptr, 4}},
                                                                 {200, {L"client.exe", nullptr, 9}}};
    // PIDs that are missing from the table, such as 300, give nullptr, and their rows keep an
    // empty process name.
    auto owner = [&](std::uint32_t pid) -> const TConnectionOwner* {
        auto it = processes.find(pid);
        return it == processes.end() ? nullptr : &it->second;
    };
    // Each refresh runs one monitor pass, then copies and completes the list on the UI thread,
    // where Complete also writes the names back into the monitor's records.
    auto refresh = [&] {
        TNetConnections list;
        mon.RefreshData();
        ui.Run([&] {
            list = mon.GetList();
            names.Complete(mon, list, owner);
        });
        return list;
    };

    // Row 0 (PID 100, any address) gets the machine name, row 1 and row 3 get the loopback labels,
    // and row 2 (PID 300) has no owner.
    TNetConnections list = refresh();
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].ProcessName, L"svchost.exe");
    EXPECT_EQ(list[0]._ImageIndex, 4);
    EXPECT_EQ(list[1].ProcessName, L"client.exe");
    EXPECT_EQ(list[2].ProcessName, L"");
    EXPECT_EQ(mon.GetRecord(1).ProcessName, L"client.exe"); // the monitor's records are completed too
    EXPECT_EQ(list[0].LocalHostname, L"MYPC");
    EXPECT_EQ(list[1].LocalHostname, L"IPv4 Loopback");
    EXPECT_EQ(list[3].LocalHostname, L"IPv6 Loopback");
    EXPECT_EQ(mon.GetRecord(3).LocalHostname, L"IPv6 Loopback");
    // 10.0.0.1 appears three times and is looked up once; meanwhile it shows as its text.
    ASSERT_TRUE(test::Eventually([&] { return resolved == 1; }));
    EXPECT_EQ(resolves, 1);
    EXPECT_TRUE(deliveredOnUi);

    // The look-up failed: the address keeps its text and is not looked up again before the retry time.
    list = refresh();
    EXPECT_EQ(list[1].RemoteHostname, L"10.0.0.1");
    EXPECT_EQ(list[2].LocalHostname, L"10.0.0.1");
    // The sleep gives time for a look-up that should not have been queued to run, so a resolves
    // count above 1 would show up.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(resolves, 1);

    fail = false;
    // Moving the fake clock forward by the retry delay makes the failed address due again; this
    // refresh queues the look-up, and the refresh after the delivery shows the new name.
    now += THostNameCache::DefaultRetryAfterMs;
    refresh();
    ASSERT_TRUE(test::Eventually([&] { return resolved == 2; }));
    list = refresh();
    EXPECT_EQ(list[1].RemoteHostname, L"ten.example");
    EXPECT_EQ(mon.GetRecord(2).LocalHostname, L"ten.example");
    EXPECT_EQ(resolves, 2);
}

TEST(DnsLookupPool, RunsOnABoundedPoolAndShutsDownWithoutWaitingForTheResolver) {
    test::TTestUiThread ui;
    std::mutex lock;
    std::condition_variable gate;
    bool open = false;
    std::atomic<int> running{0}, maxRunning{0}, started{0};
    std::atomic<int> delivered{0};
    auto pool = std::make_unique<TDNSLookupPool>(
        &ui, [&](const std::wstring&, const std::wstring&) { ++delivered; },
        [&](const TNetworkAddress&, std::int32_t) {
            ++started;
            const int now = ++running;
            // Compare-and-swap loop: it raises maxRunning to this call's count only while that
            // count is higher; on a failed exchange, m is reloaded and the loop tests again.
            for (int m = maxRunning; now > m && !maxRunning.compare_exchange_weak(m, now);) {
            }
            std::unique_lock l(lock);
            // Each resolve blocks until the gate opens, so the two workers stay busy and the four
            // other addresses wait in the queue.
            gate.wait(l, [&] { return open; });
            --running;
            return std::wstring(L"host");
        });
    for (int i = 0; i < 6; ++i)
        pool->Queue({{}, AddressFamilyIPv4, L"10.0.0." + std::to_wstring(i)});
    ASSERT_TRUE(test::Eventually([&] { return started == 2; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    // After the extra wait, no third resolve has started, so the pool runs at most two at once.
    EXPECT_EQ(maxRunning, 2); // two workers, whatever the queue holds

    // Both workers hang in the resolver: shutting down returns anyway, and nothing arrives afterwards.
    pool->Shutdown();
    pool.reset();
    {
        std::lock_guard l(lock);
        open = true;
    }
    // Releasing the gate lets the blocked resolves finish after the pool is gone; their results
    // must not be delivered, and the queued addresses must never start.
    gate.notify_all();
    ASSERT_TRUE(test::Eventually([&] { return running == 0; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(delivered, 0);
    EXPECT_EQ(started, 2); // the queued rest was dropped
}

TEST(DnsLookupPool, ADeliveryWaitingForTheUiThreadIsAbandonedAtShutdown) {
    test::TTestUiThread ui;
    std::atomic<int> delivered{0};
    TDNSLookupPool pool(
        &ui, [&](const std::wstring&, const std::wstring&) { ++delivered; },
        [](const TNetworkAddress&, std::int32_t) { return std::wstring(L"host"); });
    // The window closes on the UI thread while a result waits to be delivered there.
    ui.Run([&] {
        pool.Queue({{}, AddressFamilyIPv4, L"10.0.0.1"});
        // This lambda holds the UI thread, so the pool's delivery can only wait in the UI queue;
        // once the queue count shows it waiting, Shutdown runs before it can be delivered.
        ASSERT_TRUE(test::Eventually([&] { return ui.Queued() == 2; }));
        pool.Shutdown();
    });
    EXPECT_EQ(delivered, 0);
}

namespace {

// A socket of the test's own, bound to a loopback address; TCP sockets listen.
class TTestSocket {
public:
    // The address structure is zeroed, so the bind asks for port 0 and the system picks a free
    // port. Any failure returns early and leaves Port() at 0, which the tests assert against.
    TTestSocket(int AFamily, int AType, const char* AAddress) {
        WSADATA data;
        ::WSAStartup(MAKEWORD(2, 2), &data);
        FSocket = ::socket(AFamily, AType, AType == SOCK_STREAM ? IPPROTO_TCP : IPPROTO_UDP);
        sockaddr_storage storage{};
        int length = 0;
        if (AFamily == AF_INET) {
            auto* a = reinterpret_cast<sockaddr_in*>(&storage);
            a->sin_family = AF_INET;
            ::inet_pton(AF_INET, AAddress, &a->sin_addr);
            length = sizeof *a;
        } else {
            auto* a = reinterpret_cast<sockaddr_in6*>(&storage);
            a->sin6_family = AF_INET6;
            ::inet_pton(AF_INET6, AAddress, &a->sin6_addr);
            length = sizeof *a;
        }
        if (FSocket == INVALID_SOCKET || ::bind(FSocket, reinterpret_cast<sockaddr*>(&storage), length) != 0)
            return;
        if (AType == SOCK_STREAM && ::listen(FSocket, 1) != 0) return;
        length = sizeof storage;
        // getsockname reads back the port the system chose; ntohs turns it from network order into
        // a number.
        if (::getsockname(FSocket, reinterpret_cast<sockaddr*>(&storage), &length) != 0) return;
        FPort = ntohs(AFamily == AF_INET ? reinterpret_cast<sockaddr_in*>(&storage)->sin_port
                                         : reinterpret_cast<sockaddr_in6*>(&storage)->sin6_port);
    }
    ~TTestSocket() {
        Close();
        ::WSACleanup();
    }
    // Safe to call twice: the socket is reset to INVALID_SOCKET, so the destructor does not close
    // it again.
    void Close() {
        if (FSocket != INVALID_SOCKET) ::closesocket(FSocket);
        FSocket = INVALID_SOCKET;
    }
    std::uint32_t Port() const { return FPort; }

private:
    SOCKET FSocket = INVALID_SOCKET;
    std::uint32_t FPort = 0;
};

// Returns the first row that matches protocol text, address family and local port, or nullopt.
std::optional<TNetConRecord> FindRow(const TNetConnections& AList, const wchar_t* AProtocol,
                                     std::int32_t AFamily, std::uint32_t APort) {
    for (const auto& r : AList)
        if (r.Protocol == AProtocol && r.Typ == AFamily && r.LocalPort == APort) return r;
    return std::nullopt;
}

} // namespace

TEST(NetConMon, SocketsOpenedOnLoopbackAppearWithAddressPortAndState) {
    TTestSocket tcp4(AF_INET, SOCK_STREAM, "127.0.0.1");
    TTestSocket tcp6(AF_INET6, SOCK_STREAM, "::1");
    TTestSocket udp4(AF_INET, SOCK_DGRAM, "127.0.0.1");
    ASSERT_NE(tcp4.Port(), 0u);
    ASSERT_NE(tcp6.Port(), 0u);
    ASSERT_NE(udp4.Port(), 0u);

    test::TDirectSynchronizer sync;
    TNetConMonThread mon(&sync);
    std::atomic<int> passes{0};
    mon.SetOnInterval([&](TNetConMonThread&) { ++passes; });
    // With auto-suspend on, each Resume is expected to give one more pass and raise OnInterval
    // once, which the pass counter checks.
    mon.SetAutoSuspend(true);
    mon.Resume();
    ASSERT_TRUE(test::Eventually([&] { return passes == 1; }));
    TNetConnections list = mon.GetList();

    const auto t4 = FindRow(list, L"TCP", AddressFamilyIPv4, tcp4.Port());
    ASSERT_TRUE(t4);
    EXPECT_EQ(t4->LocalAddressString, L"127.0.0.1");
    EXPECT_EQ(t4->State, 2u);
    EXPECT_EQ(TcpStateName(t4->State), L"Listen");
    // A listening IPv4 row and a UDP row show an empty remote address, while the listening IPv6
    // row shows "::".
    EXPECT_EQ(t4->RemoteAddressString, L"");
    EXPECT_EQ(t4->RemotePort, 0u);

    const auto t6 = FindRow(list, L"TCP", AddressFamilyIPv6, tcp6.Port());
    ASSERT_TRUE(t6);
    EXPECT_EQ(t6->LocalAddressString, L"::1");
    EXPECT_EQ(t6->State, 2u);
    EXPECT_EQ(t6->RemoteAddressString, L"::");

    const auto u4 = FindRow(list, L"UDP", AddressFamilyIPv4, udp4.Port());
    ASSERT_TRUE(u4);
    EXPECT_EQ(u4->LocalAddressString, L"127.0.0.1");
    EXPECT_EQ(u4->RemoteAddressString, L"");
    EXPECT_EQ(u4->RemotePort, 0u);
    EXPECT_EQ(u4->State, 0u);

    // Port() still returns the old port after Close, so the closed socket's row can be looked for,
    // and must be absent after the next pass.
    tcp4.Close();
    mon.Resume();
    ASSERT_TRUE(test::Eventually([&] { return passes == 2; }));
    list = mon.GetList();
    EXPECT_FALSE(FindRow(list, L"TCP", AddressFamilyIPv4, tcp4.Port()));
    EXPECT_TRUE(FindRow(list, L"TCP", AddressFamilyIPv6, tcp6.Port()));
}

// This calls the real system resolver; it only requires that the loopback address gets some name.
TEST(NetConMon, TheSystemResolverNamesTheLoopbackAddress) {
    TNetworkAddress loopback;
    loopback.IPv4 = kLoopback;
    EXPECT_FALSE(ResolveHostName(loopback, AddressFamilyIPv4).empty());
}
