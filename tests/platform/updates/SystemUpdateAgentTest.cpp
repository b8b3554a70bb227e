#include "platform/updates/SystemUpdateAgent.h"
#include <gtest/gtest.h>
#include <windows.h>
#include <objbase.h>

using namespace vantora;

// Under Wine the agent's object exists but cannot bind its names: both calls fail with a readable reason
// and hand out nothing. On Windows they succeed.
TEST(SystemUpdateAgent, FailsWithItsReasonWhereTheAgentCannotBind) {
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    const auto agent = SystemUpdateAgent();
    std::vector<TUpdateHistoryRecord> history;
    std::vector<TAgentUpdate> updates;
    std::wstring historyError, searchError;
    const bool read = agent->ReadHistory(history, historyError);
    const bool searched = agent->Search(false, L"IsInstalled=0 and IsHidden=0", updates, searchError);
    const bool wine = GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
    if (wine) {
        EXPECT_FALSE(read);
        EXPECT_FALSE(searched);
        EXPECT_FALSE(historyError.empty());
        EXPECT_FALSE(searchError.empty());
        EXPECT_TRUE(updates.empty());
    } else {
        EXPECT_TRUE(read) << std::string(historyError.begin(), historyError.end());
    }
    if (SUCCEEDED(com)) CoUninitialize();
}
