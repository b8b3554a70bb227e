// The main window's links to the window tools: their openers in the menus and on the tab bar, the hot keys'
// actions, and what the tools read from the engine (app/windowtools/WindowTools.h).
#include "app/main/MainWindow.h"
#include "app/main/ProcessWindows.h"
#include "app/windowtools/DeskExpWindow.h"
#include "app/windowtools/WindowTools.h"
#include "core/settings/ShortCut.h"

namespace vantora {

void Twnd_kq_Main::ConnectWindowTools() {
    TWindowToolsHooks& hooks = WindowToolsHooks();
    hooks.RecordByPID = [this](std::uint32_t APID) -> std::optional<TProcessRecord> {
        if (!FSysProcMon) return std::nullopt;
        TProcessRecord record = FSysProcMon->GetRecordByPID(APID);
        if (record.PID != APID || (APID == 0 && record.Name.empty())) return std::nullopt;
        return record;
    };
    hooks.ShowProcessMonitor = [this](const TProcessRecord& ARecord) {
        ShowProcessMonitor(this, ARecord, FSvcListMon.get(), FNetConMon.get());
    };
    hooks.Reports = FReputation ? &FReputation->Cache() : nullptr;
    ToolWindows.DesktopExplorer = [this] { ShowDesktopExplorer(this); };
    ToolWindows.MonitorLayout = [this] { ShowMonitorLayout(this); };
    OnWinExplorer = [this](DWORD APid, HWND AWindow) { WindowExplorerHotKey(this, APid, AWindow); };
    OnProcMonitor = [](DWORD APid) { ShowProcessMonitorFor(APid); };

    // The last tab opens the desktop explorer rather than a page.
    obDeskExp = std::make_unique<TOmniBar>(&obTabs, TControlArgs{.Caption = L"Desktop Explorer",
                                                                 .Width = 110,
                                                                 .Align = TAlign::alLeft,
                                                                 .Name = L"obDeskExp"});
    obDeskExp->ButtonMode = true;
    obDeskExp->AutoWidth = true;
    obDeskExp->OnClick = [this] { ToolWindows.DesktopExplorer(); };
    obDeskExp->AdjustSize();
}

void Twnd_kq_Main::StartDesktopExplorer() {
    const bool startMin = Setting(L"StartMin", false);
    ShowDesktopExplorer(this, {.Minimized = startMin, .Hidden = startMin && Setting(L"HideOnMin", false)});
}

void Twnd_kq_Main::DisconnectWindowTools() {
    // The tools outlive no main window's engine: a later main window (a test's) connects its own.
    WindowToolsHooks() = {};
}

void Twnd_kq_Main::WinExpHotKeyRegistered(TShortCut AKey) {
    WindowToolsHooks().WinExpHotKeyText = AKey ? ShortCutToText(AKey) : std::wstring();
    if (Twnd_kq_DeskExp* explorer = FindDesktopExplorer()) explorer->UpdateCaption();
}

} // namespace vantora
