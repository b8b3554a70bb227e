#pragma once
// Removal of autorun entries: first a backup of everything that is to go (the registry values and keys as a
// registry file, copies of the files, the tasks' definitions), then each entry exactly as listed: the value
// in its own key (the RunOnceEx sub-key's value, not one of the RunOnceEx key), a notification package's
// key, the startup folder's file, the task by its full path in its own folder. Rows without a check box
// (logon shell, user-init, boot check, browser helpers) are refused, and INI file keys are not edited. COM
// must be initialised on the calling thread when tasks are removed.
#include <windows.h>
#include <string>
#include <vector>
#include "core/autoruns/AutorunRecord.h"

namespace vantora {

struct TAutorunRemoveResult {
    bool Removed = false;
    DWORD Error = 0; // the system's error code when not removed
};

class TAutorunRemover {
public:
    // The backup goes to AFolder, its files named after ABaseName (see AutorunBackupBaseName).
    TAutorunRemover(std::wstring AFolder, std::wstring ABaseName);
    // The registry file of the backup; the other copies sit beside it with the same base name.
    std::wstring BackupFile() const;
    // Writes the backup, then removes each entry; one result per entry, in order. When the backup cannot be
    // written nothing is removed and every result carries that error.
    std::vector<TAutorunRemoveResult> Remove(const std::vector<TAutorun>& AEntries);

private:
    bool WriteBackup(const std::vector<TAutorun>& AEntries);
    std::wstring FFolder, FBaseName;
};

} // namespace vantora
