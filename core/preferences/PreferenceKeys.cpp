/*
 * Keeps the fixed table of Preferences check boxes and hands it out as a read-only span. Each row
 * gives the page, the caption, the stored key, the value set the key lives in, and the default.
 */
#include "core/preferences/PreferenceKeys.h"

namespace vantora {

namespace {

// Rows of one page sit together, and their order within the page is the order the boxes show in,
// so moving a row moves its box. The Hotkeys page has no rows here.
constexpr TPrefsCheck kChecks[] = {
    {ppGeneral, L"Check for updates on startup", L"UpdateCheck", TPrefsStore::psMain, false},
    {ppGeneral, L"Restore last used page on startup", L"RestorePage", TPrefsStore::psMain, false},
    {ppGeneral, L"Collapse Services process on startup", L"CWIP", TPrefsStore::psMain, false},
    {ppGeneral, L"Open Desktop Explorer on startup", L"StartDE", TPrefsStore::psMain, false},
    {ppGeneral, L"Hide when closed", L"HideOnClose", TPrefsStore::psApp, false},
    {ppGeneral, L"Hide when minimized", L"HideOnMin", TPrefsStore::psApp, false},
    {ppGeneral, L"Start minimized", L"StartMin", TPrefsStore::psApp, false},
    {ppGeneral, L"Automatically refresh System information on hardware changes", L"AutoSI",
     TPrefsStore::psMain, false},
    {ppGeneral, L"Search for available updates online", L"MUSOnline", TPrefsStore::psApp, true},
    {ppGeneral, L"Confirm service control operations", L"SvcConfirm", TPrefsStore::psMain, true},
    {ppVisual, L"Dark mode", L"DarkMode", TPrefsStore::psApp, false},
    {ppVisual, L"Display CPU usage in tray icon", L"CPUTray", TPrefsStore::psMain, false},
    {ppVisual, L"Stacked CPU usage chart", L"StackedCPUChart", TPrefsStore::psMain, false},
    {ppVirusTotal, L"Query VirusTotal automatically for processes", L"VTAQ", TPrefsStore::psMain, false},
    {ppSampling, L"Split file by days", L"SampleDayFile", TPrefsStore::psMain, true},
};

} // namespace

std::span<const TPrefsCheck> PreferenceChecks() {
    // The span views the static constexpr table, so it stays valid for the whole run and copies
    // nothing.
    return kChecks;
}

} // namespace vantora
