/*
 * Backs up and then deletes autorun entries, choosing the registry, file or task action by each
 * entry's removal kind. Remove runs WriteBackup first and deletes nothing unless the whole backup,
 * ending with the registry file, was written. The backup gathers all registry values and key trees
 * into one dump that becomes a single .reg file, while file copies and task XML go beside it. A
 * task scheduler is created only when a task entry appears.
 */
#include "platform/autoruns/AutorunRemover.h"
#include <memory>
#include "core/autoruns/AutorunBackup.h"
#include "platform/autoruns/RegistryKeys.h"
#include "platform/autoruns/TaskScheduler.h"
#include "platform/files/TextFileIO.h"

namespace vantora {

namespace {

// Turns a scheduler HRESULT into a system error code: a wrapped Win32 error gives back its code
// (HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND) yields 2), and any other HRESULT keeps its raw bits.
DWORD ErrorOf(HRESULT AResult) {
    return HRESULT_FACILITY(AResult) == FACILITY_WIN32 ? HRESULT_CODE(AResult) : static_cast<DWORD>(AResult);
}

// Adds a value to the dump of its key (one section per key in the file).
void AddValue(std::vector<TRegKeyDump>& ADump, TRegRoot ARoot, const std::wstring& AKey, TRegValue AValue) {
    for (TRegKeyDump& k : ADump)
        if (k.Root == ARoot && k.Key == AKey) {
            k.Values.push_back(std::move(AValue));
            return;
        }
    ADump.push_back({ARoot, AKey, {std::move(AValue)}});
}

} // namespace

TAutorunRemover::TAutorunRemover(std::wstring AFolder, std::wstring ABaseName)
    : FFolder(std::move(AFolder)), FBaseName(std::move(ABaseName)) {
    // Drops one trailing backslash so that paths joined with a separator do not get a doubled one.
    if (!FFolder.empty() && FFolder.back() == L'\\') FFolder.pop_back();
}

std::wstring TAutorunRemover::BackupFile() const {
    return FFolder + L"\\" + FBaseName + L".reg";
}

bool TAutorunRemover::WriteBackup(const std::vector<TAutorun>& AEntries) {
    std::vector<TRegKeyDump> dump;
    std::unique_ptr<TTaskScheduler> scheduler;
    const std::wstring base = FFolder + L"\\" + FBaseName + L".";
    for (const TAutorun& e : AEntries) {
        switch (e._Removal) {
        case armRegValue:
            // A value that cannot be opened or read is left out of the dump instead of failing the
            // backup.
            if (const TRegKey key = OpenRegKey(e._Root, e._Key, KEY_READ))
                if (auto v = ReadRegValue(key.Get(), e._Value))
                    AddValue(dump, e._Root, e._Key, std::move(*v));
            break;
        case armRegKey:
            for (TRegKeyDump& k : DumpRegKeyTree(e._Root, e._Key))
                dump.push_back(std::move(k));
            break;
        case armFile: {
            const std::wstring file = e.Path + L"\\" + e.Name;
            // A failed copy aborts the backup only while the file still exists, because a file
            // that is already gone has nothing to save.
            if (!CopyFileW(file.c_str(), (base + SafeFileNamePart(e.Name)).c_str(), FALSE) &&
                GetFileAttributesW(file.c_str()) != INVALID_FILE_ATTRIBUTES)
                return false;
            break;
        }
        case armTask: {
            if (!scheduler) scheduler = std::make_unique<TTaskScheduler>();
            if (const auto xml = scheduler->TaskXml(e._TaskPath))
                if (!WriteUtf16TextFile(base + SafeFileNamePart(e.Name) + L".xml", *xml)) return false;
            break;
        }
        default:
            break;
        }
    }
    return WriteUtf16TextFile(BackupFile(), FormatRegFile(dump));
}

std::vector<TAutorunRemoveResult> TAutorunRemover::Remove(const std::vector<TAutorun>& AEntries) {
    std::vector<TAutorunRemoveResult> results(AEntries.size());
    if (!WriteBackup(AEntries)) {
        // Falls back to a write fault when the failing step left no error code, so every result
        // carries a nonzero error.
        const DWORD error = GetLastError() ? GetLastError() : ERROR_WRITE_FAULT;
        for (TAutorunRemoveResult& r : results)
            r.Error = error;
        return results;
    }
    std::unique_ptr<TTaskScheduler> scheduler;
    for (std::size_t i = 0; i < AEntries.size(); ++i) {
        const TAutorun& e = AEntries[i];
        TAutorunRemoveResult& r = results[i];
        switch (e._Removal) {
        case armRegValue:
            r.Removed = DeleteRegValue(e._Root, e._Key, e._Value);
            break;
        case armRegKey:
            r.Removed = DeleteRegKeyTree(e._Root, e._Key);
            break;
        case armFile:
            r.Removed = DeleteFileW((e.Path + L"\\" + e.Name).c_str()) != FALSE;
            break;
        case armTask: {
            if (!scheduler) scheduler = std::make_unique<TTaskScheduler>();
            const HRESULT hr = scheduler->DeleteTask(e._TaskPath);
            r.Removed = SUCCEEDED(hr);
            // The scheduler reports through its HRESULT, so its code is put into the last error
            // for the shared read below.
            if (!r.Removed) SetLastError(ErrorOf(hr));
            break;
        }
        case armIniValue:
            SetLastError(ERROR_NOT_SUPPORTED);
            break;
        case armNone:
            SetLastError(ERROR_ACCESS_DENIED);
            break;
        }
        // Each branch leaves its reason in the last error, so one read fills the result.
        if (!r.Removed) r.Error = GetLastError();
    }
    return results;
}

} // namespace vantora
