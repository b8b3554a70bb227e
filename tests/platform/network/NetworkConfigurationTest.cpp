// The adapter inventory, the interface counters and the internet test against servers of the test's own on
// 127.0.0.1, and the address-change watcher's cost while nothing changes.
#include <gtest/gtest.h>
#include "tests/support/LoopbackSockets.h"
#include <windows.h>
#include <atomic>
#include <string>
#include "platform/network/InternetProbe.h"
#include "platform/network/NetworkChangeNotifier.h"
#include "platform/network/NetworkConfiguration.h"

using namespace vantora;
using namespace vantora::test;

namespace {

// Sums the thread's kernel and user time in 100-ns units. Returns all ones when the thread cannot
// be opened or its times cannot be read.
std::uint64_t NetWatchThreadCpu100ns(DWORD AThreadId) {
    HANDLE h = OpenThread(THREAD_QUERY_LIMITED_INFORMATION, FALSE, AThreadId);
    if (!h) return ~std::uint64_t(0);
    FILETIME c, e, k, u;
    std::uint64_t total = ~std::uint64_t(0);
    // Each FILETIME is two 32-bit halves, joined as high << 32 | low before the kernel and user
    // times are added.
    if (GetThreadTimes(h, &c, &e, &k, &u))
        total = (std::uint64_t(k.dwHighDateTime) << 32 | k.dwLowDateTime) +
                (std::uint64_t(u.dwHighDateTime) << 32 | u.dwLowDateTime);
    CloseHandle(h);
    return total;
}

} // namespace

// A refresh with no probe is enough to list the adapters. If several adapters are of loopback
// type, the loop keeps the last one.
TEST(NetworkConfiguration, ListsTheLoopbackAdapterAndItsCountersRise) {
    TWinsock winsock;
    TNetworkConfiguration config;
    ASSERT_TRUE(config.RefreshData(nullptr));
    const TNetworkSnapshot net = config.Snapshot();
    const TAdapter* lo = nullptr;
    for (const TAdapter& a : net.Adapters)
        if (a.Typ == atLoopback) lo = &a;
    ASSERT_NE(lo, nullptr);
    EXPECT_NE(lo->IntfIdx, 0u);
    EXPECT_EQ(lo->_Typ, 24u);
    ASSERT_FALSE(lo->IPv4Address.empty());
    EXPECT_EQ(lo->IPv4Address[0], (TAddressLine{L"127.0.0.1", L"255.0.0.0"}));
    EXPECT_FALSE(lo->Name.empty());
    // FindAdapter should give the position of lo within the snapshot's Adapters, which is its
    // pointer offset from data().
    EXPECT_EQ(config.FindAdapter(lo->IntfIdx), std::optional<std::size_t>(lo - net.Adapters.data()));
    EXPECT_GE(net.Current, 0);

    const auto before = TNetworkConfiguration::GetTraffic(lo->IntfIdx);
    ASSERT_TRUE(before);
    TLoopbackListener listener;
    auto [client, server] = listener.Connect();
    // Sixteen sends of 64 KiB make 1,048,576 bytes, the lower bound checked below for both
    // directions.
    const std::string block(65536, 'x');
    std::thread reader([s = server.Get()] {
        char buffer[65536];
        // Reads until recv returns 0, which happens once the client's shutdown(SD_SEND) arrives.
        // Joining this thread therefore means every byte was received before the counters are read
        // again.
        while (recv(s, buffer, sizeof buffer, 0) > 0) {
        }
    });
    for (int i = 0; i < 16; ++i)
        send(client.Get(), block.data(), static_cast<int>(block.size()), 0);
    shutdown(client.Get(), SD_SEND);
    reader.join();
    const auto after = TNetworkConfiguration::GetTraffic(lo->IntfIdx);
    ASSERT_TRUE(after);
    // CounterDelta is given the counter width, so a counter that wrapped between the two reads
    // still yields the difference.
    EXPECT_GE(CounterDelta(before->Received, after->Received, after->CounterBits), 1048576u);
    EXPECT_GE(CounterDelta(before->Sent, after->Sent, after->CounterBits), 1048576u);
    EXPECT_FALSE(TNetworkConfiguration::GetTraffic(0x7FFFFFF0));
    // Read together, in the order asked, without the interface that does not exist.
    const std::uint32_t asked[] = {0x7FFFFFF0, lo->IntfIdx};
    // The array form reads several interfaces in one call, keeps the order asked and drops the
    // unknown index, so only one row comes back.
    const auto together = TNetworkConfiguration::GetTraffic(asked);
    ASSERT_EQ(together.size(), 1u);
    EXPECT_EQ(together[0].IntfIdx, lo->IntfIdx);
    // No new megabyte was sent after the second read, so this delta must stay below the bound.
    EXPECT_LT(CounterDelta(after->Received, together[0].Received, together[0].CounterBits), 1048576u);
}

// The callback given to RefreshData answers the internet test. A null callback keeps the last
// answer instead of probing.
TEST(NetworkConfiguration, RefreshesOneAtATimeAndKeepsTheLastInternetAnswerWithoutAProbe) {
    TNetworkConfiguration config;
    std::atomic<bool> inside{false}, release{false};
    std::thread first([&] {
        config.RefreshData([&] {
            inside = true;
            while (!release)
                Sleep(5);
            return true;
        });
    });
    // Waits until the first refresh is inside its probe, so the second call really overlaps it and
    // is turned away.
    while (!inside)
        Sleep(5);
    EXPECT_TRUE(config.Refreshing());
    EXPECT_FALSE(config.RefreshData(nullptr)); // the running one wins
    release = true;
    first.join();
    EXPECT_TRUE(config.InternetAccessAvailable());
    EXPECT_TRUE(config.RefreshData(nullptr));
    EXPECT_TRUE(config.InternetAccessAvailable());
    EXPECT_TRUE(config.RefreshData([] { return false; }));
    EXPECT_FALSE(config.InternetAccessAvailable());
}

TEST(InternetProbe, AnsweredBySiteAndBoundedWhenTheSiteIsSilent) {
    TWinsock winsock;
    TLoopbackHttpServer site;
    // Recorded before the probe, because crypt32 may already be loaded by an earlier test and then
    // cannot be checked for unloading.
    const bool certificatesLoaded = ::GetModuleHandleW(L"crypt32.dll") != nullptr; // by an earlier test
    EXPECT_TRUE(ProbeInternetAccess(site.Url(), 5000));
    EXPECT_EQ(site.Requests(), 1);
    // The internet client is let go after the probe, and leaves no certificate library behind.
    EXPECT_EQ(::GetModuleHandleW(L"wininet.dll"), nullptr);
    if (!certificatesLoaded) {
        EXPECT_EQ(::GetModuleHandleW(L"crypt32.dll"), nullptr);
    }

    TLoopbackHttpServer silent(true);
    // The silent server never answers, so the probe must end near its 1000 ms limit: no earlier
    // than 900 ms and well before 4000 ms.
    const ULONGLONG start = GetTickCount64();
    EXPECT_FALSE(ProbeInternetAccess(silent.Url(), 1000));
    const ULONGLONG took = GetTickCount64() - start;
    EXPECT_GE(took, 900u);
    EXPECT_LT(took, 4000u);

    // Nobody listening, and not a URL at all.
    TLoopbackListener closed;
    // The port is taken while the listener is open, then the socket is closed so that a connection
    // there is refused.
    const std::wstring refused = L"http://127.0.0.1:" + std::to_wstring(closed.Port) + L"/";
    closed.Socket.Close();
    EXPECT_FALSE(ProbeInternetAccess(refused, 2000));
    EXPECT_FALSE(ProbeInternetAccess(L"not a url", 2000));
}

TEST(NetworkChangeNotifier, WatcherCostsNothingWhileNothingChangesAndStopsPromptly) {
    std::atomic<int> changes{0};
    auto notifier = std::make_unique<TNetworkChangeNotifier>(
        nullptr, [&](TNetworkChangeNotifier&, std::uint32_t) { ++changes; }, 1000);
    // The thread is up and its first registration done.
    for (int i = 0; i < 100 && notifier->GetThreadId() == 0; ++i)
        Sleep(10);
    ASSERT_NE(notifier->GetThreadId(), 0u);
    Sleep(500);
    const std::uint64_t cpu0 = NetWatchThreadCpu100ns(notifier->GetThreadId());
    const ULONGLONG wall0 = GetTickCount64();
    Sleep(3000);
    const std::uint64_t cpu = NetWatchThreadCpu100ns(notifier->GetThreadId()) - cpu0;
    const double wallMs = static_cast<double>(GetTickCount64() - wall0);
    // Less than 1 % of a core (100-ns units to milliseconds).
    EXPECT_LT(cpu / 10000.0, wallMs * 0.01) << "polling: " << notifier->Polling();
    EXPECT_EQ(changes, 0);
    const ULONGLONG stop = GetTickCount64();
    // Destroying the notifier must stop its thread within 2 s.
    notifier.reset();
    EXPECT_LT(GetTickCount64() - stop, 2000u);
}
