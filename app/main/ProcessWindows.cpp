/*
 * Opens a process monitor window for a process record, building its context from the main window
 * when none is open for that PID yet. ShowProcessMonitorOf first looks the PID up in the main
 * window's process monitor and opens nothing for an unknown one.
 */
#include "app/main/ProcessWindows.h"
#include "app/main/MainWindow.h"
#include "app/procmon/PMWindow.h"

namespace vantora {

void ShowProcessMonitor(TForm* AOwner, const TProcessRecord& ARecord, TSvcListMonThread* ASvcListMon,
                        TNetConMonThread* ANetConMon) {
    TPMWindowContext context;
    // The context is filled only for a new window; when one is already open for this PID,
    // OpenProcessMonitor gets it default-built.
    if (!FindProcessMonitor(ARecord.PID)) {
        auto* main = dynamic_cast<Twnd_kq_Main*>(AOwner);
        // An owner that is not the main window, or that has no process monitor, stops here and no
        // window opens.
        if (!main || !main->ProcessMonitor()) return;
        context.Owner = main;
        context.ProcMon = main->ProcessMonitor();
        context.SvcListMon = ASvcListMon;
        context.NetConMon = ANetConMon;
        context.MonitorDemand = main->DemandMonitors(ptServices | ptConnections);
        context.Setting = [main](const std::wstring& AName) { return main->SettingString(AName); };
        context.OnVirusTotal = [main](TForm* AWindow, const TProcessRecord& ARecord) {
            const std::wstring image = ARecord.ImageName, sha1 = ARecord.SHA1;
            main->Reputation().ShowReport(AWindow, image, sha1, main->SettingString(L"VTApiKey"));
        };
        context.OnPreferences = [main] { ShowPreferences(main); };
        context.OnWindows = [main](const TProcessRecord& ARecord) { ShowWindowExplorer(main, ARecord); };
        context.Debug = main->DebugMode();
    }
    OpenProcessMonitor(context, ARecord);
}

void ShowProcessMonitorOf(Twnd_kq_Main& AMain, std::uint32_t APid) {
    TSysProcMonThread* monitor = AMain.ProcessMonitor();
    if (!monitor) return;
    // A record whose PID differs from APid, or whose name is empty, counts as unknown, so nothing
    // opens.
    const TProcessRecord record = monitor->GetRecordByPID(APid);
    if (record.PID == APid && !record.Name.empty())
        ShowProcessMonitor(&AMain, record, AMain.ServiceMonitor(), AMain.ConnectionMonitor());
}

} // namespace vantora
