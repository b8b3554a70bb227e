#include "platform/handles/NameQueryWorker.h"
#include "core/handles/NameQueryRules.h"
#include "platform/handles/HandleQueries.h"
#include "platform/base/UniqueHandle.h"
#include <atomic>
#include <mutex>
#include <thread>

namespace vantora {

void RunSystemNameJob(TNameJob& AJob) {
    if (AJob.File) {
        std::optional<std::uint32_t> device;
        bool asked = false;
        for (;;) {
            const TNameQueryDecision d = DecideFileNameQuery(AJob.Access, device, asked);
            if (d == nqdSkip) {
                AJob.Skipped = true;
                return;
            }
            if (d == nqdQuery) break;
            device = QueryFileDeviceType(AJob.Object);
            asked = true;
        }
        if (auto position = QueryFilePosition(AJob.Object)) AJob.Position = *position;
        if (AJob.PositionOnly) return;
        AJob.Name = QueryObjectName(AJob.Object);
        // Without an object name, the path inside the volume is better than nothing.
        if (!AJob.Name || AJob.Name->empty()) {
            if (auto name = QueryFileName(AJob.Object)) AJob.Name = std::move(name);
        }
        return;
    }
    AJob.Name = QueryObjectName(AJob.Object);
}

// One batch, shared by the caller and the worker: the caller may leave while the worker still holds it.
struct TNameQueryWorker::TBatch {
    std::vector<TNameJob> Jobs;
    std::atomic<std::size_t> Started{0};    // jobs begun
    std::atomic<std::size_t> Finished{0};   // jobs ended
    std::atomic<std::int64_t> StartTime{0}; // steady-clock ticks when the latest job began
    std::atomic<bool> Abandoned{false};
    std::size_t StuckAt = static_cast<std::size_t>(-1); // the job whose object the worker must close
    ~TBatch() {
        if (StuckAt < Jobs.size() && Jobs[StuckAt].Object) ::CloseHandle(Jobs[StuckAt].Object);
    }
};

struct TNameQueryWorker::TThreadState {
    TKernelHandle Work{::CreateEventW(nullptr, FALSE, FALSE, nullptr)};
    TKernelHandle Done{::CreateEventW(nullptr, FALSE, FALSE, nullptr)};
    std::mutex Lock;
    std::shared_ptr<TBatch> Batch; // the batch handed over, under Lock
    bool Quit = false;
    std::thread Thread;
};

namespace {
std::int64_t Now() {
    return std::chrono::steady_clock::now().time_since_epoch().count();
}
} // namespace

TNameQueryWorker::TNameQueryWorker(std::chrono::milliseconds ALimit, TNameJobRunner ARunner)
    : FLimit(ALimit), FRunner(std::move(ARunner)) {}

TNameQueryWorker::~TNameQueryWorker() {
    if (!FState) return;
    {
        std::lock_guard lock(FState->Lock);
        FState->Quit = true;
    }
    ::SetEvent(FState->Work.Get());
    if (FState->Thread.joinable()) FState->Thread.join();
}

void TNameQueryWorker::StartWorker() {
    auto state = std::make_shared<TThreadState>();
    // The thread holds the state itself: an abandoned worker outlives this object.
    state->Thread = std::thread([state = state.get(), keep = state, runner = FRunner]() mutable {
        for (;;) {
            ::WaitForSingleObject(state->Work.Get(), INFINITE);
            std::shared_ptr<TBatch> batch;
            {
                std::lock_guard lock(state->Lock);
                if (state->Quit) break;
                batch = std::move(state->Batch);
            }
            if (!batch) continue;
            for (std::size_t i = 0; i < batch->Jobs.size() && !batch->Abandoned.load(); ++i) {
                batch->StartTime.store(Now());
                batch->Started.store(i + 1);
                try {
                    runner(batch->Jobs[i]);
                } catch (...) {
                    // A query that failed leaves the job without a result.
                }
                batch->Finished.store(i + 1);
            }
            // Abandoned: nobody waits any more, and the thread ends (a fresh worker has its place).
            if (batch->Abandoned.load()) break;
            ::SetEvent(state->Done.Get());
        }
        keep.reset();
    });
    FState = std::move(state);
    ++FStarted;
}

void TNameQueryWorker::Run(std::vector<TNameJob>& AJobs) {
    std::size_t from = 0;
    while (from < AJobs.size()) {
        if (!FState) StartWorker();
        auto batch = std::make_shared<TBatch>();
        batch->Jobs.assign(AJobs.begin() + static_cast<std::ptrdiff_t>(from), AJobs.end());
        {
            std::lock_guard lock(FState->Lock);
            FState->Batch = batch;
        }
        ::SetEvent(FState->Work.Get());
        const auto limit = std::chrono::duration_cast<std::chrono::steady_clock::duration>(FLimit).count();
        std::size_t stuck = static_cast<std::size_t>(-1);
        for (;;) {
            // Wait for the end of the batch, but never longer than the running job has left of its limit.
            const std::size_t finished = batch->Finished.load();
            std::int64_t left = limit;
            if (batch->Started.load() > finished) {
                const std::int64_t elapsed = Now() - batch->StartTime.load();
                if (elapsed >= limit) {
                    stuck = finished;
                    break;
                }
                left = limit - elapsed;
            }
            const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                                std::chrono::steady_clock::duration(left))
                                .count();
            if (::WaitForSingleObject(FState->Done.Get(), static_cast<DWORD>(ms + 1)) == WAIT_OBJECT_0) break;
        }
        const std::size_t done = stuck == static_cast<std::size_t>(-1) ? batch->Jobs.size() : stuck;
        for (std::size_t i = 0; i < done; ++i)
            AJobs[from + i] = batch->Jobs[i];
        if (stuck == static_cast<std::size_t>(-1)) return;
        // The worker stays behind with the stuck query; the batch (and with it the object) is its own.
        batch->StuckAt = stuck;
        batch->Abandoned.store(true);
        AJobs[from + stuck].Abandoned = true;
        FState->Thread.detach();
        FState.reset();
        ++FAbandoned;
        from += stuck + 1;
    }
}

} // namespace vantora
