#pragma once
// What turning off persistent settings may delete: the settings file, and the folders the program made for
// it. Only folders inside the user's application-data folder qualify, and never one that holds the program
// itself (portable mode keeps the file beside the executable).
#include <string>
#include <string_view>
#include <vector>

namespace vantora {

struct TSettingsRemoval {
    std::wstring File;
    // Tried in this order with a non-recursive removal, so a folder that is not empty stays.
    std::vector<std::wstring> Folders;
};

// AFile: the settings file's full path; AExePath: the running executable's; AAppData: the roaming
// application-data folder (empty when unknown: then no folder qualifies). Paths use backslashes; a folder
// named here has no trailing delimiter.
TSettingsRemoval PlanSettingsRemoval(std::wstring_view AFile, std::wstring_view AExePath,
                                     std::wstring_view AAppData);

} // namespace vantora
