/*
 * Builds and feeds the Disk I/O and GPU pages from the counter monitor. Each CounterTick looks up
 * the monitor's counter paths and reads the values. It hands them to ShowRates or ShowValues,
 * which update the labels and push one point onto every chart inside BeginUpdate/EndUpdate. Each
 * page shares one hint window across its charts, and Hidden withdraws whatever hint they show. The
 * Disk I/O page also drives two on/off lights in the main window's header, and it names the
 * busiest I/O process through a label-only series.
 */
#include "app/performance/CounterChartPage.h"
#include <algorithm>
#include <cstdio>
#include "app/main/MainWindow.h"
#include "app/performance/PageCounterSet.h"
#include "app/performance/SizeCaption.h"
#include "core/performance/MemoryComposition.h"
#include "core/text/Format.h"
#include "core/text/Trim.h"
#include "platform/text/UserLocale.h"

namespace vantora {

namespace {

constexpr COLORREF kReadColor = RGB(0xFF, 0xFF, 0x00);
constexpr COLORREF kWriteColor = RGB(0xF4, 0x7D, 0xFF);
// Index of IOChart's third series, the inactive one that only carries a text label per point.
constexpr std::size_t kIOPhantomSeries = 2;

// A chart whose vertical axis starts at 0 and follows the data, titled AUnit.
void SetupRateChart(TAreaChart& AChart, THintWindow& AHint, const wchar_t* AUnit) {
    // The chart's scale follows its data, and it uses the page's shared hint window.
    AChart.SetAutoMax();
    AChart.SetLeftAxisTitle(AUnit);
    AChart.SetBottomAxisTitle(L"2 min", false);
    AChart.HintWindow = &AHint;
}

// "<title>: %1.2f <unit>" per drawn series at AIndex, joined by line breaks.
std::wstring SeriesHint(const TAreaChart& AChart, std::size_t AIndex, const wchar_t* const* ATitles,
                        std::size_t ACount, const wchar_t* AUnit) {
    // Lines are joined with CRLF, with no break before the first. Each s indexes a series, so
    // ACount must not exceed the chart's series count. For example, a line reads "Read: 12.50 kB".
    std::wstring text;
    wchar_t line[96];
    for (std::size_t s = 0; s < ACount; ++s) {
        std::swprintf(line, 96, L"%ls: %1.2f %ls", ATitles[s], AChart.Value(s, AIndex), AUnit);
        if (s) text += L"\r\n";
        text += line;
    }
    return text;
}

void AddPoint(TAreaChart& AChart, double AValue) {
    // The value is written as the last point before the shift, the same order ShowRates uses for
    // its charts.
    AChart.BeginUpdate();
    AChart.SetLast(0, AValue);
    AChart.Shift();
    AChart.EndUpdate();
}

} // namespace

TDiskIOPage::TDiskIOPage(Twnd_kq_Main& AMain)
    : TMainPage(AMain, mpIO, {.Ticks = ptCounters}),
      // One above the other at the header's right end, so that the labels keep their room.
      pDiskLights(&AMain.pHeader, {.Width = 64, .Align = TAlign::alRight, .Name = L"pDiskLights"}),
      obDiskRead(&pDiskLights, {.Height = 33, .Align = TAlign::alTop, .Name = L"obDiskRead"}),
      obDiskWrite(&pDiskLights, {.Align = TAlign::alClient, .Name = L"obDiskWrite"}),
      pIOTop(&Card(), {.Height = 20, .Align = TAlign::alTop, .Name = L"pIOTop"}),
      lIORead(&pIOTop, {.Caption = L"I/O Read: 0.00 B + Other: 0.00 B",
                        .Width = 360,
                        .Align = TAlign::alLeft,
                        .Name = L"lIORead"}),
      lIOWrite(&pIOTop,
               {.Caption = L"I/O Write: 0.00 B", .Width = 240, .Align = TAlign::alLeft, .Name = L"lIOWrite"}),
      IOChart(&Card(), {.Height = 260, .Align = TAlign::alTop, .Name = L"IOChart"}),
      pDiskTop(&Card(), {.Height = 20, .Align = TAlign::alTop, .Name = L"pDiskTop"}),
      lDiskRead(
          &pDiskTop,
          {.Caption = L"Disk Read: 0.00 B", .Width = 240, .Align = TAlign::alLeft, .Name = L"lDiskRead"}),
      lDiskWrite(
          &pDiskTop,
          {.Caption = L"Disk Write: 0.00 B", .Width = 240, .Align = TAlign::alLeft, .Name = L"lDiskWrite"}),
      DiskChart(&Card(), {.Align = TAlign::alClient, .Name = L"DiskChart"}) {
    // Each light is a gauge with a range of 0 to 1, so a progress of 0 or 1 from ShowRates shows
    // it off or fully lit. Its caption is drawn in fixed white.
    const std::pair<TGaugeEx*, const wchar_t*> lights[] = {{&obDiskRead, L"Disk Read"},
                                                           {&obDiskWrite, L"Disk Write"}};
    for (auto [light, caption] : lights) {
        light->SetRange(0, 1);
        light->SetForeColor(RGB(0xFF, 0x80, 0x00));
        light->SetBackColor(RGB(0x14, 0x14, 0x14));
        light->SetProgressInText(false);
        light->SetFixedFontColor(true);
        light->SetFontColor(RGB(0xFF, 0xFF, 0xFF));
        light->SetText(caption);
        // Double-clicking either light switches the main window to this page.
        light->OnDblClick = [&AMain] { AMain.SelectPage(mpIO); };
    }
    // Without the counter monitor nothing would ever light them.
    pDiskLights.SetVisible(AMain.CounterMonitor() != nullptr);
    IOChart.AddSeries({.Title = L"Read", .Color = kReadColor});
    IOChart.AddSeries({.Title = L"Write", .Color = kWriteColor});
    // The inactive third series draws nothing. ShowRates stores the busiest process's name on it
    // per point, so each point's hint can name the process of that moment.
    IOChart.AddSeries({.Title = L"phantom", .Active = false, .Labels = true});
    DiskChart.AddSeries({.Title = L"Read", .Color = kReadColor});
    DiskChart.AddSeries({.Title = L"Write", .Color = kWriteColor});
    SetupRateChart(IOChart, FHint, L"kB");
    SetupRateChart(DiskChart, FHint, L"kB");
    // The point's process label follows the two rate lines, and the whole text is trimmed.
    IOChart.OnHintText = [this](std::size_t AIndex) {
        static const wchar_t* const titles[2] = {L"I/O Read + Other", L"I/O Write"};
        return Trim(SeriesHint(IOChart, AIndex, titles, 2, L"kB") + L"\r\n" +
                    IOChart.Label(kIOPhantomSeries, AIndex));
    };
    DiskChart.OnHintText = [this](std::size_t AIndex) {
        static const wchar_t* const titles[2] = {L"Disk Read", L"Disk Write"};
        return SeriesHint(DiskChart, AIndex, titles, 2, L"kB");
    };
}

void TDiskIOPage::Hidden() {
    // The mouse never leaves a chart hidden with its page: its hint would stay over the next page.
    IOChart.WithdrawHint();
    DiskChart.WithdrawHint();
}

void TDiskIOPage::CounterTick(TPerfMonThread& AMonitor) {
    // Each of the five counters is read from this monitor's path table, indexed by counter id.
    const TPageCounterPaths& paths = PageCounterPathsOf(AMonitor);
    TRates rates;
    rates.DiskRead = AMonitor.ReadCounter(paths[cnDiskRead]);
    rates.DiskWrite = AMonitor.ReadCounter(paths[cnDiskWrite]);
    rates.IORead = AMonitor.ReadCounter(paths[cnIORead]);
    rates.IOWrite = AMonitor.ReadCounter(paths[cnIOWrite]);
    rates.IOOther = AMonitor.ReadCounter(paths[cnIOOther]);
    // The busiest process by I/O of the process monitor's last pass, as "name (pid)".
    FMaxIO.clear();
    if (const TSysProcMonThread* processes = FMain.ProcessMonitor()) {
        const std::uint32_t pid = processes->GetMaxIOUsageProcessID();
        // The search stops at the first record with the matching PID; for example, pid 1234 of a
        // process named svc gives "svc (1234)".
        if (const TProcessListCopy& copy = FMain.ProcessList(); copy && pid)
            for (const TProcessRecord& r : *copy)
                if (r.PID == pid) {
                    FMaxIO = r.Name + L" (" + std::to_wstring(pid) + L")";
                    break;
                }
    }
    ShowRates(rates, FMaxIO);
}

void TDiskIOPage::ShowRates(const TRates& ARates, const std::wstring& AMaxIOProcess) {
    const TLocaleFormat& locale = UserLocale();
    lDiskRead.ShowText(L"Disk Read: " + FormatSize(ARates.DiskRead, locale));
    lDiskWrite.ShowText(L"Disk Write: " + FormatSize(ARates.DiskWrite, locale));
    // A light only tells whether the rate is above zero: any positive rate, however small, sets
    // its progress to 1.
    FReading = ARates.DiskRead > 0;
    FWriting = ARates.DiskWrite > 0;
    obDiskRead.SetProgress(FReading ? 1 : 0);
    obDiskWrite.SetProgress(FWriting ? 1 : 0);
    // Other I/O is shown beside reads and added to the read series, so IOChart's first series
    // plots reads plus other.
    lIORead.ShowText(L"I/O Read: " + FormatSize(ARates.IORead, locale) + L" + Other: " +
                     FormatSize(ARates.IOOther, locale));
    lIOWrite.ShowText(L"I/O Write: " + FormatSize(ARates.IOWrite, locale));
    DiskChart.BeginUpdate();
    // Rates in bytes per second go onto the charts divided by 1024, so 2048 B/s plots as 2 kB.
    DiskChart.SetLast(0, ARates.DiskRead / 1024);
    DiskChart.SetLast(1, ARates.DiskWrite / 1024);
    DiskChart.Shift();
    DiskChart.EndUpdate();
    IOChart.BeginUpdate();
    IOChart.SetLast(0, (ARates.IORead + ARates.IOOther) / 1024);
    IOChart.SetLast(1, ARates.IOWrite / 1024);
    // The label is set in the same update as the values, so it belongs to the same point.
    IOChart.SetLastLabel(kIOPhantomSeries, AMaxIOProcess);
    IOChart.Shift();
    IOChart.EndUpdate();
}

TGPUPage::TGPUPage(Twnd_kq_Main& AMain)
    : TMainPage(AMain, mpGPU, {.Ticks = ptCounters}),
      lGPUName(&Card(), {.Height = 0, .Align = TAlign::alTop, .Name = L"lGPUName"}),
      lGPUUsage(&Card(),
                {.Caption = L"GPU Usage: 0.00%", .Height = 18, .Align = TAlign::alTop, .Name = L"lGPUUsage"}),
      GPUUChart(&Card(), {.Height = 200, .Align = TAlign::alTop, .Name = L"GPUUChart"}),
      lGPUDM(&Card(), {.Caption = L"GPU Dedicated Memory: 0.00 MB",
                       .Height = 18,
                       .Align = TAlign::alTop,
                       .Name = L"lGPUDM"}),
      GPUDMChart(&Card(), {.Height = 160, .Align = TAlign::alTop, .Name = L"GPUDMChart"}),
      lGPUSM(&Card(), {.Caption = L"GPU Shared Memory: 0.00 MB",
                       .Height = 18,
                       .Align = TAlign::alTop,
                       .Name = L"lGPUSM"}),
      GPUSMChart(&Card(), {.Align = TAlign::alClient, .Name = L"GPUSMChart"}) {
    // The adapter caption starts hidden, with zero height, until SetAdapterCaption gets text.
    lGPUName.SetVisible(false);
    GPUUChart.AddSeries({.Title = L"GPU Usage", .Color = RGB(0x9B, 0xDE, 0xFF)});
    GPUDMChart.AddSeries({.Title = L"GPU DM", .Color = RGB(0x00, 0x80, 0xC0)});
    GPUSMChart.AddSeries({.Title = L"GPU SM", .Color = RGB(0x80, 0x80, 0xFF)});
    SetupRateChart(GPUUChart, FHint, L"%");
    // This fixed scale of 0 to 100 is set after SetupRateChart's auto max, so it replaces it; the
    // memory charts keep following their data.
    GPUUChart.SetFixedMax(100);
    SetupRateChart(GPUDMChart, FHint, L"MB");
    SetupRateChart(GPUSMChart, FHint, L"MB");
    const std::pair<TAreaChart*, const wchar_t*> hints[] = {
        {&GPUUChart, L"%1.2f%%"}, {&GPUDMChart, L"%1.2f MB"}, {&GPUSMChart, L"%1.2f MB"}};
    for (auto [chart, format] : hints)
        chart->OnHintText = [chart, format](std::size_t AIndex) {
            wchar_t text[48];
            std::swprintf(text, 48, format, chart->Value(0, AIndex));
            return std::wstring(text);
        };
}

void TGPUPage::Hidden() {
    for (TAreaChart* chart : {&GPUUChart, &GPUDMChart, &GPUSMChart})
        chart->WithdrawHint();
}

void TGPUPage::CounterTick(TPerfMonThread& AMonitor) {
    const TPageCounterPaths& paths = PageCounterPathsOf(AMonitor);
    ShowValues(AMonitor.ReadCounter(paths[cnGPUUsage]), AMonitor.ReadCounter(paths[cnGPUDedicated]),
               AMonitor.ReadCounter(paths[cnGPUShared]));
}

void TGPUPage::ShowValues(double AUsage, double ADedicated, double AShared) {
    // Memory arrives in bytes and is shown in MB by dividing by kMiB; usage is already in percent.
    const double dm = ADedicated / kMiB, sm = AShared / kMiB;
    wchar_t text[64];
    std::swprintf(text, 64, L"GPU Usage: %1.2f%%", AUsage);
    lGPUUsage.ShowText(text);
    std::swprintf(text, 64, L"GPU Dedicated Memory: %1.2f MB", dm);
    lGPUDM.ShowText(text);
    std::swprintf(text, 64, L"GPU Shared Memory: %1.2f MB", sm);
    lGPUSM.ShowText(text);
    AddPoint(GPUUChart, AUsage);
    AddPoint(GPUDMChart, dm);
    AddPoint(GPUSMChart, sm);
}

void TGPUPage::SetAdapterCaption(const std::wstring& AText) {
    constexpr int kLineHeight = 18;
    // The line count is one more than the number of newlines, and 0 for empty text. For example,
    // "A\nB" gives 2 lines: 36 pixels at 96 dpi, or 54 at 144 dpi.
    const int lines = AText.empty() ? 0 : 1 + static_cast<int>(std::count(AText.begin(), AText.end(), L'\n'));
    lGPUName.SetCaption(AText);
    lGPUName.SetHeight(MulDiv(kLineHeight * lines, lGPUName.Dpi(), 96));
    // Empty text hides the label as well as giving it zero height.
    lGPUName.SetVisible(lines > 0);
}

} // namespace vantora
