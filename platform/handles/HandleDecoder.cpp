#include "platform/handles/HandleDecoder.h"
#include "core/handles/HandleNames.h"
#include "core/text/Trim.h"
#include "platform/files/PathRoutines.h"
#include "platform/handles/HandleQueries.h"

namespace vantora {

namespace {
// A file object's name is already the long form unless a component was opened by its short name (which
// holds a "~"); asking the file system for every name made the scan of a folder of 2,000 open files six times
// slower under wine64 (2.9 ms instead of 0.5 ms per handle). Names are not cut at MAX_PATH.
std::wstring LongFormOfShortPath(const std::wstring& APath) {
    if (APath.find(L'~') == std::wstring::npos) return APath;
    TRedirectionOff off;
    DWORD n = ::GetLongPathNameW(APath.c_str(), nullptr, 0);
    if (n == 0) return {};
    std::wstring buf(n, L'\0');
    n = ::GetLongPathNameW(APath.c_str(), buf.data(), n);
    if (n == 0 || n >= buf.size()) return {};
    buf.resize(n);
    return buf;
}
} // namespace

THandleRecord HandleRecordFromEntry(const THandleTableEntry& AEntry) {
    THandleRecord r;
    r.PID = static_cast<std::uint32_t>(AEntry.ProcessId);
    r.Handle = static_cast<NativeUInt>(AEntry.Handle);
    r.Access = AEntry.Access;
    r.Typ = static_cast<std::int32_t>(AEntry.TypeIndex);
    r.Attributes = AEntry.Attributes;
    r.FilePos = -1;
    r._Exists = true;
    return r;
}

THandleDecoder::THandleDecoder(std::chrono::milliseconds ALimit, TNameJobRunner ARunner)
    : FWorker(ALimit, std::move(ARunner)) {}

void THandleDecoder::NameType(HANDLE AObject, THandleRecord& ARecord) {
    const auto raw = static_cast<std::uint32_t>(ARecord.Typ);
    // Type number 0 is not a real type: some systems report it for every entry, so it is never cached.
    if (raw != 0) {
        if (const auto it = FTypes.find(raw); it != FTypes.end()) {
            ARecord.Typ = it->second.Typ;
            ARecord.TypeName = it->second.Name;
            return;
        }
    }
    const auto name = QueryObjectTypeName(AObject);
    if (!name || name->empty()) {
        ARecord.TypeName = HandleTypeName(ARecord.Typ);
        return;
    }
    ARecord.TypeName = *name;
    if (const auto known = HandleTypeFromName(*name)) ARecord.Typ = *known;
    if (raw != 0) FTypes[raw] = {ARecord.Typ, ARecord.TypeName};
}

std::size_t THandleDecoder::Decode(HANDLE AProcess, std::span<THandleRecord*> ARecords,
                                   TSystemHandleTypes ATypes) {
    const DWORD self = ::GetCurrentProcessId();
    FDups.clear();
    FJobs.clear();
    FJobRecords.clear();
    std::size_t decoded = 0;
    for (THandleRecord* r : ARecords) {
        // The program's own handles are queried through copies as well: a query that sticks leaves its
        // object to the worker, which closes it, and that must never be a handle the program still uses
        // (a socket a thread waits on, say).
        TKernelHandle dup =
            DuplicateForeignHandle(r->PID == self ? ::GetCurrentProcess() : AProcess, r->Handle);
        if (!dup) continue;
        const HANDLE object = dup.Get();
        FDups.push_back(std::move(dup));
        ++decoded;
        NameType(object, *r);
        if (!HandleTypeWanted(ATypes, r->Typ)) continue;
        if (r->Typ == OB_TYPE_PROCESS) {
            if (const auto pid = ProcessIdOfHandle(object)) r->Name = ProcessHandleName(*pid);
            continue;
        }
        if (r->Typ == OB_TYPE_THREAD) {
            if (const auto ids = ThreadIdsOfHandle(object))
                r->Name = ThreadHandleName(ids->first, ids->second);
            continue;
        }
        TNameJob job;
        job.Object = object;
        job.File = r->Typ == OB_TYPE_FILE;
        job.PositionOnly = job.File && !r->Name.empty();
        job.Access = r->Access;
        FJobs.push_back(job);
        FJobRecords.push_back(r);
    }
    FWorker.Run(FJobs);
    for (std::size_t i = 0; i < FJobs.size(); ++i) {
        const TNameJob& job = FJobs[i];
        THandleRecord& r = *FJobRecords[i];
        if (job.Abandoned) {
            // The stuck query still holds this object: its worker closes it, not the caller.
            for (auto& dup : FDups)
                if (dup.Get() == job.Object) dup.Release();
            continue;
        }
        if (job.File && job.Position >= 0) r.FilePos = job.Position;
        if (job.PositionOnly || !job.Name) continue;
        std::wstring name = SanitizeObjectName(Trim(*job.Name));
        if (name.empty()) continue;
        if (job.File) {
            r.Name = DevicePathToDosPath(name, SystemVolumeTable(), LongFormOfShortPath);
            continue;
        }
        if (IsRegistryPath(name) && r.Typ != OB_TYPE_KEY) {
            r.Typ = OB_TYPE_KEY;
            r.TypeName = HandleTypeName(OB_TYPE_KEY);
        }
        r.Name = r.Typ == OB_TYPE_KEY ? RegistryDisplayName(name) : std::move(name);
    }
    FDups.clear();
    return decoded;
}

bool THandleDecoder::DecodeHandle(HANDLE AProcess, THandleRecord& ARecord, TSystemHandleTypes ATypes) {
    THandleRecord* one[] = {&ARecord};
    return Decode(AProcess, one, ATypes) == 1;
}

} // namespace vantora
