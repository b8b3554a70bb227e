/*
 * Each pass marks every record absent, opens the source, enumerates the services of the types in
 * FTypes and matches each entry to a record by name without regard to case. A record no entry
 * matched is erased after the loop, and an entry no record matched is appended as New.
 * RefreshRecord re-reads a service's details only when the record was flagged by
 * SetServiceRefresh, changed state or still has an empty ImageName. Pass takes no lock itself:
 * RefreshData holds FLock around it, as every public accessor does, and the accessors return
 * copies.
 */
#include "engine/SvcListMon.h"
#include "core/text/CaseFold.h"
#include "core/services/ServiceDependants.h"
#include "core/services/ServicePath.h"
#include <algorithm>

namespace vantora {

// A null ASource falls back to CreateSystemServiceSource, so passes always go through FSource.
TSvcListMonThread::TSvcListMonThread(ISynchronizer* ASync, std::unique_ptr<IServiceSource> ASource)
    : TMonitorThread(L"TSvcListMonThread", ASync),
      FSource(ASource ? std::move(ASource) : CreateSystemServiceSource()) {}

TSvcListMonThread::~TSvcListMonThread() {
    StopThread();
}

TServiceTypes TSvcListMonThread::GetTypes() const {
    std::lock_guard lock(FLock);
    return FTypes;
}

void TSvcListMonThread::SetTypes(TServiceTypes AValue) {
    std::lock_guard lock(FLock);
    FTypes = AValue;
}

std::size_t TSvcListMonThread::RecordCount() const {
    std::lock_guard lock(FLock);
    return FList.size();
}

std::size_t TSvcListMonThread::GetRecordCount(TServiceTypes ATypes) const {
    std::lock_guard lock(FLock);
    // Typ is set only by RefreshRecord, so a record whose configuration was never read counts
    // under the Typ it was constructed with.
    return std::count_if(FList.begin(), FList.end(),
                         [&](const TServiceRecord& r) { return ATypes.Contains(r.Typ); });
}

TServiceRecord TSvcListMonThread::GetRecord(std::size_t AIndex) const {
    std::lock_guard lock(FLock);
    return AIndex < FList.size() ? FList[AIndex] : TServiceRecord{};
}

TServiceRecord TSvcListMonThread::GetRecordByName(std::wstring_view AName) const {
    std::lock_guard lock(FLock);
    for (const auto& r : FList)
        if (SameTextNoCase(r.Name, AName)) return r;
    return {};
}

TServiceRecord TSvcListMonThread::GetRecordByDisplayName(std::wstring_view AName) const {
    std::lock_guard lock(FLock);
    for (const auto& r : FList)
        if (SameTextNoCase(r.DisplayName, AName)) return r;
    return {};
}

std::vector<TServiceRecord> TSvcListMonThread::GetList() const {
    std::lock_guard lock(FLock);
    return FList;
}

TServiceNameList TSvcListMonThread::GetServicesByPID(std::uint32_t APID) const {
    std::lock_guard lock(FLock);
    TServiceNameList list;
    for (const auto& r : FList)
        if (r.PID == APID) list.emplace_back(r.Name, r.DisplayName);
    return list;
}

TServiceNameList TSvcListMonThread::GetServiceDependants(std::wstring_view AName) const {
    std::lock_guard lock(FLock);
    TServiceNameList list;
    // DependOnService is the comma-joined list that RefreshRecord builds.
    for (const auto& r : FList)
        if (DependencyListNames(r.DependOnService, AName)) list.emplace_back(r.Name, r.DisplayName);
    return list;
}

void TSvcListMonThread::SetServiceRefresh(std::size_t AIndex) {
    std::lock_guard lock(FLock);
    // An index at or past the end is ignored; the flag is cleared by the next pass that sees the
    // service.
    if (AIndex < FList.size()) FList[AIndex]._ForceRefresh = true;
}

void TSvcListMonThread::Clear() {
    std::lock_guard lock(FLock);
    FList.clear();
    // The capacity is released too, and the next pass appends every service again as New.
    FList.shrink_to_fit();
}

void TSvcListMonThread::RefreshData() {
    std::lock_guard lock(FLock);
    Pass();
}

void TSvcListMonThread::Pass() {
    // The Windows folder and the default icon index are read once, on the first pass, and kept for
    // every later one.
    if (!FInitialised) {
        FWindowsDir = FSource->WindowsDirectory();
        FDefaultImageIndex = FSource->DefaultImageIndex();
        FInitialised = true;
    }
    // Mark step: only records matched by this pass's entries get _Exists back, and the rest are
    // erased at the end.
    for (auto& r : FList)
        r._Exists = false;

    std::optional<std::vector<TServiceEntry>> entries;
    // Enumerate is called only when Open succeeded; a failed Open or a failed enumeration both
    // leave entries empty.
    if (FSource->Open()) entries = FSource->Enumerate(ServiceManagerTypeMask(FTypes));
    if (!entries) {
        // Nothing could be read: the last list stays rather than every service vanishing for a pass.
        FSource->Close();
        // The return comes before the sweep, so the cleared _Exists flags remove nothing; the next
        // pass sets them again.
        for (auto& r : FList)
            r.New = false;
        return;
    }

    std::size_t hint = 0; // the enumeration order rarely changes: try the record after the last match first
    for (auto& e : *entries) {
        auto same = [&](const TServiceRecord& r) { return SameTextNoCase(r.Name, e.Name); };
        // With records [A,B,C] and entries [A,B,C], each entry is found by a single comparison at
        // hint 0, 1 and 2. On a miss, find_if scans the whole list, and FList.size() means no
        // record has that name.
        std::size_t i = hint < FList.size() && same(FList[hint])
                            ? hint
                            : std::size_t(std::find_if(FList.begin(), FList.end(), same) - FList.begin());
        if (i == FList.size()) {
            TServiceRecord added;
            added.New = true;
            added._ImageIndex = FDefaultImageIndex;
            // The install time is read only when the record is created and is kept for as long as
            // the record lives.
            if (auto installed = FSource->InstalledTime(e.Name)) added.Installed = *installed;
            FList.push_back(std::move(added));
        } else {
            FList[i].New = false;
        }
        hint = i + 1;
        TServiceRecord& r = FList[i];
        r._Exists = true;
        // Name takes the enumerated spelling, because the match above ignores case.
        r.Name = std::move(e.Name);
        r.DisplayName = std::move(e.DisplayName);
        // This compares against the old Status before the next lines overwrite it; a new record
        // always refreshes, because its ImageName is empty.
        const bool refresh = r._ForceRefresh || e.State != r.Status || r.ImageName.empty();
        // A forced refresh is used up here even when RefreshRecord cannot open the service.
        r._ForceRefresh = false;
        r.Status = e.State;
        if (refresh) RefreshRecord(r);
    }
    FSource->Close();

    std::erase_if(FList, [](const TServiceRecord& r) { return !r._Exists; });
    FList.shrink_to_fit();
}

void TSvcListMonThread::RefreshRecord(TServiceRecord& r) {
    const std::optional<TServiceDetails> d = FSource->QueryDetails(r.Name);
    if (!d) return; // a service that cannot be opened keeps its old details
    if (d->Description) r.Description = *d->Description;
    if (d->Delayed) r.Delayed = *d->Delayed;
    if (d->TriggerStart) r.TriggerStart = *d->TriggerStart;
    // Without a configuration, ImageName keeps its old value; a new record still has an empty one
    // and is tried again next pass.
    if (!d->Config) return;
    const TServiceConfig& c = *d->Config;
    r._Typ = c.Type;
    r.Typ = ServiceTypeFromRaw(c.Type);
    r.StartUp = std::int32_t(c.StartType);
    r.ErrCtrl = std::int32_t(c.ErrorControl);
    r.Group = c.Group;
    r.Tag = std::int32_t(c.TagId);
    r.ObjectName = c.StartName;
    if (d->ControlsAccepted) r.ControlsAccepted = *d->ControlsAccepted;
    if (d->PID) r.PID = *d->PID;
    // Empty entries are skipped: {"RpcSs","","Tcpip"} becomes "RpcSs,Tcpip".
    r.DependOnService.clear();
    for (const auto& dep : c.Dependencies) {
        if (dep.empty()) continue;
        if (!r.DependOnService.empty()) r.DependOnService += L',';
        r.DependOnService += dep;
    }
    r.CmdLine = NormalizeServiceCommandLine(c.BinaryPath, FWindowsDir);
    // Candidate paths are checked through FSource->IsFile, so the source decides which files
    // exist.
    r.ImageName =
        ResolveServiceImage(r.CmdLine, [this](const std::wstring& p) { return FSource->IsFile(p); });
    if (!r.ImageName.empty()) {
        TServiceImageFacts facts = FSource->ReadImageFacts(r.ImageName);
        // Unreadable version info and size reset to empty and 0; an unreadable icon index keeps
        // the previous one.
        r.VersionInfo = facts.VersionInfo ? std::move(*facts.VersionInfo) : TVersionInfo{};
        r.Size = facts.Size.value_or(0);
        if (facts.ImageIndex) r._ImageIndex = *facts.ImageIndex;
    } else {
        r.ImageName = L" "; // an empty path must not force a refresh on every pass
    }
}

} // namespace vantora
