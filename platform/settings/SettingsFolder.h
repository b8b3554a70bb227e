#pragma once
// Where the settings file lives: beside the executable when it runs from a removable or USB drive (portable
// mode), otherwise in the user's roaming application data under the company and product names.
#include <string>

namespace vantora {

// True when the drive of APath is removable, or a USB drive that is not a CD-ROM drive.
bool IsPortableDrive(const std::wstring& APath);

// The roaming application-data folder without a trailing delimiter; empty when the shell cannot name it.
std::wstring RoamingAppDataFolder();

// The settings folder with a trailing delimiter, for the executable AExePath.
std::wstring SettingsFolder(const std::wstring& AExePath, const std::wstring& ACompany,
                            const std::wstring& AProduct);

// The running executable's full path.
std::wstring ExecutablePath();

} // namespace vantora
