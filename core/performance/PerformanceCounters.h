#pragma once
// The counters of one performance-data query: added by English path (translated to the local language), read
// by path or wildcard mask with sums over instances, collected together. Not thread-safe: the monitor thread
// guards it with its lock.
#include "core/performance/CounterNames.h"
#include "core/performance/PerfQuery.h"
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vantora {

struct TPerformanceCounter {
    std::wstring Path; // as added: localised, with the machine part
    std::uintptr_t Handle = 0;
    double Value = 0;
};

// The English and the local-language counter-name tables, read once per program.
struct TCounterNameTables {
    TCounterNameTable Local;
    TCounterNameTable English;
};

class TPerformanceCounterList {
public:
    TPerformanceCounterList(IPerfQuery& AQuery, std::shared_ptr<const TCounterNameTables> ANames,
                            std::wstring AComputerName);

    // Adds one counter, or every counter a wildcard path stands for. The status of the last add call; 0 and
    // nothing added when counters cannot be added at all.
    TPdhStatus AddCounter(std::wstring_view APath);
    // Removes the counter with that path, or every counter a wildcard path matches.
    void RemoveCounter(std::wstring_view APath);
    // The path (machine-completed, localised) as a mask over the counters' paths: the first match's value, or
    // with "(*)" in APath the sum over all matches; 0 when nothing matches.
    double ReadCounter(std::wstring_view APath) const;
    // Index of the counter with exactly that path, or -1.
    int FindCounter(std::wstring_view APath) const;
    // A copy of counter AIndex; an empty record past the end.
    TPerformanceCounter GetCounter(std::size_t AIndex) const;
    std::size_t Count() const { return FList.size(); }
    void Clear();

    // One collection: every counter's value, or 0 for a counter whose read fails; nothing changes when the
    // collection itself fails.
    void Collect();

    bool CounterExists(std::wstring_view APath) const;
    std::vector<std::wstring> GetCounterInstances(std::wstring_view APath) const;

    std::wstring Localized(std::wstring_view APath) const;
    std::wstring English(std::wstring_view APath) const;

private:
    std::wstring LocalizedFullPath(std::wstring_view APath) const;
    TPdhStatus AddOne(const std::wstring& APath, bool AEnglish);

    IPerfQuery& FQuery;
    std::shared_ptr<const TCounterNameTables> FNames;
    std::wstring FComputerName;
    std::vector<TPerformanceCounter> FList;
};

} // namespace vantora
