/*
 * Checks the process-wide exception hook through RunGuarded. When the callable throws, RunGuarded
 * returns false and passes "name: message" to the hook, and it returns true and reports nothing
 * when the callable returns normally. The fixture installs a hook that collects lines and removes
 * it in TearDown. The tests cover UTF-8 messages, exceptions not derived from std::exception, a
 * throwing or absent hook, and reports from other threads.
 */
#include "core/base/ExceptionHook.h"
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace vantora;

namespace {

struct ExceptionHook : testing::Test {
    std::vector<std::wstring> FLines;
    void SetUp() override {
        SetExceptionHook([this](const std::wstring& t) { FLines.push_back(t); });
    }
    // An empty hook is installed so later tests do not call a lambda holding this destroyed
    // fixture.
    void TearDown() override { SetExceptionHook({}); }
};

} // namespace

TEST_F(ExceptionHook, ReportsWhatAndPlaceOfEachExceptionKind) {
    struct Case {
        std::function<void()> Throw;
        std::wstring Expected;
    };
    // Messages are decoded as UTF-8 into wide text, and a byte that is not valid UTF-8 becomes
    // U+FFFD. A thrown int yields "unknown exception".
    const Case cases[] = {
        {[] { throw std::runtime_error("no such key"); }, L"TTask.Autoruns: no such key"},
        {[] {
             // The literal is split because a \x escape would also consume a following hex digit
             // such as 'e'.
             throw std::runtime_error("Gr\xC3\xBC\xC3\x9F"
                                      "e");
         },
         L"TTask.Autoruns: Gr\u00FC\u00DFe"},
        {[] { throw std::runtime_error("bad \xFF byte"); }, L"TTask.Autoruns: bad \uFFFD byte"},
        {[] { throw 42; }, L"TTask.Autoruns: unknown exception"},
    };
    for (const auto& c : cases) {
        FLines.clear();
        EXPECT_FALSE(RunGuarded(L"TTask.Autoruns", c.Throw));
        ASSERT_EQ(FLines.size(), 1u);
        EXPECT_EQ(FLines[0], c.Expected);
    }
    FLines.clear();
    EXPECT_TRUE(RunGuarded(L"x", [] {}));
    EXPECT_TRUE(FLines.empty());
}

TEST_F(ExceptionHook, AThrowingHookOrNoHookIsSwallowed) {
    // Neither the hook's own exception nor the lack of a hook escapes RunGuarded; the result is
    // still false.
    SetExceptionHook([](const std::wstring&) { throw std::logic_error("hook broken"); });
    EXPECT_FALSE(RunGuarded(L"a", [] { throw std::runtime_error("x"); }));
    SetExceptionHook({});
    EXPECT_FALSE(RunGuarded(L"b", [] { throw std::runtime_error("y"); }));
}

TEST_F(ExceptionHook, ReportsFromOtherThreads) {
    // The hook is shared by all threads, so a report from the worker reaches the fixture's list.
    std::thread t([] { RunGuarded(L"worker", [] { throw std::runtime_error("boom"); }); });
    t.join();
    ASSERT_EQ(FLines.size(), 1u);
    EXPECT_EQ(FLines[0], L"worker: boom");
}
