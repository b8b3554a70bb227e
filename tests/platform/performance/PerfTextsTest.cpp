/*
 * Tests ReadPerfTexts against a Perflib-like key that the test builds under HKCU, and checks that
 * the PDH wrapper reports nothing available under Wine. The fixture writes counter and help
 * multi-strings into language subkeys, reads them back through Read with the localized and help
 * flags, and deletes the whole tree in TearDown.
 */
#include "platform/performance/PdhQuery.h"
#include "platform/performance/PerfTexts.h"
#include "platform/base/SystemLibrary.h"
#include "platform/base/UniqueHandle.h"
#include <gtest/gtest.h>

using namespace vantora;

namespace {

// A Perflib-like key of the test's own under HKCU, removed again at the end.
struct PerfTexts : testing::Test {
    // The process id in the key name keeps test processes that run at once from sharing a key.
    std::wstring FKey = L"Software\\VantoraTests\\Perflib" + std::to_wstring(::GetCurrentProcessId());

    void SetValue(const std::wstring& ASub, const wchar_t* AName, DWORD AType, std::wstring_view AData) {
        TRegKey key;
        ASSERT_EQ(::RegCreateKeyExW(HKEY_CURRENT_USER, (FKey + L"\\" + ASub).c_str(), 0, nullptr, 0,
                                    KEY_WRITE, nullptr, key.Put(), nullptr),
                  ERROR_SUCCESS);
        // The byte size is the character count times sizeof(wchar_t).
        ASSERT_EQ(::RegSetValueExW(key.Get(), AName, 0, AType, reinterpret_cast<const BYTE*>(AData.data()),
                                   DWORD(AData.size() * sizeof(wchar_t))),
                  ERROR_SUCCESS);
    }
    void TearDown() override { ::RegDeleteTreeW(HKEY_CURRENT_USER, FKey.c_str()); }
    TCounterNameTable Read(bool ALocalized, bool AHelp = false) {
        return ReadPerfTexts(ALocalized, AHelp, HKEY_CURRENT_USER, FKey);
    }
};

// n is std::size of the array and counts the literal's implicit final NUL. Dropping it leaves the
// data ending in the explicit double NUL that ends a multi-string.
constexpr std::wstring_view Multi(const wchar_t* s, std::size_t n) {
    return {s, n - 1};
}

} // namespace

TEST_F(PerfTexts, ReadsEnglishAndTheLocalLanguage) {
    static const wchar_t en[] = L"2\0System\0"
                                L"4\0Memory\0\0";
    static const wchar_t de[] = L"2\0System\0"
                                L"4\0Speicher\0\0";
    static const wchar_t cur[] = L"4\0Mémoire\0\0";
    static const wchar_t help[] = L"3\0Help for System\0\0";
    SetValue(L"009", L"Counter", REG_MULTI_SZ, Multi(en, std::size(en)));
    SetValue(L"009", L"Help", REG_MULTI_SZ, Multi(help, std::size(help)));
    SetValue(L"007", L"Counter", REG_MULTI_SZ, Multi(de, std::size(de)));

    EXPECT_EQ(Read(false).TextOf(L"4"), L"Memory");
    // Only 007 has a Help value missing, so the localized help read below finds nothing.
    EXPECT_EQ(Read(true).TextOf(L"4"), L"Speicher"); // the first language other than 009
    EXPECT_EQ(Read(false, true).TextOf(L"3"), L"Help for System");
    EXPECT_TRUE(Read(true, true).Empty());

    // Once CurrentLanguage exists, the localized read takes its text instead of 007's.
    SetValue(L"CurrentLanguage", L"Counter", REG_MULTI_SZ, Multi(cur, std::size(cur)));
    EXPECT_EQ(Read(true).TextOf(L"4"), L"Mémoire");

    // A REG_SZ value in place of the multi-string yields an empty table, as does a missing key.
    SetValue(L"009", L"Counter", REG_SZ, L"2"); // not a multi-string
    EXPECT_TRUE(Read(false).Empty());
    EXPECT_TRUE(ReadPerfTexts(false, false, HKEY_CURRENT_USER, FKey + L"Missing").Empty());
}

// Asserts the run is under Wine. Every query operation must then report failure.
TEST(PdhQuery, TheLibraryCountsAsMissingUnderWine) {
    ASSERT_TRUE(IsRunningUnderWine());
    EXPECT_FALSE(PerformanceDataAvailable());
    auto query = CreatePdhQuery();
    EXPECT_FALSE(query->CanCollect());
    EXPECT_FALSE(query->CanAdd());
    EXPECT_FALSE(query->Collect());
    EXPECT_FALSE(query->ObjectInstances(L"Processor"));
    EXPECT_FALSE(query->ExpandWildCard(L"\\Processor(*)\\% Processor Time"));
}
