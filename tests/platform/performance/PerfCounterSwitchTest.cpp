// Switching the system's counter providers back on, against a copy of the services key under a test key.
#include <gtest/gtest.h>
#include <windows.h>
#include <optional>
#include <utility>
#include "platform/performance/PerfCounterSwitch.h"
#include "platform/base/UniqueHandle.h"

using namespace vantora;

namespace {

const std::wstring kRoot = L"Software\\VantoraTest\\PerfCounterSwitch";

void SetValue(const std::wstring& AProvider, DWORD AType, const void* AData, DWORD ASize) {
    TRegKey key;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, (kRoot + L"\\" + AProvider + L"\\Performance").c_str(), 0,
                              nullptr, 0, KEY_ALL_ACCESS, nullptr, key.Put(), nullptr),
              ERROR_SUCCESS);
    if (!AData) return;
    ASSERT_EQ(RegSetValueExW(key.Get(), L"Disable Performance Counters", 0, AType,
                             static_cast<const BYTE*>(AData), ASize),
              ERROR_SUCCESS);
}

// The value as it is now: its type and number, or nothing.
std::optional<std::pair<DWORD, DWORD>> Value(const std::wstring& AProvider) {
    DWORD type = 0, data = 0, size = sizeof data;
    if (RegGetValueW(HKEY_CURRENT_USER, (kRoot + L"\\" + AProvider + L"\\Performance").c_str(),
                     L"Disable Performance Counters", RRF_RT_ANY, &type, &data, &size) != ERROR_SUCCESS)
        return std::nullopt;
    return std::make_pair(type, data);
}

} // namespace

TEST(PerfCounterSwitch, ZeroesOnlyTheValuesThatAreThere) {
    RegDeleteTreeW(HKEY_CURRENT_USER, kRoot.c_str());
    const DWORD one = 1, zero = 0;
    SetValue(L"PerfOS", REG_DWORD, &one, sizeof one);
    SetValue(L"PerfProc", REG_SZ, L"1", 4);             // a text value counts as there
    SetValue(L"PerfDisk", REG_DWORD, nullptr, 0);       // the key without the value
    SetValue(L"PerfNetX", REG_DWORD, &one, sizeof one); // not one of the providers
    SetValue(L"PerfNet", REG_DWORD, &zero, sizeof zero);

    const auto switched = ReenablePerformanceCounters(HKEY_CURRENT_USER, kRoot);
    EXPECT_EQ(switched, (std::vector<std::wstring>{L"PerfOS", L"PerfProc"}));
    EXPECT_EQ(Value(L"PerfOS"), std::make_pair(DWORD{REG_DWORD}, DWORD{0}));
    EXPECT_EQ(Value(L"PerfProc"), std::make_pair(DWORD{REG_DWORD}, DWORD{0}));
    EXPECT_EQ(Value(L"PerfNet"), std::make_pair(DWORD{REG_DWORD}, DWORD{0}));
    EXPECT_FALSE(Value(L"PerfDisk")) << "no value is created";
    EXPECT_EQ(Value(L"PerfNetX"), std::make_pair(DWORD{REG_DWORD}, DWORD{1}));
    // A missing services key changes nothing and reports nothing.
    EXPECT_TRUE(ReenablePerformanceCounters(HKEY_CURRENT_USER, kRoot + L"\\Missing").empty());
    RegDeleteTreeW(HKEY_CURRENT_USER, kRoot.c_str());
}
