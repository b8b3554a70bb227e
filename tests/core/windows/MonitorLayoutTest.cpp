#include "core/windows/MonitorLayout.h"
#include <gtest/gtest.h>

using namespace vantora;

namespace {

TMonitorFacts LayoutMonitor(int ANumber, TWindowRect ABounds, std::wstring AEdidName, int AWidthCm) {
    TMonitorFacts m;
    m.Number = ANumber;
    m.Bounds = ABounds;
    m.EdidName = std::move(AEdidName);
    m.Model = L"Generic PnP Monitor";
    m.WidthCm = AWidthCm;
    m.HeightCm = AWidthCm ? 30 : 0;
    m.DiagonalInches = AWidthCm ? 24.06 : 0;
    m.DeviceId = L"\\\\.\\DISPLAY" + std::to_wstring(ANumber + 1);
    m.DeviceDescription = L"Display adapter";
    return m;
}

} // namespace

TEST(MonitorLayout, PanelsShiftMonitorsLeftOfAndAboveThePrimaryIntoViewAtSeventhScale) {
    // The primary at the origin, a second monitor to its left and higher up.
    const std::vector<TMonitorFacts> monitors = {LayoutMonitor(0, {0, 0, 1920, 1080}, L"U2415", 52),
                                                 LayoutMonitor(1, {-1280, -200, 0, 824}, L"", 0)};
    ASSERT_EQ(MonitorLayoutDivisor(96), 7.0);
    EXPECT_EQ(MonitorLayoutDivisor(192), 3.5);
    const auto panels = MonitorLayoutPanels(monitors, MonitorLayoutDivisor(96));
    ASSERT_EQ(panels.size(), 2u);
    // Left round(1280/7)+3, top round(200/7)+3, width round(1920/7)-3, height round(1080/7)-3.
    EXPECT_EQ(panels[0], (TWindowRect{186, 32, 186 + 271, 32 + 151}));
    EXPECT_EQ(panels[1], (TWindowRect{3, 3, 3 + 180, 3 + 143}));
    // Nothing left of or above the origin: no shift.
    EXPECT_EQ(MonitorLayoutPanels({monitors[0]}, 7.0)[0], (TWindowRect{3, 3, 274, 154}));
}

TEST(MonitorLayout, RowAndPanelTextsNameTheMonitorByEdidOrModel) {
    TMonitorFacts withEdid = LayoutMonitor(0, {0, 0, 1920, 1200}, L"U2415", 52);
    withEdid.Dpi = 120;
    withEdid.RegistryKey = std::wstring(39, L'x') + L"{4d36e96e}\\0001\\";
    const TMonitorFacts bare = LayoutMonitor(1, {1920, 0, 3200, 1024}, L"", 0);

    EXPECT_EQ(MonitorRowCaption(withEdid), L"0: U2415 24.1\"");
    EXPECT_EQ(MonitorRowCaption(bare), L"1: Generic PnP Monitor");
    EXPECT_EQ(MonitorRowValue(withEdid), L"1920 x 1200 -  120 dpi");
    EXPECT_EQ(MonitorPanelTopText(withEdid), L"\\\\.\\DISPLAY1\r\nDisplay adapter\r\n(52 x 30) cm - 24.1\"");
    EXPECT_EQ(MonitorPanelBottomText(withEdid), L"U2415\r\n(1920 x 1200) px - 120 dpi\r\n{4d36e96e}\\0001");
    EXPECT_EQ(MonitorPanelBottomText(bare), L"Generic PnP Monitor\r\n(1280 x 1024) px - 96 dpi\r\n");
}
