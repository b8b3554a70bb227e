// The watched disk of the Performance page: the disk combo, its figures and wheel, and the disk temperature.
#include <algorithm>
#include <cstdio>
#include "app/main/MainWindow.h"
#include "app/performance/PerformancePage.h"
#include "app/performance/SizeCaption.h"
#include "core/performance/DiskCombo.h"
#include "core/performance/PerformanceFigures.h"
#include "core/settings/AppSettings.h"
#include "core/text/Format.h"
#include "platform/performance/SystemValues.h"
#include "platform/text/UserLocale.h"

namespace vantora {

namespace {

// The drives whose free space can be asked, as combo items; the system's boxes about missing media stay
// away while asking.
std::vector<std::wstring> DiskComboItems() {
    std::vector<std::wstring> items;
    const UINT oldMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    const DWORD drives = GetLogicalDrives();
    for (int i = 0; i < 26; ++i) {
        if (!(drives & (1u << i))) continue;
        const wchar_t root[4] = {static_cast<wchar_t>(L'A' + i), L':', L'\\', 0};
        ULARGE_INTEGER free{};
        if (!GetDiskFreeSpaceExW(root, &free, nullptr, nullptr)) continue;
        wchar_t label[MAX_PATH + 1] = {};
        if (!GetVolumeInformationW(root, label, MAX_PATH + 1, nullptr, nullptr, nullptr, nullptr, 0))
            label[0] = 0;
        items.push_back(DiskComboItem(root[0], label));
    }
    SetErrorMode(oldMode);
    return items;
}

} // namespace

void TPerformancePage::FillDiskCombo() {
    const std::vector<std::wstring> items = DiskComboItems();
    cbDisk.ClearItems();
    for (const std::wstring& item : items)
        cbDisk.AddItem(item);
    cbDisk.SetItemIndex(
        DiskComboSelection(items, FMain.SettingString(L"WatchedDisk"), TSystemValues::SystemDisk()));
    WatchedDiskChanged();
}

void TPerformancePage::WatchedDiskChanged() {
    FWatchedDrive = DiskOfComboText(cbDisk.Text());
    FWatchedRoot = FWatchedDrive;
    if (!FWatchedRoot.empty()) FWatchedRoot += L'\\';
    FSilentTicks = 0;
    // The new disk's figures are asked at once, for the next tick; a hidden page asks nothing.
    if (FShown && !FWatchedRoot.empty()) FDiskSpace->Request(FWatchedRoot);
}

void TPerformancePage::DevicesChanged() {
    FillDiskCombo();
}

void TPerformancePage::PreferencesChanged() {
    ApplyStackedCPUChart();
    // 1000 ms from the start, the refresh interval once the options were confirmed.
    DiskTempTimer.SetInterval(static_cast<UINT>(
        std::max<std::int64_t>(FMain.SettingInt(L"RefreshInterval", kDefaultRefreshInterval), 100)));
}

void TPerformancePage::StoreWatchedDisk() {
    if (TLayoutManagerValue* value = FMain.LayoutManager().StoredValue(L"WatchedDisk")) {
        value->SetValue(DiskOfComboText(cbDisk.Text()));
        value->Save();
    }
}

void TPerformancePage::UpdateWatchedDisk() {
    if (FWatchedRoot.empty()) return;
    // The answer to the request of the last tick, asked on the reader's thread: a call for the disk's space
    // is a round trip to the server under Wine (about 1.7 ms), which a tick does not wait for. Free space
    // changes slowly; the figures are one tick old at most.
    const std::optional<TDiskSpace> space = FDiskSpace->Answer(FWatchedRoot);
    FDiskSpace->Request(FWatchedRoot);
    if (!space) return;
    // A disk without a size (removed, or no media) is never divided by: the combo is filled again.
    if (space->Total <= 0) {
        FDiskSpace->Forget();
        FillDiskCombo();
        return;
    }
    ShowSizeCaption(lDiskTotal, L"Total: ", static_cast<double>(space->Total));
    ShowSizeCaption(lDiskAvailable, L"Available: ", static_cast<double>(space->Free));
    DiskWheel.SetPosition(UsedPercent(static_cast<double>(space->Free), static_cast<double>(space->Total)));
}

void TPerformancePage::SetDiskSpaceSource(TDiskSpaceReader::TSource ASource) {
    FDiskSpace = std::make_unique<TDiskSpaceReader>(std::move(ASource));
}

void TPerformancePage::SetTemperatureSource(std::shared_ptr<IDiskTemperatureSource> ASource) {
    FTemperature = std::make_unique<TDiskTemperatureReader>(std::move(ASource));
}

void TPerformancePage::DiskTempTimerTick() {
    // The temperature shows on this page only: a hidden page asks no disk (each read is a thread of its own).
    if (!FShown || FWatchedDrive.empty()) return;
    // A drive that gives no temperature (no SMART data, or access denied as under Wine) is asked again only
    // every kSilentDriveEvery ticks after its first few, instead of starting a thread every second.
    constexpr unsigned kFirstReads = 3, kSilentDriveEvery = 30;
    if (FSilentTicks < kFirstReads || FSilentTicks % kSilentDriveEvery == 0)
        FTemperature->Request(FWatchedDrive);
    const int t = FTemperature->Temperature(FWatchedDrive);
    FSilentTicks = t ? 0 : FSilentTicks + 1;
    wchar_t text[48] = {};
    if (t) std::swprintf(text, 48, L"Temperature: %d\u00B0C", t);
    lDiskTemp.ShowText(text);
}

} // namespace vantora
