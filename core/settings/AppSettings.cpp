/*
 * Registers each key of the application and main-window value sets with a default whose type the
 * typed reads below expect. It also validates the loaded refresh interval. The reads return a
 * stored value only when its variant holds the expected alternative.
 */
#include "core/settings/AppSettings.h"
#include "core/settings/ShortCut.h"

namespace vantora {

void RegisterAppSettings(TLayoutManagerValues& AValues) {
    AValues.AddItem(L"DarkMode", false);
    AValues.AddItem(L"StartMin", false);
    AValues.AddItem(L"HideOnMin", false);
    AValues.AddItem(L"HideOnClose", false);
    // kDefaultRefreshInterval is an int64, so the value is registered as an int64, which is the
    // alternative SettingInt and ValidateRefreshInterval look for.
    AValues.AddItem(L"RefreshInterval", kDefaultRefreshInterval);
    AValues.AddItem(L"MUSOnline", true);
    // The Network page's internet-access test (it asks a public web site).
    AValues.AddItem(L"InternetCheck", true);
    // Where the update check reads the latest version; empty: nothing is contacted.
    AValues.AddItem(L"UpdateCheckURL", std::wstring());
}

bool ValidateRefreshInterval(TLayoutManagerValues& AValues) {
    // A value of another type, such as text or an unsigned integer, also counts as invalid. The
    // bounds are inclusive: 500 and 10000 are kept, while 499 becomes 1000.
    const TLayoutManagerVariant v = AValues.GetValueByName(L"RefreshInterval");
    const auto* i = std::get_if<std::int64_t>(&v);
    if (i && *i >= kMinRefreshInterval && *i <= kMaxRefreshInterval) return false;
    AValues.SetValueByName(L"RefreshInterval", kDefaultRefreshInterval);
    return true;
}

void RegisterMainSettings(TLayoutManagerValues& AValues, const TMainSettingsDefaults& ADefaults) {
    AValues.AddItem(L"UpdateCheck", false);
    AValues.AddItem(L"CPUTray", false);
    AValues.AddItem(L"RestorePage", false);
    // ExeFolder ends with a delimiter, so plain concatenation gives a full path.
    AValues.AddItem(L"PEViewer", ADefaults.ExeFolder + L"ZQV.exe");
    AValues.AddItem(L"CWIP", false);
    AValues.AddItem(L"StartDE", false);
    AValues.AddItem(L"VTAQ", false);
    AValues.AddItem(L"VTApiKey", std::wstring(), kVTApiKeyCipherKey);
    AValues.AddItem(L"AutoSI", false);
    AValues.AddItem(L"SvcConfirm", true);
    // A hotkey is stored as the int64 value of the shortcut parsed from its text.
    AValues.AddItem(L"WinExpHotKey", std::int64_t{TextToShortCut(L"Ctrl+Alt+Shift+F12")});
    AValues.AddItem(L"ProcMonHotKey", std::int64_t{TextToShortCut(L"Ctrl+Alt+Shift+F11")});
    AValues.AddItem(L"WatchedDisk", ADefaults.SystemDisk);
    AValues.AddItem(L"StackedCPUChart", false);
    AValues.AddItem(L"SampleMethod", std::int64_t{1});
    AValues.AddItem(L"SamplePeriod", std::int64_t{0});
    // Example: the computer name PC1 gives PC1.csv.
    AValues.AddItem(L"SampleFilename", ADefaults.ComputerName + L".csv");
    AValues.AddItem(L"SampleDayFile", true);
    AValues.AddItem(L"SampleProcFilter", std::wstring());
    AValues.AddItem(L"SnapshotFolder", std::wstring()); // empty: the user's Pictures folder
}

bool SettingBool(const TLayoutManagerValues& AValues, std::wstring_view AName, bool ADefault) {
    const TLayoutManagerVariant v = AValues.GetValueByName(AName);
    // Only a stored bool counts; an integer 1 still returns ADefault.
    if (const auto* b = std::get_if<bool>(&v)) return *b;
    return ADefault;
}

std::int64_t SettingInt(const TLayoutManagerValues& AValues, std::wstring_view AName, std::int64_t ADefault) {
    const TLayoutManagerVariant v = AValues.GetValueByName(AName);
    if (const auto* i = std::get_if<std::int64_t>(&v)) return *i;
    // An unsigned stored value is converted as it is, so values above the int64 maximum come out
    // negative.
    if (const auto* u = std::get_if<std::uint64_t>(&v)) return static_cast<std::int64_t>(*u);
    return ADefault;
}

std::wstring SettingText(const TLayoutManagerValues& AValues, std::wstring_view AName) {
    const TLayoutManagerVariant v = AValues.GetValueByName(AName);
    // Any value that is not text reads as empty.
    if (const auto* s = std::get_if<std::wstring>(&v)) return *s;
    return {};
}

} // namespace vantora
