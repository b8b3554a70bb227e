// The window tools on the real desktop: a window of the test's own is found in the window explorer of the
// test process with its class, text, styles and parent, is hidden and shown again through the window
// actions, and is filtered by text and class name; the desktop explorer follows a cursor the test moves onto
// that window and reads its colour; the monitor layout view places one panel per monitor.
#include <gtest/gtest.h>
#include <windows.h>
#include <algorithm>
#include <atomic>
#include <set>
#include "app/main/ProcessWindows.h"
#include "app/windowtools/DeskExpWindow.h"
#include "app/windowtools/MLVWindow.h"
#include "app/windowtools/WinExpWindow.h"
#include "app/windowtools/WindowTools.h"
#include "core/windows/WindowTexts.h"
#include "tests/support/Screenshot.h"
#include "tests/ui/UiTestUtil.h"
#include "ui/paint/ImageList.h"
#include "ui/paint/Theme.h"
#include "ui/window/Screen.h"
#include "tests/ui/PixelCanvas.h"

using namespace vantora;
using namespace vantora::test;

namespace {

constexpr wchar_t kTargetClass[] = L"VantoraWinToolsTarget";
constexpr COLORREF kTargetColour = RGB(0x12, 0xAB, 0xEF);

// A plain top-level window of a known class, text and colour, with one child button.
struct TTargetWindow {
    HWND Wnd = nullptr;
    HWND Child = nullptr;
    HBRUSH Brush = CreateSolidBrush(kTargetColour);

    TTargetWindow() {
        WNDCLASSW wc{};
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = kTargetClass;
        wc.hbrBackground = Brush;
        RegisterClassW(&wc);
        Wnd =
            CreateWindowExW(WS_EX_TOPMOST, kTargetClass, L"Explorer target", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                            60, 80, 400, 300, nullptr, nullptr, wc.hInstance, nullptr);
        Child = CreateWindowExW(0, L"BUTTON", L"Child button", WS_CHILD | WS_VISIBLE, 300, 200, 80, 24, Wnd,
                                nullptr, wc.hInstance, nullptr);
        UpdateWindow(Wnd);
        PumpUntilIdle();
    }
    ~TTargetWindow() {
        DestroyWindow(Wnd);
        UnregisterClassW(kTargetClass, GetModuleHandleW(nullptr));
        DeleteObject(Brush);
    }
};

void DestroyForm(TForm* AForm) {
    if (AForm && IsWindow(AForm->Handle())) DestroyWindow(AForm->Handle());
    PumpUntilIdle();
}

TProcessRecord ThisProcess() {
    TProcessRecord record;
    record.PID = GetCurrentProcessId();
    record.Name = L"tests_app.exe";
    return record;
}

// The number of different colours on the screen inside a window.
std::size_t ColoursOnScreen(HWND AWnd) {
    RECT r{};
    GetWindowRect(AWnd, &r);
    const int w = r.right - r.left, h = r.bottom - r.top;
    TPixelCanvas canvas(w, h);
    TWindowDC screen(nullptr);
    BitBlt(canvas.DC(), 0, 0, w, h, screen.Get(), r.left, r.top, SRCCOPY);
    std::set<COLORREF> colours;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            colours.insert(canvas.At(x, y));
    return colours.size();
}

void ScreenshotLightAndDark(HWND AWnd, const std::wstring& AName) {
    SaveScreenshot(AWnd, AName);
    TLightThemeAfter restore;
    TTheme::Instance().SetDark(true);
    PumpUntilIdle();
    SaveScreenshot(AWnd, AName + L"_dark");
}

} // namespace

TEST(WindowExplorer, FindsOurWindowUnderItsParentAndHidesAndShowsItThroughTheActions) {
    TTargetWindow target;
    ShowWindowExplorer(nullptr, ThisProcess(), target.Wnd);
    Twnd_kq_PW* wnd = FindWindowExplorer(GetCurrentProcessId());
    ASSERT_NE(wnd, nullptr);
    const auto close = [&] { DestroyForm(wnd); };
    struct TCloser {
        std::function<void()> F;
        ~TCloser() { F(); }
    } closer{close};

    // A second opening for the same process shows the same window.
    ShowWindowExplorer(nullptr, ThisProcess());
    EXPECT_EQ(FindWindowExplorer(GetCurrentProcessId()), wnd);
    EXPECT_EQ(wnd->Caption().rfind(
                  L"Window Explorer [" + std::to_wstring(GetCurrentProcessId()) + L":tests_app.exe] (", 0),
              0u)
        << wnd->Caption();

    // The focused row is the target, with its class, text, styles; its button is its child.
    const int node = wnd->WinTree.FocusedNode();
    const TWindowRecord* w = wnd->WindowOf(node);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Handle, reinterpret_cast<NativeUInt>(target.Wnd));
    EXPECT_EQ(wnd->Tree.RowById(wrClass)->Value, kTargetClass);
    EXPECT_EQ(wnd->Tree.RowById(wrText)->Value, L"Explorer target");
    EXPECT_EQ(wnd->Tree.RowById(wrTopmost)->Value, L"1");
    EXPECT_EQ(wnd->Tree.RowById(wrRectangle)->Value, L"(60,80,460,380)");
    EXPECT_NE(std::find(w->Styles.begin(), w->Styles.end(), L"WS_VISIBLE"), w->Styles.end());
    const int child = wnd->NodeOfWindow(target.Child);
    ASSERT_NE(child, kNoNode);
    EXPECT_EQ(wnd->WinTree.Nodes().Parent(child), node);
    EXPECT_EQ(wnd->FAction[waShow]->Caption(), L"Hide");
    EXPECT_EQ(wnd->FAction[waOnTop]->Caption(), L"Normal");
    PumpUntilIdle();
    ScreenshotLightAndDark(wnd->Handle(), L"window_explorer");

    // The filter: by text, then by class name; an empty filter shows every window again.
    wnd->eFilter.SetText(L"EXPLORER TARGET");
    wnd->ApplyFilter();
    EXPECT_FALSE(wnd->WinTree.Nodes().Hidden(node));
    EXPECT_TRUE(wnd->WinTree.Nodes().Hidden(child));
    wnd->cbFilter.SetItemIndex(1);
    wnd->eFilter.SetText(L"button");
    wnd->ApplyFilter();
    EXPECT_TRUE(wnd->WinTree.Nodes().Hidden(node));
    EXPECT_FALSE(wnd->WinTree.Nodes().Hidden(child));
    wnd->eFilter.SetText(L"");
    wnd->ApplyFilter();
    EXPECT_FALSE(wnd->WinTree.Nodes().Hidden(child));

    // Hide, confirmed with the window's handle and class; declined, nothing happens.
    std::wstring asked;
    bool answer = false;
    wnd->OnConfirm = [&](const std::wstring& AQuestion) {
        asked = AQuestion;
        return answer;
    };
    const std::wstring handle = std::to_wstring(reinterpret_cast<NativeUInt>(target.Wnd));
    wnd->RunAction(waShow);
    EXPECT_EQ(asked, L"Do you really want to Hide window [" + handle + L"]" + kTargetClass + L"?");
    EXPECT_TRUE(IsWindowVisible(target.Wnd));
    answer = true;
    wnd->RunAction(waShow);
    EXPECT_FALSE(IsWindowVisible(target.Wnd));
    // With visible windows only, the hidden one is gone; with all windows it is back, and shown again.
    EXPECT_EQ(wnd->NodeOfWindow(target.Wnd), kNoNode);
    wnd->SetAllWindows(true);
    wnd->RefreshWindows(wnd->PID(), target.Wnd);
    ASSERT_EQ(wnd->WindowOf(wnd->WinTree.FocusedNode())->Handle, reinterpret_cast<NativeUInt>(target.Wnd));
    EXPECT_EQ(wnd->FAction[waShow]->Caption(), L"Show");
    wnd->RunAction(waShow);
    EXPECT_EQ(asked, L"Do you really want to Show window [" + handle + L"]" + kTargetClass + L"?");
    EXPECT_TRUE(IsWindowVisible(target.Wnd));

    // Disable and the caption toggle act on the window itself.
    wnd->RunAction(waEnable);
    EXPECT_FALSE(IsWindowEnabled(target.Wnd));
    wnd->RunAction(waCaption);
    EXPECT_EQ(GetWindowLongW(target.Wnd, GWL_STYLE) & WS_CAPTION, 0);
}

TEST(WindowExplorer, HeaderShowsTheProcessIconLeftOfItsDescription) {
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    TProcessRecord record = ThisProcess();
    record._ImageIndex = TImageList::SystemIconIndex(self);
    ASSERT_GE(record._ImageIndex, 0);
    ShowWindowExplorer(nullptr, record);
    Twnd_kq_PW* wnd = FindWindowExplorer(GetCurrentProcessId());
    ASSERT_NE(wnd, nullptr);
    PumpUntilIdle();
    EXPECT_EQ(wnd->ProcIcon.ImageIndex(), record._ImageIndex);
    EXPECT_GE(wnd->lProcDesc.Left(), wnd->ProcIcon.Left() + wnd->ProcIcon.Width());
    // Painted: the icon's square holds more than the header's plain background.
    UpdateWindow(wnd->Handle());
    EXPECT_GT(ColoursOnScreen(wnd->ProcIcon.Handle()), 4u);
    DestroyForm(wnd);

    // A process the engine does not know (the hot key's fallback) shows no icon rather than a wrong one.
    record._ImageIndex = -1;
    ShowWindowExplorer(nullptr, record);
    wnd = FindWindowExplorer(GetCurrentProcessId());
    ASSERT_NE(wnd, nullptr);
    PumpUntilIdle();
    UpdateWindow(wnd->Handle());
    EXPECT_EQ(ColoursOnScreen(wnd->ProcIcon.Handle()), 1u);
    DestroyForm(wnd);
}

TEST(WindowExplorer, HotKeyOnAnotherWindowOfTheProcessSelectsItInTheOpenExplorer) {
    TTargetWindow target;
    WindowExplorerHotKey(nullptr, GetCurrentProcessId(), target.Wnd);
    Twnd_kq_PW* wnd = FindWindowExplorer(GetCurrentProcessId());
    ASSERT_NE(wnd, nullptr);
    WindowExplorerHotKey(nullptr, GetCurrentProcessId(), target.Child);
    EXPECT_EQ(FindWindowExplorer(GetCurrentProcessId()), wnd);
    EXPECT_EQ(wnd->WindowOf(wnd->WinTree.FocusedNode())->Handle, reinterpret_cast<NativeUInt>(target.Child));
    EXPECT_EQ(wnd->Tree.RowById(wrClass)->Value, L"Button");
    DestroyForm(wnd);
}

TEST(DesktopExplorer, FollowsTheCursorOntoOurWindowWithItsColourAndHierarchy) {
    TTargetWindow target;
    Twnd_kq_DeskExp* wnd = ShowDesktopExplorer(nullptr);
    ASSERT_NE(wnd, nullptr);
    EXPECT_EQ(ShowDesktopExplorer(nullptr), wnd); // at most one
    wnd->SetZoomPosition(3);
    // Zoom position 3: the captured square is a quarter of the paint box each way.
    EXPECT_EQ(wnd->ZoomFactor(), 4);
    EXPECT_EQ(wnd->CaptureWidth(), wnd->PaintBox.Width() / 4);
    EXPECT_EQ(wnd->CaptureHeight(), wnd->PaintBox.Height() / 4);

    // Onto the child button first, then onto the window's own background: the window's rows follow.
    RECT button{};
    GetWindowRect(target.Child, &button);
    ASSERT_TRUE(SetCursorPos(button.left + 10, button.top + 10));
    ASSERT_TRUE(PumpUntil([&] { return wnd->LastWindow() == target.Child; }));
    EXPECT_EQ(wnd->Tree.RowById(drClass)->Value, L"Button");
    ASSERT_EQ(wnd->HierarchyLines().size(), 2u);
    EXPECT_EQ(wnd->HierarchyLines()[1],
              WindowBoxLine(reinterpret_cast<NativeUInt>(target.Wnd), kTargetClass, L"Explorer target"));
    ASSERT_TRUE(SetCursorPos(150, 200));
    ASSERT_TRUE(PumpUntil([&] { return wnd->LastWindow() == target.Wnd; }));
    EXPECT_EQ(wnd->Tree.RowById(drText)->Value, L"Explorer target");
    EXPECT_EQ(wnd->Tree.RowById(drPID)->Value, DecHexText(GetCurrentProcessId()));
    ASSERT_TRUE(PumpUntil([&] { return wnd->Tree.RowById(drHtml)->Value == L"#12abef"; }))
        << wnd->Tree.RowById(drHtml)->Value;
    EXPECT_EQ(wnd->Tree.RowById(drColor)->Value, L"R:18  G:171  B:239");
    POINT client{150, 200};
    ScreenToClient(target.Wnd, &client);
    EXPECT_EQ(wnd->Tree.RowById(drPosition)->Value,
              L"X: 150 (" + std::to_wstring(client.x) + L")   Y: 200 (" + std::to_wstring(client.y) + L")");
    ScreenshotLightAndDark(wnd->Handle(), L"desktop_explorer");

    // Escape closes it.
    PostMessageW(wnd->Tree.Handle(), WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_TRUE(PumpUntil([] { return FindDesktopExplorer() == nullptr; }));
}

TEST(DesktopExplorer, StaysOpenThroughAStyleSwitchAndTakesTheNewColours) {
    Twnd_kq_DeskExp* wnd = ShowDesktopExplorer(nullptr);
    ASSERT_NE(wnd, nullptr);
    PumpUntilIdle();
    EXPECT_EQ(wnd->Tree.RowById(drReputation)->CaptionColor, RGB(0, 0, 0x80));
    {
        TLightThemeAfter restore;
        TTheme::Instance().SetDark(true);
        PumpUntilIdle();
        // The style switch re-themes the open windows in place: the same desktop explorer, still showing.
        EXPECT_EQ(FindDesktopExplorer(), wnd);
        EXPECT_TRUE(IsWindowVisible(wnd->Handle()));
        // Navy would be unreadable on the dark lists.
        EXPECT_EQ(wnd->Tree.RowById(drReputation)->CaptionColor, TTheme::Instance().Palette().Link);
    }
    PumpUntilIdle();
    EXPECT_EQ(wnd->Tree.RowById(drReputation)->CaptionColor, RGB(0, 0, 0x80));
    DestroyForm(wnd);
}

TEST(MonitorLayoutView, OnePanelPerMonitorWhereTheLayoutPutsIt) {
    Twnd_kq_MLV* wnd = ShowMonitorLayout(nullptr);
    ASSERT_NE(wnd, nullptr);
    EXPECT_EQ(ShowMonitorLayout(nullptr), wnd);
    PumpUntilIdle();
    const auto monitors = Monitors();
    ASSERT_EQ(wnd->Panels().size(), monitors.size());
    ASSERT_FALSE(monitors.empty());
    std::vector<TMonitorFacts> facts;
    for (const auto& p : wnd->Panels())
        facts.push_back(p->Facts());
    const auto places = MonitorLayoutPanels(facts, MonitorLayoutDivisor(WindowDpi(wnd->Handle())));
    const TRectI first = wnd->Panels()[0]->BoundsRect();
    EXPECT_EQ(first.Left, places[0].Left);
    EXPECT_EQ(first.Top, places[0].Top);
    EXPECT_EQ(first.Width(), places[0].Right - places[0].Left);
    EXPECT_FALSE(facts[0].DeviceId.empty());
    ScreenshotLightAndDark(wnd->Handle(), L"monitor_layout");
    DestroyForm(wnd);
}

TEST(MonitorLayoutView, NamesEachMonitorFromItsEdidReadOffTheUIThread) {
    // A fake EDID source: each monitor gets a name and a 52 x 30 cm screen (23.6").
    std::vector<TSIMonitor> edids;
    for (const TMonitorInfo& m : Monitors()) {
        TSIMonitor e;
        e.FriendlyName = L"Fake Panel " + std::to_wstring(edids.size() + 1);
        e.Width = m.Bounds.Right - m.Bounds.Left;
        e.Height = m.Bounds.Bottom - m.Bounds.Top;
        e.Primary = m.Primary;
        e.WidthCm = 52;
        e.HeightCm = 30;
        edids.push_back(e);
    }
    ASSERT_FALSE(edids.empty());
    std::atomic<DWORD> readOn{0};
    WindowToolsHooks().MonitorEdids = [&] {
        readOn = GetCurrentThreadId();
        return edids;
    };
    struct TUnhook {
        ~TUnhook() { WindowToolsHooks().MonitorEdids = nullptr; }
    } unhook;

    Twnd_kq_MLV* wnd = ShowMonitorLayout(nullptr);
    ASSERT_NE(wnd, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return !wnd->ReadingEdids() && !wnd->Panels().empty(); }));
    EXPECT_NE(readOn.load(), 0u);
    EXPECT_NE(readOn.load(), GetCurrentThreadId());
    const TMonitorFacts& first = wnd->Panels()[0]->Facts();
    EXPECT_EQ(first.EdidName, L"Fake Panel 1");
    EXPECT_EQ(MonitorPanelBottomText(first).rfind(L"Fake Panel 1\r\n(", 0), 0u)
        << MonitorPanelBottomText(first);
    EXPECT_NE(MonitorPanelTopText(first).find(L"(52 x 30) cm - 23.6\""), std::wstring::npos)
        << MonitorPanelTopText(first);
    ScreenshotLightAndDark(wnd->Handle(), L"monitor_layout_edid");
    DestroyForm(wnd);

    // The desktop explorer's monitor tree names them the same way.
    Twnd_kq_DeskExp* explorer = ShowDesktopExplorer(nullptr);
    ASSERT_NE(explorer, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return !explorer->ReadingEdids(); }));
    PumpUntilIdle();
    ASSERT_NE(explorer->ScreenTree.RowById(300), nullptr);
    EXPECT_EQ(explorer->ScreenTree.RowById(300)->Caption, L"0: Fake Panel 1 23.6\"");
    DestroyForm(explorer);
}
