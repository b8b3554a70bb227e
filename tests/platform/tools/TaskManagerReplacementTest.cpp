/*
 * Checks that the replacement object removes its "Debugger" value only while RunUnreplaced runs
 * and puts it back afterward. It also checks that a copy left under "Debugger.QRN" by a run that
 * never returned is moved back by RestorePending at the next start. The test tree is wiped around
 * the test, so each run begins with no key.
 */
#include "platform/tools/TaskManagerReplacement.h"
#include <gtest/gtest.h>

using namespace vantora;

namespace {

const wchar_t kReplacementTestRoot[] = L"Software\\VantoraTest";
const wchar_t kReplacementTestKey[] = L"Software\\VantoraTest\\taskmgr.exe";

std::wstring ReplacementValue(const wchar_t* AName) {
    wchar_t value[512] = {};
    DWORD size = sizeof value;
    return RegGetValueW(HKEY_CURRENT_USER, kReplacementTestKey, AName, RRF_RT_REG_SZ, nullptr, value,
                        &size) == ERROR_SUCCESS
               ? value
               : L"<none>";
}

struct TReplacementKey {
    // Deleting in both the constructor and the destructor lets the test start empty even after an
    // earlier run stopped midway.
    TReplacementKey() { RegDeleteTreeW(HKEY_CURRENT_USER, kReplacementTestRoot); }
    ~TReplacementKey() { RegDeleteTreeW(HKEY_CURRENT_USER, kReplacementTestRoot); }
};

} // namespace

TEST(TaskManagerReplacement, AValueTakenAwayByACrashedRunIsPutBackAtTheNextStart) {
    TReplacementKey key;
    TTaskManagerReplacement replacement(L"C:\\V\\QRN64.exe", HKEY_CURRENT_USER, kReplacementTestKey);
    EXPECT_FALSE(replacement.IsReplaced());
    ASSERT_EQ(replacement.SetReplaced(true), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_TRUE(replacement.IsReplaced());

    // The program ends inside the run: the value is gone, its copy stays.
    struct TCrash {};
    // An exception unwinds through RunUnreplaced, so the value is back right after it; the lines
    // below rebuild what a real crash would leave.
    EXPECT_THROW(replacement.RunUnreplaced([] {
        EXPECT_EQ(ReplacementValue(L"Debugger"), L"<none>");
        throw TCrash{};
    }),
                 TCrash);
    // (An exception unwinds and restores; a real crash does not, which the copy below stands for.)
    EXPECT_EQ(ReplacementValue(L"Debugger"), L"\"C:\\V\\QRN64.exe\"");
    RegDeleteKeyValueW(HKEY_CURRENT_USER, kReplacementTestKey, L"Debugger");
    const std::wstring saved = L"\"C:\\V\\QRN64.exe\"";
    // The size counts the terminating null: 16 characters plus one, times two bytes, gives 34
    // bytes.
    RegSetKeyValueW(HKEY_CURRENT_USER, kReplacementTestKey, L"Debugger.QRN", REG_SZ, saved.c_str(),
                    static_cast<DWORD>((saved.size() + 1) * sizeof(wchar_t)));

    TTaskManagerReplacement nextStart(L"C:\\V\\QRN64.exe", HKEY_CURRENT_USER, kReplacementTestKey);
    // Returns true only because a copy was there to move back; the second call below finds none
    // and returns false.
    EXPECT_TRUE(nextStart.RestorePending());
    EXPECT_EQ(ReplacementValue(L"Debugger"), saved);
    EXPECT_EQ(ReplacementValue(L"Debugger.QRN"), L"<none>");
    EXPECT_FALSE(nextStart.RestorePending()) << "once only";
    EXPECT_TRUE(nextStart.IsReplaced());

    // Without a value the run just runs and writes nothing.
    ASSERT_EQ(nextStart.SetReplaced(false), static_cast<DWORD>(ERROR_SUCCESS));
    // With the value cleared, the callback must still run, and nothing may be written in its
    // place.
    bool ran = false;
    nextStart.RunUnreplaced([&] { ran = true; });
    EXPECT_TRUE(ran);
    EXPECT_EQ(ReplacementValue(L"Debugger"), L"<none>");
}
