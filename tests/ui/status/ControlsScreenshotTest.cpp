// Every status control and the area chart on one form, as the status header and the performance pages use
// them, saved in the light and the dark theme for people to look at.
#include <gtest/gtest.h>
#include <cmath>
#include "tests/support/Screenshot.h"
#include "tests/ui/UiTestUtil.h"
#include "ui/status/AreaChart.h"
#include "ui/window/Form.h"
#include "ui/status/Gauge.h"
#include "ui/status/Indicator.h"
#include "ui/controls/OmniBar.h"
#include "ui/controls/Panel.h"
#include "ui/status/ProgressWheel.h"
#include "ui/controls/StdControls.h"
#include "ui/controls/TabBar.h"
#include "ui/paint/Theme.h"

using namespace vantora;
using namespace vantora::test;

namespace {

// This dark background is shared by the header, its gauges, the disk lights and the indicators.
// The test at the end checks that these explicit colours survive the switch to dark.
constexpr COLORREF kHeaderBack = RGB(0x14, 0x14, 0x14);

class TShowcase : public TForm {
public:
    // C++ builds members in their declaration order, not in the order of this list. The
    // declarations put each parent (FHeader, FBody, FWheels, FBars) before its children, so every
    // parent pointer passed here is already constructed.
    TShowcase()
        : TForm({.ShortName = L"ControlsShowcase",
                 .Caption = L"Vantora x64 - status controls",
                 .Width = 820,
                 .Height = 600}),
          FHeader(this, {.Height = 52, .Align = TAlign::alTop}),
          FPower(&FHeader, {.X = 6, .Y = 4, .Width = 150, .Height = 20}),
          FCPU(&FHeader, {.X = 162, .Y = 4, .Width = 150, .Height = 20}),
          FMem(&FHeader, {.X = 318, .Y = 4, .Width = 150, .Height = 20}),
          FTime(&FHeader, {.X = 474, .Y = 4, .Width = 150, .Height = 20}),
          FMaxCPU(&FHeader, {.X = 6, .Y = 28, .Width = 306, .Height = 20}),
          FMaxMem(&FHeader, {.X = 318, .Y = 28, .Width = 306, .Height = 20}),
          FDiskRead(&FHeader, {.Caption = L"R", .X = 632, .Y = 4, .Width = 24, .Height = 20}),
          FDiskWrite(&FHeader, {.Caption = L"W", .X = 660, .Y = 4, .Width = 24, .Height = 20}),
          FTabs(this, {.Height = 30, .Align = TAlign::alTop}),
          FStatus(this, {.Caption = L"12 item(s)", .Height = 22, .Align = TAlign::alBottom}),
          FBody(this, {.Align = TAlign::alClient}),
          FMeters(&FBody, {.Caption = L"Indicators", .X = 8, .Y = 8, .Width = 220, .Height = 200}),
          FWheels(&FBody, {.Caption = L"Wheels", .X = 236, .Y = 8, .Width = 250, .Height = 200}),
          FWheelDisk(&FWheels, {.X = 8, .Y = 8, .Width = 110, .Height = 110}),
          FWheelCommit(&FWheels, {.X = 126, .Y = 8, .Width = 110, .Height = 110}),
          FWheelLabel(&FWheels,
                      {.Caption = L"Total: 476.94 GB", .X = 8, .Y = 126, .Width = 230, .Height = 18}),
          FBars(&FBody, {.Caption = L"Bars", .X = 494, .Y = 8, .Width = 300, .Height = 200}),
          FButton(&FBars, {.Caption = L"Stacked", .X = 8, .Y = 8, .Width = 130, .Height = 28}),
          FDisabled(&FBars, {.Caption = L"Disabled", .X = 146, .Y = 8, .Width = 130, .Height = 28}),
          FHeaderBar(&FBars, {.Caption = L"Max CPU processes", .X = 8, .Y = 44, .Width = 268, .Height = 110}),
          FCPUChart(&FBody, {.X = 8, .Y = 216, .Width = 390, .Height = 170}),
          FNetChart(&FBody, {.X = 406, .Y = 216, .Width = 388, .Height = 170}) {
        FHeader.SetColor(kHeaderBack);
        // TG holds each gauge by reference next to its settings, so one loop sets up all six
        // header gauges.
        struct TG {
            TGaugeEx& G;
            COLORREF Fore;
            const wchar_t* Text;
            int Progress;
            bool InText;
        };
        for (const TG& g :
             {TG{FPower, RGB(0xFF, 0x80, 0), L"AC Power", 0, false},
              TG{FCPU, RGB(0, 0xFF, 0), L"CPU: 23.45%", 23, false},
              TG{FMem, RGB(0x32, 0x75, 0xC5), L"Mem: ", 57, true},
              TG{FTime, RGB(0xFF, 0xFF, 0), L"001 04:12:55", 0, false},
              TG{FMaxCPU, RGB(0, 0xFF, 0), L"Max CPU process: svchost.exe (1234) 12.50%", 12, false},
              TG{FMaxMem, RGB(0x32, 0x75, 0xC5), L"Max memory process: QRN64.exe 1.25 GB", 31, false}}) {
            g.G.SetBackColor(kHeaderBack);
            g.G.SetForeColor(g.Fore);
            g.G.SetText(g.Text);
            g.G.SetProgressInText(g.InText);
            g.G.SetProgress(g.Progress);
        }
        // After the loop, the time gauge's back colour is replaced with yellow and its range set
        // to 0..0.
        FTime.SetBackColor(RGB(0xFF, 0xFF, 0));
        FTime.SetRange(0, 0);
        // Each disk light takes a copy of its current look set, changes the copy and writes it
        // back with SetSet. Each colour pair gets the same value at both ends. Only FDiskRead is
        // selected, so the picture shows one light on (green) and one off.
        for (auto* light : {&FDiskRead, &FDiskWrite}) {
            TLookSet s = light->ControlLook().Set();
            s.Color = s.ColorEnd = kHeaderBack;
            s.SelectedColor = s.SelectedColorEnd = RGB(0, 0xC0, 0);
            s.BorderColor = s.SelectedBorderColor = RGB(0x50, 0x50, 0x50);
            s.CaptionFontColor = RGB(0x90, 0x90, 0x90);
            s.SelectedFontColor = RGB(0, 0, 0);
            light->ControlLook().SetSet(s);
        }
        FDiskRead.SetSelected(true);

        const wchar_t* tabs[] = {L"Processes (87)", L"Services (212)", L"Sessions (2)", L"Network",
                                 L"Performance"};
        for (int i = 0; i < 5; ++i) {
            // The tabs are held by unique_ptr, so the controls themselves never move when the
            // vector grows. They are placed 116 px apart and are 112 px wide, which leaves a 4 px
            // gap.
            auto& t = FTabBars.emplace_back(std::make_unique<TOmniBar>(
                &FTabs,
                TControlArgs{.Caption = tabs[i], .X = 4 + i * 116, .Y = 2, .Width = 112, .Height = 27}));
            // The chained assignment sets all four flags to true. All tabs share GroupIndex 1, and
            // each takes its position as its TabIndex.
            t->ButtonMode = t->TabMode = t->HotTrack = t->SelectionBar = true;
            t->GroupIndex = 1;
            t->TabIndex = i;
            t->SelectionBarPosition = TSelectionBarPosition::sbBottom;
            t->BorderEdges = 0;
            t->SelectedBorderEdges = beLeft | beTop | beRight;
        }
        FTabs.BorderEdges = beBottom;
        FTabs.SelectTab(0);
        FStatus.TabPosition = TTabPosition::tpBottom;
        FStatus.BorderEdges = beTop;

        static const COLORREF meterColors[] = {RGB(0, 0xFF, 0), RGB(0x55, 0x8E, 0xD5), RGB(0x87, 0xCE, 0xEB),
                                               RGB(0xFF, 0x80, 0)};
        static const int levels[] = {63, 57, 20, 88};
        // Four indicators stand 50 px apart, each using the colour and level at the same index.
        for (int i = 0; i < 4; ++i) {
            auto& m = FMeters2.emplace_back(std::make_unique<TIndicator>(
                &FMeters, TControlArgs{.X = 12 + i * 50, .Y = 12, .Width = 32, .Height = 150}));
            m->SetBackground(kHeaderBack);
            m->SetForeground(meterColors[i]);
            m->SetPosition(levels[i]);
        }
        FWheelDisk.SetPosition(37);
        FWheelCommit.SetGradientMode(TGradientMode::gmPosition);
        FWheelCommit.SetPosition(82);

        FButton.ButtonMode = true;
        FButton.HotTrack = true;
        FButton.UseSymbols = true;
        FButton.Symbol = L"a"; // a check mark in the symbol font
        FButton.SetSelected(true);
        FDisabled.SetEnabled(false);
        FHeaderBar.HeaderActive = FHeaderBar.HeaderSeparator = true;
        FHeaderBar.CloseStyle = TCloseStyle::csCollapse;
        FHeaderBar.UseSymbols = true;
        FHeaderBar.SymbolOpened = L"u";
        FHeaderBar.SymbolClosed = L"4";
        FHeaderBar.Alignment = TTextAlign::taLeftJustify;

        const COLORREF pu[] = {RGB(0x00, 0x6A, 0x35), RGB(0x00, 0x80, 0x40), RGB(0x00, 0x9B, 0x4E),
                               RGB(0x00, 0xC1, 0x61), RGB(0x00, 0xEA, 0x75)};
        // Series order fixes the indexes used in the loop below: 0 is CPU, 1 to 5 are PU1 to PU5,
        // 6 is Stacked CPU and 7 is the label-only phantom.
        FCPUChart.AddSeries({.Title = L"CPU", .Color = RGB(0xFF, 0xFF, 0)});
        for (int i = 0; i < 5; ++i)
            FCPUChart.AddSeries({.Title = L"PU" + std::to_wstring(i + 1), .Color = pu[i]});
        FCPUChart.AddSeries({.Title = L"Stacked CPU", .Color = RGB(0x9D, 0xFF, 0xCE)});
        FCPUChart.AddSeries({.Title = L"phantom", .Active = false, .Labels = true});
        FCPUChart.SetFixedMax(100);
        FCPUChart.SetStacked(true);
        // Series 0 gets the sum of the five PU values. Hiding it keeps that total from being
        // stacked on top of its own parts.
        FCPUChart.SetSeriesVisible(0, false);
        FNetChart.AddSeries({.Title = L"Download", .Color = RGB(0, 0x80, 0xFF)});
        FNetChart.AddSeries({.Title = L"Upload", .Color = RGB(0xFF, 0, 0xFF)});
        FNetChart.SetLeftAxisTitle(L"kB");
        // Both charts take their 240 ticks inside a bracket, so each paints once at its EndUpdate
        // instead of on every tick.
        FCPUChart.BeginUpdate();
        FNetChart.BeginUpdate();
        for (int t = 0; t < 240; ++t) {
            double rest = 0;
            for (int i = 1; i <= 5; ++i) {
                // Each PU value lies between 4 and 4 + 6i. For example, i = 1 at t = 0 gives 4 + 3
                // * (1 + sin 1), about 9.52, so the stacked total never reaches the fixed maximum
                // of 100.
                const double v = 4 + 3 * i * (1 + std::sin(t / (7.0 + i) + i));
                FCPUChart.SetLast(i, v);
                rest += v;
            }
            FCPUChart.SetLast(6, 6 + 5 * (1 + std::cos(t / 11.0)));
            FCPUChart.SetLast(0, rest);
            // Every 37th tick (t = 0, 37, 74, ...) adds a 500 spike to the download series.
            FNetChart.SetLast(0, 400 + 350 * std::sin(t / 13.0) + (t % 37 == 0 ? 500 : 0));
            FNetChart.SetLast(1, 120 + 90 * std::cos(t / 9.0));
            FCPUChart.Shift();
            FNetChart.Shift();
        }
        FCPUChart.EndUpdate();
        FNetChart.EndUpdate();
    }

    TPanel FHeader;
    TGaugeEx FPower, FCPU, FMem, FTime, FMaxCPU, FMaxMem;
    TOmniBar FDiskRead, FDiskWrite;
    TOmniBar FTabs;
    std::vector<std::unique_ptr<TOmniBar>> FTabBars;
    TTabBar FStatus;
    TPanel FBody;
    TTabPanel FMeters;
    std::vector<std::unique_ptr<TIndicator>> FMeters2;
    TTabPanel FWheels;
    TProgressWheel FWheelDisk, FWheelCommit;
    TLabel FWheelLabel;
    TTabPanel FBars;
    TOmniBar FButton, FDisabled, FHeaderBar;
    TAreaChart FCPUChart, FNetChart;
};

} // namespace

TEST(ControlsScreenshots, EveryControlInTheLightAndTheDarkTheme) {
    // The TLightThemeAfter is built before the form, so it is destroyed after the form when the
    // test ends.
    test::TLightThemeAfter restore;
    TShowcase form;
    form.Show();
    PumpUntilIdle();
    const std::wstring light = SaveScreenshot(form.Handle(), L"controls_light");
    // The light tab face is recorded now, before the switch, so it can be shown to differ
    // afterwards.
    const COLORREF lightFace = form.FTabs.ControlLook().Set().Color;
    TTheme::Instance().SetDark(true);
    PumpUntilIdle();
    const std::wstring dark = SaveScreenshot(form.Handle(), L"controls_dark");

    // The looks and dials follow the theme; explicit colours stay.
    const auto& p = TTheme::Instance().Palette();
    // Looks and wheels that use theme colours follow the dark palette. Colours set explicitly,
    // such as kHeaderBack on the disk light and the indicator, keep their values.
    EXPECT_NE(form.FTabs.ControlLook().Set().Color, lightFace);
    EXPECT_EQ(form.FTabs.ControlLook().Set().CaptionFontColor, p.PanelText);
    EXPECT_EQ(form.FWheelDisk.ColorInner(), p.Panel);
    EXPECT_EQ(form.FDiskRead.ControlLook().Set().Color, kHeaderBack);
    EXPECT_EQ(form.FMeters2[0]->Background(), kHeaderBack);
    // The skip comes after the theme checks, so those checks run even when no screenshot directory
    // is set.
    if (GetEnvironmentVariableW(L"VANTORA_SCREENSHOT_DIR", nullptr, 0) == 0)
        GTEST_SKIP() << "VANTORA_SCREENSHOT_DIR is not set";
    EXPECT_FALSE(light.empty());
    EXPECT_FALSE(dark.empty());
}
