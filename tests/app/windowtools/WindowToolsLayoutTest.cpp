// What the window tools keep between openings, through the layout of the program's settings file: the
// window explorer's switch, property-tree width and list layout; the desktop explorer's card, tool panel,
// zoom and expanded rows. And how the desktop explorer opens while the program starts minimized.
#include <gtest/gtest.h>
#include <windows.h>
#include <memory>
#include "app/main/ProcessWindows.h"
#include "app/windowtools/DeskExpWindow.h"
#include "app/windowtools/WinExpWindow.h"
#include "app/windowtools/WindowTools.h"
#include "platform/settings/SettingsStorage.h"
#include "tests/platform/SettingsTestFolder.h"
#include "tests/ui/UiTestUtil.h"
#include "ui/layout/LMForm.h"
#include "ui/window/Application.h"

using namespace vantora;
using namespace vantora::test;

namespace {

// A main window of the test's own with a settings file: the tool windows share its storage, as they share
// the program's main window's.
struct TToolLayoutHost {
    TSettingsTestFolder Folder;
    std::unique_ptr<TLMForm, TWindowDestroyer> Host{new TLMForm({.ShortName = L"ToolLayoutHost",
                                                                 .Caption = L"Host",
                                                                 .Width = 200,
                                                                 .Height = 100,
                                                                 .ClassName = L"Twnd_kq_ToolLayoutHost"})};
    TForm* FormerMain = TApplication::Instance().MainForm();

    TToolLayoutHost() {
        Host->LayoutManager().SetStorage(CreateSettingsStorage(Folder.File(L"QRN64.ini")));
        TApplication::Instance().SetMainForm(Host.get());
    }
    // The host is no main window when it goes: its end must not post the quit message.
    ~TToolLayoutHost() { TApplication::Instance().SetMainForm(FormerMain); }
};

void CloseToolWindow(TForm* AForm) {
    if (AForm && IsWindow(AForm->Handle())) DestroyWindow(AForm->Handle());
    PumpUntilIdle();
}

Twnd_kq_PW* OpenOwnWindowExplorer() {
    TProcessRecord record;
    record.PID = GetCurrentProcessId();
    record.Name = L"tests_app.exe";
    ShowWindowExplorer(nullptr, record);
    PumpUntilIdle();
    return FindWindowExplorer(GetCurrentProcessId());
}

} // namespace

TEST(WindowToolsLayout, WindowExplorerKeepsItsSwitchPropertyWidthAndListLayoutAcrossOpenings) {
    TToolLayoutHost host;
    Twnd_kq_PW* wnd = OpenOwnWindowExplorer();
    ASSERT_NE(wnd, nullptr);
    EXPECT_FALSE(wnd->AllWindows());
    EXPECT_EQ(wnd->lWinSwitch.Caption(), L"Visible Windows");
    wnd->SetAllWindows(true);
    wnd->Tree.SetWidth(wnd->Scale(260));
    wnd->WinTree.SetGridLines(true, true);
    wnd->WinTree.SetColumnWidth(0, wnd->Scale(123));
    const int allWindows = static_cast<int>(wnd->Windows().size());
    CloseToolWindow(wnd);
    ASSERT_EQ(FindWindowExplorer(GetCurrentProcessId()), nullptr);

    wnd = OpenOwnWindowExplorer();
    ASSERT_NE(wnd, nullptr);
    EXPECT_TRUE(wnd->AllWindows());
    EXPECT_TRUE(wnd->WinSwitch.Checked());
    EXPECT_EQ(wnd->lWinSwitch.Caption(), L"All Windows");
    // The first listing already follows the restored switch: hidden windows (the tool's own helpers) too.
    EXPECT_EQ(static_cast<int>(wnd->Windows().size()), allWindows);
    EXPECT_EQ(wnd->Tree.Width(), wnd->Scale(260));
    EXPECT_TRUE(wnd->WinTree.HorzGridLines());
    EXPECT_TRUE(wnd->WinTree.VertGridLines());
    EXPECT_EQ(wnd->WinTree.Column(0).Width, wnd->Scale(123));

    // Back to visible windows and no grid: that is kept as well.
    wnd->SetAllWindows(false);
    wnd->WinTree.SetGridLines(false, false);
    CloseToolWindow(wnd);
    wnd = OpenOwnWindowExplorer();
    ASSERT_NE(wnd, nullptr);
    EXPECT_FALSE(wnd->AllWindows());
    EXPECT_EQ(wnd->lWinSwitch.Caption(), L"Visible Windows");
    EXPECT_FALSE(wnd->WinTree.HorzGridLines());
    CloseToolWindow(wnd);
}

TEST(WindowToolsLayout, DesktopExplorerKeepsItsCardToolPanelZoomAndExpandedRowsAcrossOpenings) {
    TToolLayoutHost host;
    Twnd_kq_DeskExp* wnd = ShowDesktopExplorer(nullptr);
    ASSERT_NE(wnd, nullptr);
    PumpUntilIdle();
    const int expandedHeight = wnd->Tree.Height();
    SendMessageW(wnd->obTab2.Handle(), BM_CLICK, 0, 0);
    ASSERT_EQ(wnd->pc.ActiveCard(), 1);
    wnd->ToolPanel.SetHeight(wnd->Scale(200));
    wnd->SetZoomPosition(6);
    wnd->Tree.SetExpanded(wnd->Tree.NodeById(drMouse), false);
    wnd->Tree.SetExpanded(wnd->Tree.NodeById(drImageName), false);
    const int collapsedHeight = wnd->Tree.Height();
    ASSERT_LT(collapsedHeight, expandedHeight);
    CloseToolWindow(wnd);
    ASSERT_EQ(FindDesktopExplorer(), nullptr);

    wnd = ShowDesktopExplorer(nullptr);
    ASSERT_NE(wnd, nullptr);
    PumpUntilIdle();
    EXPECT_EQ(wnd->pc.ActiveCard(), 1);
    EXPECT_EQ(wnd->ToolPanel.Height(), wnd->Scale(200));
    EXPECT_EQ(wnd->ZoomFactor(), 7);
    // Zoom 7 on the magnifier's card: the captured square follows the restored zoom.
    SendMessageW(wnd->obTab1.Handle(), BM_CLICK, 0, 0);
    EXPECT_EQ(wnd->CaptureWidth(), std::max(1, wnd->PaintBox.Width() / 7));
    const auto expanded = [&](int AId) { return wnd->Tree.Nodes().Expanded(wnd->Tree.NodeById(AId)); };
    EXPECT_FALSE(expanded(drMouse));
    EXPECT_FALSE(expanded(drImageName));
    for (int id : {drObject, drDimensions, drProcess, drColor})
        EXPECT_TRUE(expanded(id)) << id;
    // The tree fits the rows that show, without scrolling.
    EXPECT_EQ(wnd->Tree.Height(), collapsedHeight);
    CloseToolWindow(wnd);
}

TEST(WindowToolsLayout, DesktopExplorerOpenedAtAMinimizedStartWaitsMinimizedOrHiddenUntilAskedFor) {
    struct TCase {
        const char* Name;
        TDeskExpStart Start;
        bool Visible, Iconic;
    };
    const TCase cases[] = {
        {"normal start", {}, true, false},
        {"StartMin", {.Minimized = true}, true, true},
        {"StartMin and HideOnMin", {.Minimized = true, .Hidden = true}, false, false},
    };
    TToolLayoutHost host;
    for (const TCase& c : cases) {
        Twnd_kq_DeskExp* wnd = ShowDesktopExplorer(nullptr, c.Start);
        ASSERT_NE(wnd, nullptr) << c.Name;
        PumpUntilIdle();
        EXPECT_EQ(IsWindowVisible(wnd->Handle()) != FALSE, c.Visible) << c.Name;
        EXPECT_EQ(IsIconic(wnd->Handle()) != FALSE, c.Iconic) << c.Name;
        // Asked for (the tab, the tray's command), the same window comes in its normal state.
        EXPECT_EQ(ShowDesktopExplorer(nullptr), wnd) << c.Name;
        PumpUntilIdle();
        EXPECT_TRUE(IsWindowVisible(wnd->Handle())) << c.Name;
        EXPECT_FALSE(IsIconic(wnd->Handle())) << c.Name;
        EXPECT_TRUE(wnd->Restored()) << c.Name;
        CloseToolWindow(wnd);
    }
}
