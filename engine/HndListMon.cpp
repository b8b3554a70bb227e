/*
 * Scans the system-wide handle table once per pass on the monitor thread and keeps the newest
 * result behind FLock. Every accessor copies under that lock, so other threads see either the
 * previous list or the new one, never a half-built list. The constructor sets a 1000 ms wait
 * between passes, and the destructor stops the thread before the members go away.
 */
#include "engine/HndListMon.h"
#include "platform/handles/FileHandleScan.h"

namespace vantora {

THndListMonThread::THndListMonThread(ISynchronizer* ASync) : TMonitorThread(L"THndListMonThread", ASync) {
    SetInterval(1000);
}

THndListMonThread::~THndListMonThread() {
    StopThread();
}

void THndListMonThread::RefreshData() {
    TSystemHandleTypes types;
    {
        std::lock_guard lock(FLock);
        // Copied under the lock, so a SetTypes during a scan takes effect only from the next pass.
        types = FTypes;
    }
    // The scan runs outside the lock (readers wait for at most the swap), on a list of its own.
    std::vector<THandleRecord> list;
    ScanSystemHandles(list, FDecoder, types, StopToken());
    std::lock_guard lock(FLock);
    FList = std::move(list);
}

void THndListMonThread::Clear() {
    std::lock_guard lock(FLock);
    FList.clear();
}

THandleRecord THndListMonThread::GetRecord(std::size_t AIndex) const {
    std::lock_guard lock(FLock);
    // An index past the end, for example after a newer, shorter list was swapped in, yields an
    // empty record instead of failing.
    return AIndex < FList.size() ? FList[AIndex] : THandleRecord{};
}

THandleRecord THndListMonThread::GetRecordByHandle(NativeUInt AHandle) const {
    std::lock_guard lock(FLock);
    for (const auto& r : FList)
        if (r.Handle == AHandle) return r;
    return {};
}

std::vector<THandleRecord> THndListMonThread::GetList() const {
    std::lock_guard lock(FLock);
    return FList;
}

std::size_t THndListMonThread::GetRecordCount() const {
    std::lock_guard lock(FLock);
    return FList.size();
}

TSystemHandleTypes THndListMonThread::GetTypes() const {
    std::lock_guard lock(FLock);
    return FTypes;
}

void THndListMonThread::SetTypes(TSystemHandleTypes AValue) {
    std::lock_guard lock(FLock);
    FTypes = AValue;
}

} // namespace vantora
