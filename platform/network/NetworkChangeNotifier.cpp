#include "platform/network/NetworkChangeNotifier.h"
// The address helpers' full declarations need the socket definitions first.
#include <winsock2.h>
#include <ws2tcpip.h>
#include <iphlpapi.h>
#include "platform/base/SystemLibrary.h"
#include "platform/network/NetworkConfiguration.h"

namespace vantora {

namespace {

// A notification that signals sooner than this after it was asked for is taken for one that does not wait.
constexpr ULONGLONG kQuickSignalMs = 100;
// This many of them in a row and the thread polls instead.
constexpr int kQuickSignalsBeforePolling = 3;

using TCancelIPChangeNotify = BOOL(WINAPI*)(LPOVERLAPPED);

// One registration: the overlapped block must outlive the request, so a request that cannot be cancelled
// keeps its block for the rest of the run.
struct TRegistration {
    OVERLAPPED Overlapped{};
    TKernelHandle Event{CreateEventW(nullptr, FALSE, FALSE, nullptr)};
};

} // namespace

TNetworkChangeNotifier::TNetworkChangeNotifier(ISynchronizer* ASync, TOnChange AOnChange,
                                               std::uint32_t APollMs)
    : FSync(ASync), FOnChange(std::move(AOnChange)), FPollMs(APollMs),
      FStopEvent(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
    FThread = std::jthread([this](std::stop_token AStop) { Watch(AStop); });
}

TNetworkChangeNotifier::~TNetworkChangeNotifier() {
    FThread.request_stop(); // abandons a hand-over that has not started
    if (FStopEvent) SetEvent(FStopEvent.Get());
    if (FThread.joinable()) FThread.join();
}

void TNetworkChangeNotifier::Raise(std::uint32_t ARes, std::stop_token AStop) {
    if (!FOnChange) return;
    if (FSync)
        FSync->Synchronize([&] { FOnChange(*this, ARes); }, AStop);
    else
        FOnChange(*this, ARes);
}

bool TNetworkChangeNotifier::WaitForNotification(std::stop_token AStop, bool& AChanged) {
    AChanged = false;
    auto reg = std::make_unique<TRegistration>();
    if (!reg->Event) return false;
    reg->Overlapped.hEvent = reg->Event.Get();
    HANDLE handle = nullptr;
    const DWORD result = NotifyAddrChange(&handle, &reg->Overlapped);
    if (result != NO_ERROR && result != ERROR_IO_PENDING) return false;
    const HANDLE waits[2] = {reg->Event.Get(), FStopEvent.Get()};
    const DWORD woke = WaitForMultipleObjects(2, waits, FALSE, INFINITE);
    if (woke != WAIT_OBJECT_0 || AStop.stop_requested()) {
        static const auto cancel =
            BindSystemFunction<TCancelIPChangeNotify>(L"iphlpapi.dll", "CancelIPChangeNotify");
        if (!cancel || !cancel(&reg->Overlapped)) reg.release(); // the request may still write into it
        return true;
    }
    AChanged = true;
    return true;
}

void TNetworkChangeNotifier::Watch(std::stop_token AStop) {
    FThreadId = GetCurrentThreadId();
    std::wstring last = AddressFingerprint();
    int quick = 0;
    while (!AStop.stop_requested()) {
        if (!FPolling) {
            const ULONGLONG asked = GetTickCount64();
            bool changed = false;
            if (!WaitForNotification(AStop, changed)) {
                FPolling = true;
                continue;
            }
            if (!changed) break;
            std::wstring now = AddressFingerprint();
            if (GetTickCount64() - asked < kQuickSignalMs) {
                // Signalled at once: a change only when the addresses say so.
                if (++quick >= kQuickSignalsBeforePolling) FPolling = true;
                if (now == last) continue;
            } else {
                quick = 0;
            }
            last = std::move(now);
            Raise(NO_ERROR, AStop);
            continue;
        }
        if (WaitForSingleObject(FStopEvent.Get(), FPollMs) != WAIT_TIMEOUT) break;
        std::wstring now = AddressFingerprint();
        if (now != last) {
            last = std::move(now);
            Raise(0, AStop);
        }
    }
}

} // namespace vantora
