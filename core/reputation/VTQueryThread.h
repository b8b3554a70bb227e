#pragma once
// Background queries of file reports: a short-lived thread asks the service for a batch of hashes and hands
// the answers to the report cache on the UI thread. At most one such thread runs in the process at a time; a
// process-wide counter tells the main window whether one is under way.
//
// The main window owns one TVTQueries. At shutdown it calls Shutdown (or destroys it): hand-overs and
// back-offs are abandoned, finished threads are waited for, and a thread still inside its HTTP request is
// left to end on its own; it then touches nothing but its own shared state.
#include <chrono>
#include <functional>
#include <memory>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "core/reputation/HttpTransport.h"
#include "core/base/Synchronizer.h"
#include "core/reputation/VirusTotalCache.h"

namespace vantora {

// Creates the transport of one query (one per thread, like the client it serves).
using THttpTransportFactory = std::function<std::shared_ptr<IHttpTransport>()>;

// Debug-mode thread naming, called on the query thread: Describe when it starts ("TVTQueryThread(%d)" with
// the number of hashes), Forget when it ends. Never called after Shutdown has returned.
struct TVTQueryHooks {
    std::function<void(const std::wstring& AText)> Describe;
    std::function<void()> Forget;
};

// Waits ADelay unless AStop is requested first. Tests replace the 10 s back-off with their own.
using TVTBackOffWait = std::function<void(std::chrono::milliseconds ADelay, std::stop_token AStop)>;

// Number of query threads running in this process (atomic).
int VTQueryThreadsRunning();
// False when no query may be started with this key: there is no built-in key, so an empty one means none.
bool VTQueryAllowed(std::wstring_view AVTAPIKey);

class TVTQueries {
public:
    // How long a query thread waits before it ends after a batch that got no answer (rate limit, refused,
    // connection failure, unreadable answer); no other query starts meanwhile.
    static constexpr std::chrono::milliseconds BackOff{10000};

    TVTQueries(ISynchronizer* ASync, TvtFileReportCache* ACache, THttpTransportFactory ATransport);
    ~TVTQueries();
    TVTQueries(const TVTQueries&) = delete;
    TVTQueries& operator=(const TVTQueries&) = delete;

    // Settings for threads started afterwards.
    void SetServiceAddress(std::wstring_view AValue);
    void SetHooks(TVTQueryHooks AHooks);
    void SetBackOffWait(TVTBackOffWait AWait);

    // Starts a query thread for ASHA1 unless the key is empty, the batch is empty or a query thread is
    // already running in the process. True when one was started.
    bool StartQuery(std::wstring_view AVTAPIKey, std::vector<std::wstring> ASHA1);

    // See the header comment; waits up to ATimeout for threads past their request. Idempotent; no query
    // starts afterwards.
    void Shutdown(std::chrono::milliseconds ATimeout = std::chrono::milliseconds(3000));

    // Threads started by this object that have not ended.
    int Running() const;

    // Shared with the threads; defined with them.
    struct TState;

private:
    std::shared_ptr<TState> FState;
};

// True when the answer AResult to a batch of AHashCount hashes calls for the back-off: it lacks records (an
// unreadable answer ends the batch) or holds an error record (a refused or failed request carries no hash).
bool VTQueryNeedsBackOff(const TvtFileReports& AResult, std::size_t AHashCount);

} // namespace vantora
