#pragma once
// A monitor of the handles of chosen types across the whole system: each pass reads the system-wide handle
// table, decodes the handles of the wanted types and keeps those with a name, with their owner's image
// name. After a pass it raises OnCompleted on the UI thread, then waits Completed milliseconds (or, in
// auto-suspend mode, for Resume) before the next one.
#include "core/handles/HandleRecord.h"
#include "core/handles/HandleTypes.h"
#include "engine/MonitorThread.h"
#include "platform/handles/HandleDecoder.h"
#include <cstdint>
#include <vector>

namespace vantora {

class THndListMonThread : public TMonitorThread<THndListMonThread> {
public:
    // Created suspended; types default to files, the wait between passes to 1000 ms.
    explicit THndListMonThread(ISynchronizer* ASync);
    ~THndListMonThread();

    void Clear();
    // A copy of record AIndex, or an empty record past the end.
    THandleRecord GetRecord(std::size_t AIndex) const;
    // A copy of the first record with that whole handle value, or an empty record.
    THandleRecord GetRecordByHandle(NativeUInt AHandle) const;
    std::vector<THandleRecord> GetList() const;
    std::size_t GetRecordCount() const;
    TSystemHandleTypes GetTypes() const;
    void SetTypes(TSystemHandleTypes AValue);
    // The wait between passes, in milliseconds.
    std::uint32_t GetCompleted() const { return GetInterval(); }
    void SetCompleted(std::uint32_t AValue) { SetInterval(AValue); }
    void SetOnCompleted(TNotifyEvent AHandler) { SetOnInterval(std::move(AHandler)); }

    // One pass (the thread's).
    void RefreshData();

private:
    std::vector<THandleRecord> FList;
    TSystemHandleTypes FTypes = HandleTypeBit(OB_TYPE_FILE);
    THandleDecoder FDecoder; // used by the pass only
};

} // namespace vantora
