// The main window's monitors: created in order at start, their events connected in the start-up section,
// stopped in order at shutdown. Each pass is handed to the pages that asked for it; the process monitor's
// pass also drives the header and the tray, and its sample periods the sample file.
#include "app/main/MainWindow.h"
#include "app/performance/PageCounterSet.h"
#include "core/settings/AppSettings.h"
#include "platform/base/SystemLibrary.h"
#include "platform/files/AppendFile.h"
#include "platform/performance/PdhQuery.h"
#include "platform/text/LocalTime.h"
#include "platform/text/SystemAnsiCodePage.h"

namespace vantora {

std::uint32_t Twnd_kq_Main::RefreshInterval() {
    return static_cast<std::uint32_t>(SettingInt(L"RefreshInterval", kDefaultRefreshInterval));
}

void Twnd_kq_Main::CreateProcessMonitor() {
    if (FArgs.Debug) {
        SetMonitorThreadStartHook([this](const std::wstring& AName) {
            if (FSysProcMon) FSysProcMon->SetThreadDesc(GetCurrentThreadId(), AName, FTDIFile);
        });
        using TSetDescription = HRESULT(WINAPI*)(HANDLE, PCWSTR);
        if (const auto set = BindSystemFunction<TSetDescription>(L"kernel32.dll", "SetThreadDescription"))
            set(GetCurrentThread(), L"Main thread");
    }
    FSysProcMon = std::make_unique<TSysProcMonThread>(FSync.get());
    FSysProcMon->SetInterval(RefreshInterval());
    FSysProcMon->SetCalculateHash(true);
    FSysProcMon->SetEnumerateHandles(true);
    FSysProcMon->SetEnumerateModules(true);
    FSysProcMon->SetEnumerateThreads(true);
    FSysProcMon->SetEvaluateSymbols(true);
    WriteJournal(L"TSysProcMonThread created");
}

void Twnd_kq_Main::CreateOtherMonitors() {
    const std::uint32_t interval = RefreshInterval();
    FSvcListMon = std::make_unique<TSvcListMonThread>(FSync.get());
    FSvcListMon->SetTypes(TServiceTypes::All());
    WriteJournal(L"TSvcListMonThread created");
    FNetConMon = std::make_unique<TNetConMonThread>(FSync.get());
    WriteJournal(L"TNetConMonThread created");
    FSvcListMon->SetEndThreadWhileSuspended(true);
    FNetConMon->SetEndThreadWhileSuspended(true);
    UpdateMonitorPace();
    if (FArgs.CounterQuery || PerformanceDataAvailable()) {
        FPerfMon = std::make_unique<TPerfMonThread>(FSync.get(),
                                                    FArgs.CounterQuery ? FArgs.CounterQuery() : nullptr);
        FPerfMon->SetInterval(interval);
        WriteJournal(L"TPerfMonThread created");
        AddPageCounters(*FPerfMon,
                        [this](const std::wstring& AText, bool ANewLine) { WriteJournal(AText, ANewLine); });
    } else {
        // Without the library there is no performance monitor and nothing for these pages to show.
        FTabs[mpIO]->SetVisible(false);
        FTabs[mpGPU]->SetVisible(false);
    }
    // GPU engines are counted only where the counter exists.
    if (FPerfMon && !GpuCountersExist(*FPerfMon)) FTabs[mpGPU]->SetVisible(false);
}

void Twnd_kq_Main::StartMonitors() {
    FMonitorsStarted = true;
    FSysProcMon->Resume();
    WriteJournal(L"TSysProcMonThread started");
    FSvcListMon->Resume();
    WriteJournal(L"TSvcListMonThread started");
    FNetConMon->Resume();
    WriteJournal(L"TNetConMonThread started");
    if (FPerfMon) {
        FPerfMon->Resume();
        WriteJournal(L"TPerfMonThread started");
    }
}

namespace {

// A monitor at its fast pace passes every AInterval ms on its own thread; one nobody shows is auto-suspended
// (its thread ends after each pass) and the process monitor's clock releases a pass every
// kIdleMonitorInterval ms.
template <class TMonitor>
void SetMonitorPace(TMonitor& AMonitor, bool AFast, std::uint32_t AInterval, bool AStarted) {
    AMonitor.SetInterval(AFast ? AInterval : Twnd_kq_Main::kIdleMonitorInterval);
    if (AMonitor.GetAutoSuspend() != AFast) return;
    AMonitor.SetAutoSuspend(!AFast);
    if (AFast && AStarted) AMonitor.Resume(); // its pass comes now, not at the idle clock's next release
}

} // namespace

void Twnd_kq_Main::UpdateMonitorPace() {
    unsigned wanted = FMonitorDemand.Held() | (~FMonitorsDelivered & (ptServices | ptConnections));
    if (FShownPage >= 0) wanted |= Page(FShownPage).Traits().Ticks;
    if (FSvcListMon) SetMonitorPace(*FSvcListMon, wanted & ptServices, RefreshInterval(), FMonitorsStarted);
    if (FNetConMon)
        SetMonitorPace(*FNetConMon, wanted & ptConnections, TNetConMonThread::kDefaultInterval,
                       FMonitorsStarted);
}

void Twnd_kq_Main::ReleaseIdleMonitors() {
    const std::uint64_t now = GetTickCount64();
    if (now - FIdleMonitorsReleasedAt < kIdleMonitorInterval) return;
    FIdleMonitorsReleasedAt = now;
    if (FSvcListMon && FSvcListMon->GetAutoSuspend()) FSvcListMon->Resume();
    if (FNetConMon && FNetConMon->GetAutoSuspend()) FNetConMon->Resume();
}

void Twnd_kq_Main::MonitorDelivered(unsigned ATick) {
    if (FMonitorsDelivered & ATick) return;
    FMonitorsDelivered |= ATick;
    UpdateMonitorPace();
}

template <class TMonitor>
void Twnd_kq_Main::TickPages(unsigned ATick, void (TMainPage::*ATickMethod)(TMonitor&), TMonitor& AMonitor) {
    for (const auto& page : FPages)
        if (page->Traits().Ticks & ATick) (page.get()->*ATickMethod)(AMonitor);
}

void Twnd_kq_Main::ConnectMonitorEvents() {
    FSysProcMon->SetOnInterval([this](TSysProcMonThread& ASender) { SysProcMonInterval(ASender); });
    FSysProcMon->SetOnSample(
        [this](TSysProcMonThread& ASender, TSampleData& AData) { SysProcMonSample(ASender, AData); });
    FSvcListMon->SetOnInterval([this](TSvcListMonThread& ASender) {
        TickPages(ptServices, &TMainPage::ServiceTick, ASender);
        MonitorDelivered(ptServices);
    });
    FNetConMon->SetOnInterval([this](TNetConMonThread& ASender) {
        TickPages(ptConnections, &TMainPage::ConnectionTick, ASender);
        MonitorDelivered(ptConnections);
    });
    if (FPerfMon)
        FPerfMon->SetOnInterval(
            [this](TPerfMonThread& ASender) { TickPages(ptCounters, &TMainPage::CounterTick, ASender); });
}

void Twnd_kq_Main::StopMonitors() {
    if (FPerfMon) FPerfMon->SetOnInterval(nullptr);
    if (FSysProcMon) {
        FSysProcMon->SetOnInterval(nullptr);
        FSysProcMon->SetOnSample(nullptr);
    }
    if (FSvcListMon) FSvcListMon->SetOnInterval(nullptr);
    if (FNetConMon) FNetConMon->SetOnInterval(nullptr);
    // A monitor blocked in its hand-over to this thread is let go before the threads are asked to stop.
    FSync->Shutdown();
    if (FPerfMon) FPerfMon->Terminate();
    if (FSysProcMon) FSysProcMon->Terminate();
    if (FSvcListMon) FSvcListMon->Terminate();
    if (FNetConMon) FNetConMon->Terminate();
}

void Twnd_kq_Main::SysProcMonInterval(TSysProcMonThread& ASender) {
    // One copy of the records per pass, shared by every page that shows processes.
    FProcessList = std::make_shared<const std::vector<TProcessRecord>>(ASender.GetProcessList());
    ReleaseIdleMonitors();
    TickPages(ptProcesses, &TMainPage::ProcessTick, ASender);
    try {
        UpdateHeader(ASender);
    } catch (...) {
        // One failing step leaves the rest of the header at its last values until the next tick.
    }
    if (!FFirstTickJournalled) {
        FFirstTickJournalled = true;
        WriteJournal(L"First process monitor tick");
        if (OnFirstTick) OnFirstTick();
    }
}

void Twnd_kq_Main::SysProcMonSample(TSysProcMonThread&, TSampleData& AData) {
    // Runs on the monitor thread: only the copy of the sample settings is read, never a control.
    try {
        TSampleSettings settings;
        {
            std::lock_guard lock(FSampleLock);
            settings = FSampleSettings;
        }
        if (settings.FileName.empty()) return;
        const TDateTime now = LocalNow();
        const std::wstring path = SampleFilePath(settings.FileName, settings.DayFile, now);
        std::wstring text;
        if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES)
            text = std::wstring(kSampleHeader) + L"\r\n";
        for (const TSampleRecord& r : AData)
            if (SampleIncluded(settings, r)) text += FormatSampleLine(now, r) + L"\r\n";
        // A period that cannot be written is dropped; the next one tries again.
        AppendToFile(path, TSystemAnsiCodePage().FromWide(text));
    } catch (...) {
        // The monitor keeps running whatever the sample file does.
    }
}

} // namespace vantora
