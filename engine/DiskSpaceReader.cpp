#include "engine/DiskSpaceReader.h"
#include <condition_variable>
#include <mutex>
#include <thread>

namespace vantora {

// Shared with the worker, which may outlive the reader while a disk does not answer.
struct TDiskSpaceReader::TState {
    TSource Source;
    std::chrono::milliseconds IdleExit;
    mutable std::mutex Lock;
    std::condition_variable Wake;
    std::wstring Requested;
    bool Pending = false, Running = false, Stopping = false;
    std::wstring AnswerRoot;
    std::optional<TDiskSpace> Last;
};

void TDiskSpaceReader::Loop(const std::shared_ptr<TState>& AState) {
    TState& s = *AState;
    std::wstring root;
    std::unique_lock lock(s.Lock);
    for (;;) {
        if (!s.Wake.wait_for(lock, s.IdleExit, [&] { return s.Pending || s.Stopping; }) || s.Stopping) {
            s.Running = false;
            return;
        }
        s.Pending = false;
        root.assign(s.Requested);
        lock.unlock();
        TDiskSpace space;
        try {
            space = s.Source(root);
        } catch (...) {
            space = {};
        }
        lock.lock();
        s.AnswerRoot.assign(root);
        s.Last = space;
    }
}

TDiskSpaceReader::TDiskSpaceReader(TSource ASource, std::chrono::milliseconds AIdleExit)
    : FState(std::make_shared<TState>()) {
    FState->Source = std::move(ASource);
    FState->IdleExit = AIdleExit;
}

TDiskSpaceReader::~TDiskSpaceReader() {
    {
        std::lock_guard lock(FState->Lock);
        FState->Stopping = true;
    }
    FState->Wake.notify_all();
}

void TDiskSpaceReader::Request(const std::wstring& ARoot) {
    {
        std::lock_guard lock(FState->Lock);
        if (FState->Requested != ARoot) FState->Requested.assign(ARoot);
        FState->Pending = true;
        if (!FState->Running) {
            try {
                // Detached: the thread holds the state, so a read that never returns blocks no one, not even
                // the program's end.
                std::thread(Loop, FState).detach();
                FState->Running = true;
            } catch (...) {
                // No thread to be had: asked again on the next request.
                FState->Pending = false;
            }
            return;
        }
    }
    FState->Wake.notify_one();
}

std::optional<TDiskSpace> TDiskSpaceReader::Answer(const std::wstring& ARoot) const {
    std::lock_guard lock(FState->Lock);
    if (!FState->Last || FState->AnswerRoot != ARoot) return std::nullopt;
    return FState->Last;
}

void TDiskSpaceReader::Forget() {
    std::lock_guard lock(FState->Lock);
    FState->Last.reset();
}

bool TDiskSpaceReader::Working() const {
    std::lock_guard lock(FState->Lock);
    return FState->Running;
}

} // namespace vantora
