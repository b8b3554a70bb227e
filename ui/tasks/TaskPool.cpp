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

TTaskPool::TTaskPool(unsigned AThreads) {
    for (unsigned i = 0; i < std::max(AThreads, 1u); ++i)
        FThreads.emplace_back([this] { ThreadLoop(); });
}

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
    for (auto& th : FThreads)
        th.join();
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
    {
        std::lock_guard lock(FLock);
        if (FStopping) {
            task->Cancel();
            task->MarkFinished();
            return task;
        }
        FQueue.push_back(task);
    }
    FWake.notify_one();
    return task;
}

void TTaskPool::ThreadLoop() {
    for (;;) {
        std::shared_ptr<TTask> task;
        TThreadNamer namer;
        {
            std::unique_lock lock(FLock);
            FWake.wait(lock, [this] { return FStopping || !FQueue.empty(); });
            if (FQueue.empty()) return; // stopping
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
