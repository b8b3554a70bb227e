#pragma once
// The program's two value sets (application and main window): every key with its default, and the checks
// applied to loaded values.
#include "core/settings/LayoutManagerValue.h"
#include <cstdint>
#include <string>

namespace vantora {

inline constexpr std::int64_t kDefaultRefreshInterval = 1000;
inline constexpr std::int64_t kMinRefreshInterval = 500;
inline constexpr std::int64_t kMaxRefreshInterval = 10000;

// The fixed cipher key the API key is registered with.
inline constexpr std::wstring_view kVTApiKeyCipherKey = L"Qx7#vR2!pL9m";

// Registers the application keys (DarkMode, StartMin, HideOnMin, HideOnClose, RefreshInterval, MUSOnline,
// InternetCheck, UpdateCheckURL); a key that exists keeps its value.
void RegisterAppSettings(TLayoutManagerValues& AValues);

// Replaces a RefreshInterval outside 500..10000 (or not an integer) with 1000; true when it changed.
bool ValidateRefreshInterval(TLayoutManagerValues& AValues);

struct TMainSettingsDefaults {
    std::wstring ComputerName; // upper case
    std::wstring ExeFolder;    // with a trailing delimiter
    std::wstring SystemDisk;
};

// Registers the main window's keys with their defaults.
void RegisterMainSettings(TLayoutManagerValues& AValues, const TMainSettingsDefaults& ADefaults);

// Typed reads that fall back to the default when the stored value has another type.
bool SettingBool(const TLayoutManagerValues& AValues, std::wstring_view AName, bool ADefault);
std::int64_t SettingInt(const TLayoutManagerValues& AValues, std::wstring_view AName, std::int64_t ADefault);
std::wstring SettingText(const TLayoutManagerValues& AValues, std::wstring_view AName);

} // namespace vantora
