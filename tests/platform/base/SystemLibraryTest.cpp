/*
 * Checks that system functions bind by library and name, that a missing function or library gives
 * null, and that a kernel handle owner hands its handle on when moved and closes it once on reset,
 * with INVALID_HANDLE_VALUE not valid.
 */
#include "platform/base/SystemLibrary.h"
#include "platform/base/UniqueHandle.h"
#include <gtest/gtest.h>

using namespace vantora;

TEST(SystemLibrary, BindsExistingFunctionsAndReportsMissingOnes) {
    using GetTickCount64Fn = ULONGLONG(WINAPI*)();
    auto fn = BindSystemFunction<GetTickCount64Fn>(L"kernel32.dll", "GetTickCount64");
    ASSERT_NE(fn, nullptr);
    EXPECT_GT(fn(), 0u);
    EXPECT_EQ(BindSystemFunction<GetTickCount64Fn>(L"kernel32.dll", "NoSuchFunctionAnywhere"), nullptr);
    EXPECT_EQ(SystemLibrary(L"no-such-library-vantora.dll"), nullptr);
}

TEST(UniqueHandle, ClosesOnResetAndMovesOwnership) {
    TKernelHandle ev(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    ASSERT_TRUE(ev.Valid());
    HANDLE raw = ev.Get();
    TKernelHandle moved(std::move(ev));
    EXPECT_FALSE(ev.Valid());
    EXPECT_EQ(moved.Get(), raw);
    DWORD flags = 0;
    // GetHandleInformation succeeding shows the handle is still open.
    EXPECT_TRUE(::GetHandleInformation(raw, &flags));
    moved.Reset();
    EXPECT_FALSE(::GetHandleInformation(raw, &flags)); // closed exactly once, by its owner
    TKernelHandle invalid(INVALID_HANDLE_VALUE);
    EXPECT_FALSE(invalid.Valid());
}
