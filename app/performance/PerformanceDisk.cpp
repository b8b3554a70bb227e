// The watched disk of the Performance page: the disk combo, its figures and wheel, and the disk temperature.
#include <cstdio>
#include "app/main/MainWindow.h"
#include "app/performance/PerformancePage.h"
#include "app/performance/SameCaption.h"
#include "core/performance/DiskCombo.h"
#include "core/performance/PerformanceFigures.h"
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
}

void TPerformancePage::DevicesChanged() {
    FillDiskCombo();
}

void TPerformancePage::StoreWatchedDisk() {
    if (TLayoutManagerValue* value = FMain.LayoutManager().StoredValue(L"WatchedDisk")) {
        value->SetValue(DiskOfComboText(cbDisk.Text()));
        value->Save();
    }
}

void TPerformancePage::UpdateWatchedDisk() {
    const std::wstring root = DiskOfComboText(cbDisk.Text()) + L"\\";
    const std::int64_t total = TSystemValues::DiskTotalSpace(root);
    // A disk without a size (removed, or no media) is never divided by: the combo is filled again.
    if (total < 1) {
        FillDiskCombo();
        return;
    }
    const std::int64_t free = TSystemValues::DiskFreeSpace(root);
    const TLocaleFormat& locale = UserLocale();
    const std::wstring totalText = L"Total: " + FormatSize(static_cast<double>(total), locale);
    if (!SameCaption(lDiskTotal, totalText.c_str())) lDiskTotal.SetCaption(totalText);
    const std::wstring freeText = L"Available: " + FormatSize(static_cast<double>(free), locale);
    if (!SameCaption(lDiskAvailable, freeText.c_str())) lDiskAvailable.SetCaption(freeText);
    DiskWheel.SetPosition(UsedPercent(static_cast<double>(free), static_cast<double>(total)));
}

void TPerformancePage::SetTemperatureSource(std::shared_ptr<IDiskTemperatureSource> ASource) {
    FTemperature = std::make_unique<TDiskTemperatureReader>(std::move(ASource));
}

void TPerformancePage::DiskTempTimerTick() {
    // The temperature shows on this page only: a hidden page asks no disk (each read is a thread of its own).
    if (!FShown) return;
    const std::wstring drive = DiskOfComboText(cbDisk.Text());
    if (drive.empty()) return;
    FTemperature->Request(drive);
    const int t = FTemperature->Temperature(drive);
    wchar_t text[48] = {};
    if (t) std::swprintf(text, 48, L"Temperature: %d\u00B0C", t);
    if (!SameCaption(lDiskTemp, text)) lDiskTemp.SetCaption(text);
}

} // namespace vantora
