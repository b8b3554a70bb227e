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

TEST(MonitorLayout, EdidFactsGoToTheMonitorOfTheSamePlaceAndSizeElseToOneOfTheSameSizeAndKind) {
    const auto edid = [](std::wstring AName, int AWidth, int AHeight, bool APrimary, std::uint32_t AWidthCm) {
        TSIMonitor e;
        e.FriendlyName = std::move(AName);
        e.Width = AWidth;
        e.Height = AHeight;
        e.Primary = APrimary;
        e.WidthCm = AWidthCm;
        e.HeightCm = AWidthCm ? 30 : 0;
        return e;
    };
    const auto names = [](const std::vector<TMonitorFacts>& AMonitors) {
        std::vector<std::wstring> list;
        for (const auto& m : AMonitors)
            list.push_back(m.EdidName + L"/" + std::to_wstring(m.WidthCm));
        return list;
    };
    auto monitors = [] {
        std::vector<TMonitorFacts> list = {LayoutMonitor(0, {0, 0, 1920, 1080}, L"", 0),
                                           LayoutMonitor(1, {1920, 0, 3200, 1024}, L"", 0)};
        list[0].Primary = true;
        return list;
    };
    struct TCase {
        const char* Name;
        std::vector<TSIMonitor> Edids;
        std::vector<std::wstring> Expected;
    };
    const TCase cases[] = {
        {"same order",
         {edid(L"DELL U2415", 1920, 1080, true, 52), edid(L"SyncMaster", 1280, 1024, false, 38)},
         {L"DELL U2415/52", L"SyncMaster/38"}},
        // The inventory listed them the other way round: matched by size and the primary flag.
        {"swapped",
         {edid(L"SyncMaster", 1280, 1024, false, 38), edid(L"DELL U2415", 1920, 1080, true, 52)},
         {L"DELL U2415/52", L"SyncMaster/38"}},
        // A monitor that changed its resolution since the inventory read it keeps what it had.
        {"stale size",
         {edid(L"DELL U2415", 1920, 1080, true, 52), edid(L"SyncMaster", 1024, 768, false, 38)},
         {L"DELL U2415/52", L"/0"}},
        // An entry without a size (the inventory could not tell) is taken at its place.
        {"no size", {edid(L"Projector", 0, 0, true, 0)}, {L"Projector/0", L"/0"}},
        {"none", {}, {L"/0", L"/0"}},
    };
    for (const TCase& c : cases) {
        auto list = monitors();
        ApplyMonitorEdids(list, c.Edids);
        EXPECT_EQ(names(list), c.Expected) << c.Name;
    }
    // The diagonal follows the EDID's size: 52 x 30 cm is 23.6".
    auto list = monitors();
    ApplyMonitorEdids(list, {edid(L"DELL U2415", 1920, 1080, true, 52)});
    EXPECT_EQ(MonitorRowCaption(list[0]), L"0: DELL U2415 23.6\"");
}
