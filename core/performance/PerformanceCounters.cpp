/*
 * Keeps the counters of one query together with their localised, machine-completed paths, their
 * handles and their last values. Callers pass English paths, and Localized maps them through the
 * name tables before they reach the query. RemoveCounter, ReadCounter and FindCounter localise and
 * complete their own argument the same way, then compare it with the stored paths. Until Collect
 * runs, ReadCounter sees only the initial 0 values.
 */
#include "core/performance/PerformanceCounters.h"
#include "core/text/CaseFold.h"
#include "core/performance/CounterPath.h"
#include "core/text/MatchesMask.h"
#include <algorithm>

namespace vantora {

// A missing set of name tables becomes empty tables, and with those, translation leaves every path
// as it is.
TPerformanceCounterList::TPerformanceCounterList(IPerfQuery& AQuery,
                                                 std::shared_ptr<const TCounterNameTables> ANames,
                                                 std::wstring AComputerName)
    : FQuery(AQuery), FNames(ANames ? std::move(ANames) : std::make_shared<TCounterNameTables>()),
      FComputerName(std::move(AComputerName)) {}

std::wstring TPerformanceCounterList::Localized(std::wstring_view APath) const {
    return TranslateCounterPath(APath, FNames->English, FNames->Local);
}

std::wstring TPerformanceCounterList::English(std::wstring_view APath) const {
    return TranslateCounterPath(APath, FNames->Local, FNames->English);
}

std::wstring TPerformanceCounterList::LocalizedFullPath(std::wstring_view APath) const {
    return Localized(CompleteCounterPath(APath, FComputerName));
}

TPdhStatus TPerformanceCounterList::AddOne(const std::wstring& APath, bool AEnglish) {
    // The counter is stored only when the query accepts it, so FList holds only counters the query
    // has accepted.
    TPerformanceCounter counter{CompleteCounterPath(APath, FComputerName), 0, 0};
    const TPdhStatus status = FQuery.AddCounter(counter.Path, AEnglish, counter.Handle);
    if (status == 0) FList.push_back(std::move(counter));
    return status;
}

TPdhStatus TPerformanceCounterList::AddCounter(std::wstring_view APath) {
    if (!FQuery.CanAdd()) return 0;
    const std::wstring local = Localized(APath);
    // The English add call is used only where translation changed nothing: a localised path must go through
    // the local-language call.
    const bool english = FQuery.CanAddEnglish() && SameTextNoCase(local, APath);
    // Without a *, the localised path is added as it is. With one, the query expands it and each
    // expansion is added; the status returned is that of the last add, and an expansion that fails
    // or yields nothing returns 0.
    if (APath.find(L'*') == std::wstring_view::npos) return AddOne(local, english);
    TPdhStatus status = 0;
    if (auto paths = FQuery.ExpandWildCard(local)) {
        for (const auto& p : *paths)
            status = AddOne(p, english);
    }
    return status;
}

void TPerformanceCounterList::RemoveCounter(std::wstring_view APath) {
    const std::wstring path = LocalizedFullPath(APath);
    // A ? or * switches to mask matching, which removes every counter that matches; otherwise only
    // paths equal without regard to case are removed.
    const bool wildcard = path.find_first_of(L"*?") != std::wstring::npos;
    std::erase_if(FList, [&](const TPerformanceCounter& c) {
        if (!(wildcard ? MatchesMask(c.Path, path) : SameTextNoCase(c.Path, path))) return false;
        // The handle is released inside the predicate, so the counter leaves the query and the
        // list in the same step.
        FQuery.RemoveCounter(c.Handle);
        return true;
    });
}

double TPerformanceCounterList::ReadCounter(std::wstring_view APath) const {
    const std::wstring mask = LocalizedFullPath(APath);
    // Summing depends on the literal (*) in the argument; any other wildcard still works as a mask
    // but returns the first match only.
    const bool sum = APath.find(L"(*)") != std::wstring_view::npos;
    double value = 0;
    for (const auto& c : FList) {
        if (!MatchesMask(c.Path, mask)) continue;
        if (!sum) return c.Value;
        value += c.Value;
    }
    return value;
}

int TPerformanceCounterList::FindCounter(std::wstring_view APath) const {
    const std::wstring path = LocalizedFullPath(APath);
    for (std::size_t i = 0; i < FList.size(); ++i)
        if (SameTextNoCase(FList[i].Path, path)) return static_cast<int>(i);
    return -1;
}

TPerformanceCounter TPerformanceCounterList::GetCounter(std::size_t AIndex) const {
    return AIndex < FList.size() ? FList[AIndex] : TPerformanceCounter{};
}

void TPerformanceCounterList::Clear() {
    for (const auto& c : FList)
        FQuery.RemoveCounter(c.Handle);
    FList.clear();
}

void TPerformanceCounterList::Collect() {
    if (!FQuery.CanCollect() || !FQuery.Collect()) return;
    for (auto& c : FList)
        c.Value = FQuery.ReadValue(c.Handle).value_or(0);
}

bool TPerformanceCounterList::CounterExists(std::wstring_view APath) const {
    // Existence is judged by whether the counter's object has an instance list, not by the counter
    // itself.
    return FQuery.ObjectInstances(CounterObjectName(Localized(APath))).has_value();
}

std::vector<std::wstring> TPerformanceCounterList::GetCounterInstances(std::wstring_view APath) const {
    return FQuery.ObjectInstances(CounterObjectName(Localized(APath))).value_or(std::vector<std::wstring>{});
}

} // namespace vantora
