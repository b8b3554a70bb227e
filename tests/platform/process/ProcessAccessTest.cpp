/*
 * Tests the order in which OpenProcessBestAccess and OpenThreadBestAccess fall back from one
 * requested access mask to the next. A fake IProcessOpener answers each request through its Grant
 * callback and records every mask it is asked for. Each case then compares that exact sequence,
 * the handle's validity and the last error with what it expects. The second test also calls both
 * functions against the real system, using this process and this thread.
 */
#include "platform/process/ProcessAccess.h"
#include <gtest/gtest.h>
#include <functional>
#include <vector>

using namespace vantora;

namespace {

// Grants what grant() allows and records every request; a granted open returns a real (event) handle.
class TFakeOpener final : public IProcessOpener {
public:
    // Called once per request. Returning nonzero makes the open fail with that value as the last
    // error, so a case chooses which rung of the ladder succeeds.
    std::function<DWORD(DWORD access)> Grant; // 0 to grant, else the error to fail with
    std::vector<DWORD> Requests;

    HANDLE OpenProcess(DWORD access, DWORD) override { return Open(access); }
    HANDLE OpenThread(DWORD access, DWORD) override { return Open(access); }

private:
    // A granted open returns a fresh unnamed event. It only has to be a valid handle for Valid()
    // to report; the requested access is not applied to it.
    HANDLE Open(DWORD access) {
        Requests.push_back(access);
        if (DWORD error = Grant(access)) {
            ::SetLastError(error);
            return nullptr;
        }
        return ::CreateEventW(nullptr, FALSE, FALSE, nullptr);
    }
};

} // namespace

TEST(ProcessAccess, ClimbsDownTheLadderUntilARightIsGranted) {
    constexpr DWORD kExtra = 0x0001; // PROCESS_TERMINATE
    struct TCase {
        const char* What;
        std::function<DWORD(DWORD)> Grant;
        bool Opened;
        std::vector<DWORD> Requests;
        DWORD Error;
    };
    // Only the lowest rung is granted, so the expected list shows every rung tried, in order, each
    // with kExtra added.
    const auto onlyLimited = [](DWORD a) { return a == (0x1000 | kExtra) ? 0u : DWORD(ERROR_ACCESS_DENIED); };
    const std::vector<TCase> cases = {
        {"full access", [](DWORD) { return 0u; }, true, {0x1FFFFF | kExtra}, 0},
        {"protected process: limited query only",
         onlyLimited,
         true,
         {0x1FFFFF | kExtra, 0x418 | kExtra, 0x400 | kExtra, 0x1000 | kExtra},
         0},
        {"other user's process: query",
         [](DWORD a) { return a == (0x400 | kExtra) ? 0u : DWORD(ERROR_ACCESS_DENIED); },
         true,
         {0x1FFFFF | kExtra, 0x418 | kExtra, 0x400 | kExtra},
         0},
        {"nothing granted",
         [](DWORD) { return DWORD(ERROR_ACCESS_DENIED); },
         false,
         {0x1FFFFF | kExtra, 0x418 | kExtra, 0x400 | kExtra, 0x1000 | kExtra},
         ERROR_ACCESS_DENIED},
        // A process that ended after the snapshot: the first answer says so and no lesser right is tried.
        {"vanished",
         [](DWORD) { return DWORD(ERROR_INVALID_PARAMETER); },
         false,
         {0x1FFFFF | kExtra},
         ERROR_INVALID_PARAMETER},
    };
    // A new fake for each case keeps one case's Requests out of the next.
    for (const TCase& c : cases) {
        TFakeOpener fake;
        fake.Grant = c.Grant;
        TKernelHandle h = OpenProcessBestAccess(1234, kExtra, fake);
        // The last error is read straight after the call, before any EXPECT macro runs.
        const DWORD error = ::GetLastError();
        EXPECT_EQ(h.Valid(), c.Opened) << c.What;
        EXPECT_EQ(fake.Requests, c.Requests) << c.What;
        if (!c.Opened) {
            EXPECT_EQ(error, c.Error) << c.What;
        }
    }
}

TEST(ProcessAccess, ThreadLadderAndTheRealCall) {
    TFakeOpener fake;
    fake.Grant = [](DWORD a) { return a == 0x800 ? 0u : DWORD(ERROR_ACCESS_DENIED); };
    EXPECT_TRUE(OpenThreadBestAccess(99, 0, fake).Valid());
    // Threads have their own three-rung ladder. With only the last rung granted, all three masks
    // appear in order.
    EXPECT_EQ(fake.Requests, (std::vector<DWORD>{0x1F03FF, 0x40, 0x800}));

    TKernelHandle self = OpenProcessBestAccess(::GetCurrentProcessId(), 0);
    ASSERT_TRUE(self.Valid());
    EXPECT_EQ(::GetProcessId(self.Get()), ::GetCurrentProcessId());
    EXPECT_TRUE(OpenThreadBestAccess(::GetCurrentThreadId(), 0).Valid());
    EXPECT_FALSE(OpenProcessBestAccess(0xFFFFFFF0, 0).Valid()); // no such process
}
