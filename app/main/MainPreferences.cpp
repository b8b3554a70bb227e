// The main window's "Preferences...": the dialog over its own value set, then the new values applied.
#include "app/main/MainWindow.h"
#include "app/main/ProcessWindows.h"
#include "app/preferences/PreferencesDialog.h"
#include "core/settings/AppSettings.h"
#include "platform/settings/SettingsFolder.h"
#include "ui/window/MessageBoxes.h"

namespace vantora {

namespace {

BOOL CALLBACK FollowReadOnly(HWND AWnd, LPARAM AReadOnly) {
    if (auto* form = dynamic_cast<TLMForm*>(TWinControl::FromHandle(AWnd)))
        form->SetLayoutReadOnly(AReadOnly != 0);
    return TRUE;
}

void ShowSaveFailure(const std::optional<TSettingsSaveError>& AError) {
    if (AError) SettingsSaveErrorBox(AError->FileName, AError->Message);
}

} // namespace

bool Twnd_kq_Main::Preferences() {
    TPrefsStores stores;
    stores.Main = &LayoutManager();
    stores.App = FArgs.AppSettings ? &FArgs.AppSettings->StoredValues() : nullptr;
    stores.SettingsFile = FArgs.SettingsFile;
    stores.ExePath = ExecutablePath();
    stores.AppDataFolder = RoamingAppDataFolder();
    if (!ShowPreferencesDialog(this, stores)) return false;
    ApplyPreferences();
    return true;
}

void Twnd_kq_Main::ApplyPreferences() {
    const std::uint32_t interval = RefreshInterval();
    if (FSysProcMon) FSysProcMon->SetInterval(interval);
    UpdateMonitorPace(); // the service monitor keeps its idle pace while nothing shows services
    if (FPerfMon) FPerfMon->SetInterval(interval);

    // Every window with a layout follows this one's read-only state; a read-only store writes nothing.
    const bool readOnly = LayoutManager().ReadOnly();
    EnumThreadWindows(GetCurrentThreadId(), FollowReadOnly, readOnly ? 1 : 0);
    if (!readOnly && FArgs.AppSettings) ShowSaveFailure(FArgs.AppSettings->StoredValues().Save());
    ShowSaveFailure(LayoutManager().Save());

    if (!Setting(L"CPUTray", false)) ResetTrayIcon();
    RestoreActivePage();
    FQuitAllowed = !Setting(L"HideOnClose", false);
    RegisterHotKeys();
    ApplySampleSettings();
    // The pages read their own options (the stacked CPU chart, the disk temperature timer) from here.
    for (const auto& page : FPages)
        page->PreferencesChanged();
    SwitchStyle(Setting(L"DarkMode", false));
    WriteJournal(L"Preferences applied");
}

void ShowPreferences(TForm* AOwner) {
    if (auto* main = dynamic_cast<Twnd_kq_Main*>(AOwner)) main->Preferences();
}

} // namespace vantora
