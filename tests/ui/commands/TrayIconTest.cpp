/*
 * Tests a tray icon with ID 7: its hint, the click and double-click callbacks sent as kMsgTrayIcon
 * messages, the balloon, adding itself again after the shell forgets it, and hiding.
 */
#include <gtest/gtest.h>
#include "tests/ui/UiTestUtil.h"
#include "ui/commands/TrayIcon.h"

using namespace vantora;
using namespace vantora::test;

TEST(TrayIcon, CallbacksBalloonAndRecreationAfterTaskbarRestart) {
    TTrayIcon tray(7);
    tray.SetTrayHint(L"Vantora x64");
    ASSERT_TRUE(tray.SetTrayVisible(true));
    EXPECT_TRUE(tray.Refresh());
    EXPECT_STREQ(tray.Data().szTip, L"Vantora x64");

    int clicks = 0, dbl = 0;
    tray.OnClick = [&] { ++clicks; };
    tray.OnDblClick = [&] { ++dbl; };
    // The callback message carries the icon's ID in wParam and the mouse message in lParam, as the
    // shell sends them.
    SendMessageW(tray.Handle(), kMsgTrayIcon, 7, WM_LBUTTONDBLCLK);
    SendMessageW(tray.Handle(), kMsgTrayIcon, 7, WM_LBUTTONUP);
    EXPECT_EQ(dbl, 1);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(tray.ShowBalloon(L"Vantora x64", L"Updates are available"));

    // The taskbar restarts and forgets the icon; its broadcast makes the icon add itself again.
    NOTIFYICONDATAW d = tray.Data();
    // Deleting through a copy of the icon's data removes it without the object knowing, as a
    // taskbar restart would; Refresh then fails.
    ASSERT_TRUE(Shell_NotifyIconW(NIM_DELETE, &d));
    EXPECT_FALSE(tray.Refresh());
    // Handling the registered "TaskbarCreated" broadcast adds the icon again, so Refresh succeeds.
    SendMessageW(tray.Handle(), RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
    EXPECT_TRUE(tray.Refresh());

    ASSERT_TRUE(tray.SetTrayVisible(false));
    EXPECT_FALSE(tray.Refresh());
    EXPECT_FALSE(tray.ShowBalloon(L"x", L"y")) << "no balloon without an icon";
}
