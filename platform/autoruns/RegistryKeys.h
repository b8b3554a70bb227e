#pragma once
// The registry as the autoruns see it: keys of the machine's and the user's hive, always in the 64-bit view
// (so "Software\Wow6432Node" names the 32-bit one, in both builds), read, dumped for a backup and deleted.
#include <windows.h>
#include <optional>
#include <string>
#include <vector>
#include "core/autoruns/AutorunBackup.h"
#include "core/autoruns/AutorunSources.h"
#include "platform/base/UniqueHandle.h"

namespace vantora {

HKEY RegRootKey(TRegRoot ARoot) noexcept;
// Opens a key; the last error is the registry's status when it fails.
TRegKey OpenRegKey(TRegRoot ARoot, const std::wstring& AKey, REGSAM AAccess);

std::vector<TRegValue> ReadRegValues(HKEY AKey);
std::vector<std::wstring> ReadRegSubKeys(HKEY AKey);
std::optional<TRegValue> ReadRegValue(HKEY AKey, const std::wstring& AName);

// The key and every key under it with all their values, parents first; nothing when it cannot be opened.
std::vector<TRegKeyDump> DumpRegKeyTree(TRegRoot ARoot, const std::wstring& AKey);
// Deletes one value; false with the last error set.
bool DeleteRegValue(TRegRoot ARoot, const std::wstring& AKey, const std::wstring& AName);
// Deletes a key with everything under it; false with the last error set.
bool DeleteRegKeyTree(TRegRoot ARoot, const std::wstring& AKey);

} // namespace vantora
