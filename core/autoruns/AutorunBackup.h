#pragma once
// The backup that removing autoruns writes first: the registry values and keys it deletes as a registry
// file (the text the system's registry editor imports again), beside it copies of the files and the task
// definitions it deletes.
#include <string>
#include <string_view>
#include <vector>
#include "core/autoruns/AutorunSources.h"
#include "core/text/DateTime.h"

namespace vantora {

// One key of the backup with the values it saves (all of them for a removed key, the removed one for a
// removed value).
struct TRegKeyDump {
    TRegRoot Root = rrLocalMachine;
    std::wstring Key;
    std::vector<TRegValue> Values;
};

// "HKEY_LOCAL_MACHINE" or "HKEY_CURRENT_USER".
const wchar_t* RegRootName(TRegRoot ARoot);
// A value as one line of a registry file: "name"="text" for a string, dword:xxxxxxxx, hex(N):.. for the rest
// ("@" names the default value).
std::wstring RegFileValueLine(const TRegValue& AValue);
// The whole file: the header line, then each key in brackets with its values, CR LF line ends.
std::wstring FormatRegFile(const std::vector<TRegKeyDump>& AKeys);
// The backup's base name for a removal started at ALocalTime: "Autoruns backup yyyy-mm-dd hh-nn-ss"; the
// registry file adds ".reg", a copied file "." and its name, a task definition "." its name and ".xml".
std::wstring AutorunBackupBaseName(TDateTime ALocalTime);
// A file name made of any text: characters no file name may hold become "_".
std::wstring SafeFileNamePart(std::wstring_view AText);

} // namespace vantora
