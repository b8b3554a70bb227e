#include "ui/tasks/TaskPool.h"
#include <windows.h>
#include <objbase.h>
#include <algorithm>
#include "platform/base/SystemLibrary.h"

namespace vantora {

namespace {

// COM for the length of one task: each task may use COM objects of its own apartment kind.
class TComScope {
public:
    TComScope() : FInitialised(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED))) {}
    ~TComScope() {
        if (FInitialised) CoUninitialize();
    }
    TComScope(const TComScope&) = delete;
    TComScope& operator=(const TComScope&) = delete;

private:
    bool FInitialised;
};

using SetThreadDescriptionFn = HRESULT(WINAPI*)(HANDLE, PCWSTR);

} // namespace

bool TTask::Finished() const {
    std::lock_guard lock(FLock);
    return FFinished;
}

void TTask::Wait() const {
    std::unique_lock lock(FLock);
    FDone.wait(lock, [this] { return FFinished; });
}

void TTask::MarkFinished() {
    {
        std::lock_guard lock(FLock);
        FFinished = true;
        FWork = nullptr;
    }
    FDone.notify_all();
}

TTaskPool::TTaskPool(unsigned AThreads, std::chrono::milliseconds AIdleExit)
    : FMaxThreads(std::max(AThreads, 1u)), FIdleExit(AIdleExit) {}

TTaskPool::~TTaskPool() {
    std::deque<std::shared_ptr<TTask>> dropped;
    {
        std::lock_guard lock(FLock);
        FStopping = true;
        dropped.swap(FQueue);
        for (auto& t : FRunning)
            t->Cancel();
    }
    FWake.notify_all();
    for (auto& t : dropped) {
        t->Cancel();
        t->MarkFinished();
    }
    // No thread starts once stopping is set, so the list no longer changes.
    for (auto& w : FWorkers)
        w.Thread.join();
}

std::size_t TTaskPool::ThreadCount() const {
    std::lock_guard lock(FLock);
    return static_cast<std::size_t>(
        std::count_if(FWorkers.begin(), FWorkers.end(), [](const TWorker& w) { return !w.Ended; }));
}

void TTaskPool::SetThreadNamer(TThreadNamer ANamer) {
    std::lock_guard lock(FLock);
    FNamer = std::move(ANamer);
}

void TTaskPool::NameCurrentThread(const std::wstring& AName) {
    static const auto fn =
        BindSystemFunction<SetThreadDescriptionFn>(L"kernel32.dll", "SetThreadDescription");
    if (fn) fn(GetCurrentThread(), AName.c_str());
}

std::shared_ptr<TTask> TTaskPool::Run(std::wstring AName, std::function<void(std::stop_token)> AWork) {
    auto task = std::make_shared<TTask>(std::move(AName));
    task->FWork = std::move(AWork);
    std::list<TWorker> ended;
    {
        std::lock_guard lock(FLock);
        if (FStopping) {
            task->Cancel();
            task->MarkFinished();
            return task;
        }
        FQueue.push_back(task);
        // Threads whose loop ended are joined here (they no longer touch the pool), and a thread is started
        // when every running one is busy.
        for (auto it = FWorkers.begin(); it != FWorkers.end();) {
            auto next = std::next(it);
            if (it->Ended) ended.splice(ended.end(), FWorkers, it);
            it = next;
        }
        if (FIdle < FQueue.size() && FWorkers.size() < FMaxThreads) {
            TWorker& w = FWorkers.emplace_back();
            try {
                w.Thread = std::thread([this, &w] { ThreadLoop(w); });
            } catch (const std::system_error&) {
                // No thread to be had now: the task waits for a running thread or the next Run.
                FWorkers.pop_back();
            }
        }
    }
    FWake.notify_one();
    for (auto& w : ended)
        w.Thread.join();
    return task;
}

void TTaskPool::ThreadLoop(TWorker& ASelf) {
    for (;;) {
        std::shared_ptr<TTask> task;
        TThreadNamer namer;
        {
            std::unique_lock lock(FLock);
            ++FIdle;
            FWake.wait_for(lock, FIdleExit, [this] { return FStopping || !FQueue.empty(); });
            --FIdle;
            if (FQueue.empty()) {
                // Stopping, or without work for the idle time: the thread ends.
                ASelf.Ended = true;
                return;
            }
            task = std::move(FQueue.front());
            FQueue.pop_front();
            FRunning.push_back(task);
            namer = FNamer;
        }
        const std::wstring place = L"TTask." + task->Name();
        if (namer) RunGuarded(place, [&] { namer(place); });
        if (!task->Cancelled()) {
            TComScope com;
            RunGuarded(place, [&] { task->FWork(task->FStop.get_token()); });
        }
        {
            std::lock_guard lock(FLock);
            std::erase(FRunning, task);
        }
        task->MarkFinished();
    }
}

} // namespace vantora
