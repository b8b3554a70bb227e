/*
 * Builds the monitor tree's and the layout view's texts and panel rectangles from per-monitor
 * facts, after ApplyMonitorEdids has filled in the EDID name and physical size. The caption and
 * label functions read EdidName, WidthCm, HeightCm and DiagonalInches, so until that call has run
 * they show the model and zero sizes. MonitorLayoutPanels needs only Bounds and a divisor from
 * MonitorLayoutDivisor.
 */
#include "core/windows/MonitorLayout.h"
#include "core/system/Edid.h"
#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vantora {

namespace {

const std::wstring& MonitorName(const TMonitorFacts& AMonitor) {
    return AMonitor.EdidName.empty() ? AMonitor.Model : AMonitor.EdidName;
}

int Width(const TWindowRect& ARect) {
    return ARect.Right - ARect.Left;
}

int Height(const TWindowRect& ARect) {
    return ARect.Bottom - ARect.Top;
}

// Half-way values go to the even neighbour, as the layout's rounding always has.
int RoundEven(double AValue) {
    // std::nearbyint follows the current floating-point rounding mode, which by default rounds
    // half-way values to even: 2.5 gives 2 and 3.5 gives 4.
    return static_cast<int>(std::nearbyint(AValue));
}

std::wstring Fixed1(double AValue) {
    wchar_t buf[32];
    std::swprintf(buf, 32, L"%1.1f", AValue);
    return buf;
}

} // namespace

std::wstring MonitorRowCaption(const TMonitorFacts& AMonitor) {
    std::wstring caption = std::to_wstring(AMonitor.Number) + L": " + MonitorName(AMonitor);
    // Only WidthCm decides whether the diagonal is shown; with no EDID match it stays 0 and the
    // caption ends after the name.
    if (AMonitor.WidthCm > 0) caption += L" " + Fixed1(AMonitor.DiagonalInches) + L"\"";
    return caption;
}

std::wstring MonitorRowValue(const TMonitorFacts& AMonitor) {
    return SizeText(AMonitor.Bounds) + L" -  " + std::to_wstring(AMonitor.Dpi) + L" dpi";
}

std::wstring SizeText(const TWindowRect& ARect) {
    return std::to_wstring(Width(ARect)) + L" x " + std::to_wstring(Height(ARect));
}

double MonitorLayoutDivisor(int ADpi) {
    // At 96 dpi each layout pixel covers 7 screen pixels; a DPI of 0 or below is treated as 96.
    return 672.0 / (ADpi > 0 ? ADpi : 96);
}

std::vector<TWindowRect> MonitorLayoutPanels(const std::vector<TMonitorFacts>& AMonitors, double ADivisor) {
    // Starting at 0 means only negative edges shift the layout. With a monitor at Left -1920
    // beside the primary at 0, both 1920 wide, and a divisor of 7, the panels run from 3 to 274
    // and from 277 to 548.
    int minLeft = 0, minTop = 0;
    for (const TMonitorFacts& m : AMonitors) {
        minLeft = std::min(minLeft, m.Bounds.Left);
        minTop = std::min(minTop, m.Bounds.Top);
    }
    std::vector<TWindowRect> panels;
    panels.reserve(AMonitors.size());
    for (const TMonitorFacts& m : AMonitors) {
        const int left = RoundEven((m.Bounds.Left - minLeft) / ADivisor) + 3;
        const int top = RoundEven((m.Bounds.Top - minTop) / ADivisor) + 3;
        panels.push_back({left, top, left + RoundEven(Width(m.Bounds) / ADivisor) - 3,
                          top + RoundEven(Height(m.Bounds) / ADivisor) - 3});
    }
    return panels;
}

void ApplyMonitorEdids(std::vector<TMonitorFacts>& AMonitors, const std::vector<TSIMonitor>& AEdids) {
    std::vector<bool> used(AEdids.size(), false);
    const auto sameSize = [](const TMonitorFacts& AMonitor, const TSIMonitor& AEdid) {
        return (AEdid.Width == 0 && AEdid.Height == 0) ||
               (AEdid.Width == Width(AMonitor.Bounds) && AEdid.Height == Height(AMonitor.Bounds));
    };
    for (std::size_t i = 0; i < AMonitors.size(); ++i) {
        TMonitorFacts& m = AMonitors[i];
        // AEdids.size() marks "no match", and the used flags keep one EDID entry from being given
        // to two monitors.
        std::size_t match = AEdids.size();
        if (i < AEdids.size() && !used[i] && sameSize(m, AEdids[i])) {
            match = i;
        } else {
            // The loop condition stops at the first unused entry that fits.
            for (std::size_t e = 0; e < AEdids.size() && match == AEdids.size(); ++e)
                if (!used[e] && AEdids[e].Primary == m.Primary && sameSize(m, AEdids[e])) match = e;
        }
        if (match == AEdids.size()) continue;
        used[match] = true;
        const TSIMonitor& edid = AEdids[match];
        m.EdidName = edid.FriendlyName;
        m.WidthCm = static_cast<int>(edid.WidthCm);
        m.HeightCm = static_cast<int>(edid.HeightCm);
        m.DiagonalInches = DiagonalInches(edid.WidthCm, edid.HeightCm);
    }
}

std::wstring MonitorPanelTopText(const TMonitorFacts& AMonitor) {
    return AMonitor.DeviceId + L"\r\n" + AMonitor.DeviceDescription + L"\r\n(" +
           std::to_wstring(AMonitor.WidthCm) + L" x " + std::to_wstring(AMonitor.HeightCm) + L") cm - " +
           Fixed1(AMonitor.DiagonalInches) + L"\"";
}

std::wstring MonitorPanelBottomText(const TMonitorFacts& AMonitor) {
    // A key of 39 characters or fewer gives an empty last line, and only one trailing backslash is
    // removed.
    std::wstring key = AMonitor.RegistryKey.size() > 39 ? AMonitor.RegistryKey.substr(39) : std::wstring();
    if (!key.empty() && key.back() == L'\\') key.pop_back();
    return MonitorName(AMonitor) + L"\r\n(" + SizeText(AMonitor.Bounds) + L") px - " +
           std::to_wstring(AMonitor.Dpi) + L" dpi\r\n" + key;
}

} // namespace vantora
