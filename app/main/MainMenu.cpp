// The main menu (the header's menu button) and the tray menu: the same commands in the same order, the
// tray's with "Restore" first and without "Task Manager".
#include "app/main/AboutDialog.h"
#include "app/main/MainWindow.h"
#include "core/settings/ShortCut.h"
#include "platform/settings/SettingsFolder.h"

namespace vantora {

namespace {

// These are the captions of the shutdown actions, indexed by tag from 0 to saCount-1.
// FillCommandMenu uses each index both as the item's Tag and to look up its caption and hint.
constexpr const wchar_t* kShutdownCaptions[saCount] = {L"Switch user", L"Logoff",    L"Lock",     L"Restart",
                                                       L"Sleep",       L"Hibernate", L"Power off"};

// This pairs a caption with a pointer to one of TToolWindows' opener members. The opener is read
// from ToolWindows each time, so an opener assigned after the menu was built still works.
struct TToolWindowItem {
    const wchar_t* Caption;
    std::function<void()> TToolWindows::*Opener;
};

const TToolWindowItem kToolWindowItems[] = {{L"Desktop Explorer", &TToolWindows::DesktopExplorer},
                                            {L"Monitor Layout View", &TToolWindows::MonitorLayout},
                                            {L"Opened/locked files", &TToolWindows::OpenedFiles},
                                            {L"Machine Journal", &TToolWindows::MachineJournal},
                                            {L"User Accounts", &TToolWindows::UserAccounts},
                                            {L"Windows Updates", &TToolWindows::WindowsUpdates}};

} // namespace

// The actions are created before either menu is filled, because both menus add items from the same
// actions. A command in pmMain and in pmTray then runs one handler and shares one checked state.
void Twnd_kq_Main::CreateMenus() {
    ShutdownCommands = SystemShutdownCommands();
    TaskManagerReplacement = std::make_unique<TTaskManagerReplacement>(ExecutablePath());
    // A value the last run took away to start the system's Task Manager, and could not put back.
    if (TaskManagerReplacement->RestorePending()) WriteJournal(L"Task Manager replacement restored");
    acRestore = &FActions.Add(L"Restore", [this] { RestoreAll(); });
    acNewTask = &FActions.Add(
        L"New task...", [this] { NewTask(); }, TextToShortCut(L"Ctrl+N"));
    acTaskManager = &FActions.Add(L"Task Manager", [this] { RunSystemTaskManager(); });
    acSnapshot = &FActions.Add(L"Take Snapshot", [this] { TakeSnapshot(); });
    acReplaceTM = &FActions.Add(L"Replace Task Manager", [this] { ReplaceTaskManager(); });
    // The check mark shows what the registry holds, whatever the last click did.
    acReplaceTM->OnUpdate = [this](TAction& AAction) {
        AAction.SetChecked(TaskManagerReplacement->IsReplaced());
    };
    acPreferences = &FActions.Add(
        L"Preferences...", [this] { Preferences(); }, TextToShortCut(L"F9"));
    acAbout = &FActions.Add(L"About...", [this] { ShowAboutDialog(this); });
    acExit = &FActions.Add(L"Exit", [this] { ExitProgram(); });
    // The tray menu gets "Restore" and its separator at the top and leaves out "Task Manager".
    // Otherwise the two menus list the same items in the same order.
    FillCommandMenu(pmMain, false);
    FillCommandMenu(pmTray, true);

    bMenu = std::make_unique<TButton>(
        &pFilter, TControlArgs{.Caption = L"Menu", .Width = 60, .Align = TAlign::alLeft, .Name = L"bMenu"});
    bSettings = std::make_unique<TButton>(
        &pFilter,
        TControlArgs{.Caption = L"Settings", .Width = 64, .Align = TAlign::alLeft, .Name = L"bSettings"});
    bSettings->SetAction(acPreferences);
    bSettings->SetCaption(L"Settings");
    // GetWindowRect gives screen coordinates, so the menu opens just under the button's
    // bottom-left corner.
    bMenu->OnClick = [this] {
        RECT r{};
        GetWindowRect(bMenu->Handle(), &r);
        pmMain.Popup(Handle(), r.left, r.bottom);
    };
}

void Twnd_kq_Main::FillCommandMenu(TMenuItem& AMenu, bool ATray) {
    if (ATray) {
        AMenu.Add(*acRestore);
        AMenu.AddSeparator();
    }
    AMenu.Add(*acNewTask);
    if (!ATray) AMenu.Add(*acTaskManager);
    const std::pair<const wchar_t*, TSystemTool> tools[] = {{L"Control Panel", stControlPanel},
                                                            {L"Event Viewer", stEventViewer},
                                                            {L"Local Group Policy Editor", stGroupPolicy},
                                                            {L"Services", stServices},
                                                            {L"Task Scheduler", stTaskScheduler}};
    // The init-capture copies the enum value, so each item's lambda starts its own tool.
    for (const auto& [caption, tool] : tools)
        AMenu.Add(caption, [this, tool = tool] { StartTool(tool); });
    AMenu.AddSeparator();
    std::vector<std::pair<TMenuItem*, const TToolWindowItem*>> windowItems;
    for (const TToolWindowItem& window : kToolWindowItems) {
        // The member pointer is captured and resolved when the item is clicked. An empty opener
        // does nothing.
        TMenuItem& item = AMenu.Add(window.Caption, [this, opener = window.Opener] {
            if (ToolWindows.*opener) (ToolWindows.*opener)();
        });
        windowItems.emplace_back(&item, &window);
    }
    TMenuItem& windowsEnd = AMenu.AddSeparator();
    // Hidden until the window's work provides its opener, which may come after the menu was built; the
    // group's separator goes with the last of them.
    auto showOpened = [this, windowItems, &windowsEnd] {
        bool any = false;
        for (const auto& [item, window] : windowItems) {
            item->SetVisible(static_cast<bool>(ToolWindows.*(window->Opener)));
            any = any || item->Visible();
        }
        windowsEnd.SetVisible(any);
    };
    showOpened();
    AMenu.OnPopup = showOpened;
    AMenu.Add(*acSnapshot);
    AMenu.AddSeparator();
    TMenuItem& shutdown = AMenu.Add(L"Shutdown");
    // A separator goes before the Restart, Sleep and Power off items, which splits the submenu
    // into groups.
    for (int tag = 0; tag < saCount; ++tag) {
        if (tag == saRestart || tag == saSleep || tag == saPowerOff) shutdown.AddSeparator();
        TMenuItem& item = shutdown.Add(kShutdownCaptions[tag]);
        item.Tag = tag;
        item.SetHint(kShutdownCaptions[tag]);
        // The item is captured by reference, so ShutdownClick gets the item that was clicked and
        // can read the tag set above.
        item.OnClick = [this, &item] { ShutdownClick(item); };
    }
    AMenu.AddSeparator();
    AMenu.Add(*acReplaceTM);
    AMenu.AddSeparator();
    AMenu.Add(*acPreferences);
    AMenu.Add(*acAbout);
    AMenu.AddSeparator();
    AMenu.Add(*acExit);
}

} // namespace vantora
