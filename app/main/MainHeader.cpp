// The main window's status header: the gauges of power, CPU, memory, the busiest processes and up-time,
// and the labels of the system, its start and the session.
#include <cmath>
#include <cstdio>
#include "Version.h"
#include "app/main/MainWindow.h"
#include "app/journals/JournalWindows.h"
#include "core/performance/PerformanceFigures.h"
#include "core/system/SystemInfoRows.h"
#include "core/text/FormatDuration.h"
#include "platform/base/OSName.h"
#include "platform/base/OSVersionInfo.h"
#include "platform/performance/SystemValues.h"
#include "platform/process/Token.h"
#include "platform/sessions/TerminalServices.h"
#include "platform/system/SystemInfoSources.h"
#include "platform/text/LocalTime.h"
#include "platform/text/UserLocale.h"

namespace vantora {

namespace {

constexpr COLORREF kGaugeBack = RGB(0x14, 0x14, 0x14);
constexpr COLORREF kOrange = RGB(0xFF, 0x80, 0x00);
constexpr COLORREF kLime = RGB(0x00, 0xFF, 0x00);
constexpr COLORREF kBlue = RGB(0x32, 0x75, 0xC5);
constexpr COLORREF kYellow = RGB(0xFF, 0xFF, 0x00);

// Sets white fixed text with no percentage in it; MemGauge turns the percentage back on further
// down.
void SetupGauge(TGaugeEx& AGauge, COLORREF AFore, COLORREF ABack) {
    AGauge.SetForeColor(AFore);
    AGauge.SetBackColor(ABack);
    AGauge.SetProgressInText(false);
    AGauge.SetFixedFontColor(true);
    AGauge.SetFontColor(RGB(0xFF, 0xFF, 0xFF));
}

} // namespace

void Twnd_kq_Main::CreateHeader() {
    // Dark backgrounds, orange, lime and blue fills; the up-time gauge only shows text.
    SetupGauge(PowerGauge, kOrange, kGaugeBack);
    SetupGauge(CPUGauge, kLime, kGaugeBack);
    SetupGauge(MemGauge, kBlue, kGaugeBack);
    SetupGauge(CPGauge, kLime, kGaugeBack);
    SetupGauge(MPGauge, kBlue, kGaugeBack);
    SetupGauge(IOPGauge, kOrange, kGaugeBack);
    // With the same fore and back colour and a maximum of 0, the up-time gauge shows only its
    // black text.
    TimeGauge.SetForeColor(kYellow);
    TimeGauge.SetBackColor(kYellow);
    TimeGauge.SetProgressInText(false);
    TimeGauge.SetFixedFontColor(true);
    TimeGauge.SetFontColor(RGB(0, 0, 0));
    TimeGauge.SetMaxValue(0);
    MemGauge.SetProgressInText(true);
    CPGauge.SetHint(L"Max CPU process");
    MPGauge.SetHint(L"Max memory process");
    IOPGauge.SetHint(L"Max I/O process");
    TimeGauge.SetHint(L"Up-time");
    // The processor's name, clock, cores and threads (registry values and the processor information: cheap).
    CPUGauge.SetHint(ProcessorText(ProcessorFacts()));
    for (TGaugeEx* g : {&PowerGauge, &CPUGauge, &MemGauge, &CPGauge, &MPGauge, &IOPGauge, &TimeGauge})
        g->SetText(L"");
    // Double-clicking the up-time gauge or clicking the start label both open the machine journal.
    TimeGauge.OnDblClick = [this] { ShowMachineJournal(); };
    lStartup.OnClick = [this] { ShowMachineJournal(); };
}

void Twnd_kq_Main::ShowMachineJournal() {
    // Qualified to reach the free function rather than this member of the same name.
    vantora::ShowMachineJournal(this, JournalSources);
}

void Twnd_kq_Main::ShowUserAccounts() {
    vantora::ShowUserAccounts(this, JournalSources);
}

void Twnd_kq_Main::UpdateStatusLabels() {
    const TLocaleFormat& locale = UserLocale();
    lOS.SetCaption(FArgs.ComputerName + L" - " + OperatingSystemName());
    // The start label shows the boot time; the up-time hint adds the last shutdown as well.
    lStartup.SetCaption(FormatLocaleDateTime(TSystemValues::BootTime(), locale));
    TimeGauge.SetHint(L"Last shutdown: " + FormatLocaleDateTime(TSystemValues::LastShutdown(), locale) +
                      L"\r\nLast boot: " + FormatLocaleDateTime(TSystemValues::BootTime(), locale));
    const TOSVersionNumbers& v = OperatingSystemVersion();
    wchar_t text[512];
    // The first line gives the version as major.minor.build and the user; the session kinds go on
    // the second line.
    std::swprintf(text, 512, L"Version: %u.%u.%u    User: %ls\r\nSession: %ls", v.Major, v.Minor, v.Build,
                  CurrentUserName().c_str(), OwnSessionKinds().c_str());
    std::wstring hint = text;
    // A known IPv4 address is appended in parentheses after the session kinds. The same text
    // serves as the system label's hint and as the session label.
    if (!FCurrentAddress.empty()) hint += L" (" + FCurrentAddress + L")";
    lOS.SetHint(hint);
    lSes.SetCaption(hint);
}

void Twnd_kq_Main::SetCurrentAddress(const std::wstring& AIPv4) {
    // The labels are rebuilt only when the address actually changes.
    if (AIPv4 == FCurrentAddress) return;
    FCurrentAddress = AIPv4;
    UpdateStatusLabels();
}

void Twnd_kq_Main::UpdateHeader(TSysProcMonThread& AMonitor) {
    const TDateTimeParts now = DecodeDateTime(LocalNow());
    wchar_t when[64];
    // Each update appends the local date and time, zero-padded as year-month-day
    // hour:minute:second, to the window title.
    std::swprintf(when, 64, L" - %04d-%02d-%02d %02d:%02d:%02d", now.Year, now.Month, now.Day, now.Hour,
                  now.Minute, now.Second);
    SetCaption(std::wstring(TEXT(VANTORA_TITLE)) + when);
    // The up-time is taken from the tick count.
    TimeGauge.SetText(FormatUptime(GetTickCount64(), true, true));
    const double cpu = AMonitor.GetCPUUsage();
    wchar_t text[64];
    // The text shows two decimals, so 37.564 gives "CPU: 37.56%", while the bar takes the rounded
    // value 38.
    std::swprintf(text, 64, L"CPU: %1.2f%%", cpu);
    CPUGauge.SetText(text);
    CPUGauge.SetProgress(std::lround(cpu));
    MemGauge.SetText(L"Mem: ");
    // The bar shows the memory load, and its percentage appears in the text because MemGauge has
    // progress-in-text on.
    MemGauge.SetProgress(MemoryLoadOf(AMonitor.GetSystemPerformance()));
    if (AMonitor.GetACPower()) {
        PowerGauge.SetText(L"AC Power");
        // On mains power the bar is empty and only "AC Power" shows; on battery, both the text and
        // the bar give the remaining percentage.
        PowerGauge.SetProgress(0);
    } else {
        std::swprintf(text, 64, L"Battery: %d%%", AMonitor.GetBatteryRemaining());
        PowerGauge.SetText(text);
        PowerGauge.SetProgress(AMonitor.GetBatteryRemaining());
    }
    // The tray icon follows the CPU figure only when the CPUTray setting is on, which defaults to
    // off.
    if (Setting(L"CPUTray", false)) UpdateTrayIcon(cpu);
}

} // namespace vantora
