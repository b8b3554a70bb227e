#pragma once
// The name queries that can hang run here: on one long-lived worker thread, handed a whole batch at a time
// (one hand-over per batch, not per handle), each query with a time limit. A worker whose query outlives
// the limit is abandoned where it stands: it keeps what it needs, stops at its next step if it ever
// returns, and a fresh worker takes the rest of the batch. No thread is ever ended from outside (a thread
// killed inside the kernel can leave a lock held for good), and the caller never waits longer than the
// limit for one query.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include <windows.h>

namespace vantora {

// One object to ask about; the object is a handle of this process that the caller keeps open until the
// batch returns.
struct TNameJob {
    HANDLE Object = nullptr;
    bool File = false;         // read the position too, and apply the rules for file names
    bool PositionOnly = false; // a file whose name is known: the position alone
    std::uint32_t Access = 0;  // the handle's granted access (for the file rules)
    // Results.
    bool Done = false;    // the query ran to its end (whatever it found)
    bool Skipped = false; // not asked: the kind of object may block a name query
    // The query outlived the limit. The object now belongs to the abandoned worker (its query may still use
    // it; it closes it should it ever return): the caller must not close it.
    bool Abandoned = false;
    std::optional<std::wstring> Name;
    std::int64_t Position = -1;
};

// What is asked for one job (the system's queries; tests put in one that blocks).
using TNameJobRunner = std::function<void(TNameJob& AJob)>;
void RunSystemNameJob(TNameJob& AJob);

class TNameQueryWorker {
public:
    explicit TNameQueryWorker(std::chrono::milliseconds ALimit = std::chrono::milliseconds(100),
                              TNameJobRunner ARunner = RunSystemNameJob);
    // An idle worker is asked to end and joined; an abandoned one is already on its own.
    ~TNameQueryWorker();
    TNameQueryWorker(const TNameQueryWorker&) = delete;
    TNameQueryWorker& operator=(const TNameQueryWorker&) = delete;

    // Runs the jobs in order and fills their results; a job that outlives the limit comes back Abandoned.
    void Run(std::vector<TNameJob>& AJobs);
    // The number of worker threads started so far (1 + the number of abandoned workers, once any ran).
    std::uint32_t WorkersStarted() const noexcept { return FStarted; }
    std::uint32_t Abandoned() const noexcept { return FAbandoned; }
    std::chrono::milliseconds Limit() const noexcept { return FLimit; }

private:
    struct TBatch;
    struct TThreadState;
    void StartWorker();

    std::chrono::milliseconds FLimit;
    TNameJobRunner FRunner;
    std::shared_ptr<TThreadState> FState;
    std::uint32_t FStarted = 0, FAbandoned = 0;
};

} // namespace vantora
