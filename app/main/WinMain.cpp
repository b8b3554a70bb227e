// Program entry: one instance per logon session, the settings file, the splash and the main window.
#include <windows.h>
#include <shellapi.h>
#include <memory>
#include "Version.h"
#include "app/main/MainWindow.h"
#include "app/main/SplashWindow.h"
#include "core/settings/AppSettings.h"
#include "core/text/CaseFold.h"
#include "core/settings/LayoutManager.h"
#include "core/files/VersionInfo.h"
#include "platform/settings/DpapiCipherer.h"
#include "platform/settings/SettingsFolder.h"
#include "platform/settings/SettingsStorage.h"
#include "platform/base/SingleInstance.h"
#include "platform/files/VersionResourceFile.h"
#include "ui/paint/ImageList.h"
#include "ui/window/Application.h"
#include "ui/paint/Theme.h"
#include "ui/window/MessageBoxes.h"

using namespace vantora;

namespace {

// The DEBUG switch, with "/" or "-", in any case and at any place of the command line.
bool HasDebugSwitch() {
    int argc = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv) return false;
    bool found = false;
    for (int i = 1; i < argc && !found; ++i) {
        const std::wstring_view arg = argv[i];
        found =
            arg.size() == 6 && (arg[0] == L'/' || arg[0] == L'-') && SameTextNoCase(arg.substr(1), L"DEBUG");
    }
    LocalFree(argv);
    return found;
}

std::wstring UpperComputerName() {
    wchar_t name[MAX_COMPUTERNAME_LENGTH + 1] = {};
    DWORD size = MAX_COMPUTERNAME_LENGTH + 1;
    if (!GetComputerNameW(name, &size)) return {};
    CharUpperBuffW(name, size);
    return std::wstring(name, size);
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);

    // An elevated instance that replaces this one starts while the old one is still closing: a short wait
    // for the mutex keeps it from mistaking the closing instance for a running one.
    TInstanceCheck instance = CheckSingleInstance(kInstanceMutexName, 0);
    if (instance.OtherRunning && !FindWindowW(L"Qalix.QRN.UI.MainWindow", nullptr))
        instance = CheckSingleInstance(kInstanceMutexName, 3000);
    if (instance.OtherRunning) {
        ActivateRunningInstance(L"Qalix.QRN.UI.MainWindow");
        return 0;
    }

    SetThreadLocale(GetUserDefaultLCID());
    // Before any thread asks the shell for an icon (see the function).
    TImageList::ShrinkJumboSystemList();
    TApplication::Instance().SetTitle(TEXT(VANTORA_TITLE));
    const bool debug = HasDebugSwitch();

    // The settings folder and file; the log of the last run goes at every start.
    const std::wstring exe = ExecutablePath();
    TVersionInfo version;
    std::wstring company = TEXT(VANTORA_COMPANY), product = TEXT(VANTORA_PRODUCT);
    if (ReadVersionInfo(exe, version)) {
        if (!version.CompanyName.empty()) company = version.CompanyName;
        if (!version.ProductName.empty()) product = version.ProductName;
    }
    const std::wstring folder = SettingsFolder(exe, company, product);
    const std::wstring settingsFile = folder + TEXT(VANTORA_EXE) L".ini";
    const std::wstring logFile = folder + TEXT(VANTORA_EXE) L".log";
    DeleteFileW(logFile.c_str());
    if (debug) CreateDirectoryW(folder.c_str(), nullptr);

    // Keyed values (the API key) are protected per user in the file.
    TLayoutManagerValues::SetDefaultCipherer(std::make_shared<TDpapiCipherer>());
    TLayoutManager appSettings;
    appSettings.SetStorage(CreateSettingsStorage(settingsFile));
    RegisterAppSettings(appSettings.StoredValues());
    appSettings.StoredValues().Restore();
    ValidateRefreshInterval(appSettings.StoredValues());
    // Written at once: a corrected interval, and on a first start the file itself. A file that cannot be
    // written is said so; the values stay pending for the next save.
    if (const auto failed = appSettings.StoredValues().Save())
        SettingsSaveErrorBox(failed->FileName, failed->Message);
    TTheme::Instance().SetDark(SettingBool(appSettings.StoredValues(), L"DarkMode", false));

    std::unique_ptr<Twnd_kq_Splash> splash;
    if (!SettingBool(appSettings.StoredValues(), L"StartMin", false)) {
        splash = std::make_unique<Twnd_kq_Splash>(SavedMainWindowMonitor(*appSettings.Storage()));
        ShowWindow(splash->Handle(), SW_SHOWNOACTIVATE);
        UpdateWindow(splash->Handle());
    }

    TMainWindowArgs args;
    args.AppSettings = &appSettings;
    args.SettingsFile = settingsFile;
    args.LogFile = debug ? logFile : std::wstring();
    args.Debug = debug;
    args.ComputerName = UpperComputerName();
    args.ReleaseInstance = [&instance] { instance.Mutex.Reset(); };
    args.ReacquireInstance = [&instance] { instance = CheckSingleInstance(kInstanceMutexName, 0); };
    int code = 0;
    {
        std::unique_ptr<Twnd_kq_Main, TWindowDestroyer> main(new Twnd_kq_Main(args));
        if (!main->Handle()) return 1;
        main->OnStartupFinished = [&splash] { splash.reset(); };
        main->Start();
        code = TApplication::Instance().Run();
    }
    return code;
}
