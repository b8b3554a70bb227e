#pragma once
// An update agent that answers with the test's records, optionally failing after them.
#include <atomic>
#include <thread>
#include <string>
#include <vector>
#include "core/updates/UpdateAgent.h"

namespace vantora::test {

class TFakeUpdateAgent final : public IUpdateAgent {
public:
    std::vector<TUpdateHistoryRecord> History;
    std::vector<TAgentUpdate> Updates;
    std::wstring HistoryError, SearchError; // non-empty: the call fails after handing out its records
    std::wstring LastCriteria;
    bool LastOnline = false;
    std::atomic<int> Searches = 0;
    // While set, a search waits until it is cleared (a scan that takes a while).
    std::atomic<bool> Hold = false;

    bool ReadHistory(std::vector<TUpdateHistoryRecord>& AHistory, std::wstring& AError) override {
        AHistory.insert(AHistory.end(), History.begin(), History.end());
        AError = HistoryError;
        return HistoryError.empty();
    }
    bool Search(bool AOnline, const std::wstring& ACriteria, std::vector<TAgentUpdate>& AUpdates,
                std::wstring& AError) override {
        ++Searches;
        while (Hold)
            std::this_thread::yield();
        LastOnline = AOnline;
        LastCriteria = ACriteria;
        AUpdates.insert(AUpdates.end(), Updates.begin(), Updates.end());
        AError = SearchError;
        return SearchError.empty();
    }
};

} // namespace vantora::test
