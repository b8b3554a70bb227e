/*
 * Tests popup menus against the window messages that drive them. A mirrored submenu is rebuilt
 * from its source on each WM_INITMENUPOPUP, system menu items are routed through WM_SYSCOMMAND, a
 * tracking popup runs the item picked with keys, and WM_CONTEXTMENU uses the nearest parent that
 * has a menu.
 */
#include <gtest/gtest.h>
#include "tests/ui/UiTestUtil.h"
#include "ui/window/Form.h"
#include "ui/commands/Menu.h"
#include "ui/controls/Panel.h"
#include "ui/tasks/Timer.h"

using namespace vantora;
using namespace vantora::test;

TEST(Menus, MirroredSubmenuCopiesTheSourceEachTimeItOpens) {
    TForm form({.ShortName = L"MenuHost", .Caption = L"Menus"});
    TPopupMenu header;
    int chosen = 0;
    header.Add(L"Choose columns...", [&] { chosen = 1; });
    TMenuItem& grid = header.Add(L"Grid", [&] { chosen = 2; });
    TPopupMenu context;
    context.Add(L"Refresh");
    TMenuItem& layout = context.Add(L"Layout");
    // SetMirrorOf turns "Layout" into a submenu filled from header; its handle is the submenu
    // attached at position 1 of context.
    layout.SetMirrorOf(&header);
    HMENU sub = layout.Handle();
    EXPECT_EQ(GetSubMenu(context.Handle(), 1), sub);
    EXPECT_EQ(GetMenuItemCount(sub), 2);

    // Changes of the source show the next time the mirror opens.
    grid.SetChecked(true);
    header.Add(L"Restore default layout", [&] { chosen = 3; });
    // This message, as sent before a menu opens, triggers the copy; lParam holds the submenu's
    // position in its parent.
    SendMessageW(form.Handle(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(sub), 1);
    ASSERT_EQ(GetMenuItemCount(sub), 3);
    EXPECT_EQ(MenuText(sub, 1), L"Grid");
    EXPECT_TRUE(MenuState(sub, 1) & MFS_CHECKED);
    EXPECT_EQ(MenuText(sub, 2), L"Restore default layout");
    // The copied item's command ID runs the source item's handler, so chosen becomes 3.
    ExecuteCommandId(static_cast<WORD>(GetMenuItemID(sub, 2)));
    EXPECT_EQ(chosen, 3) << "the copy runs the source's handler";

    // Hidden source items are left out of the next copy, so the count goes from 3 back to 2.
    grid.SetVisible(false);
    SendMessageW(form.Handle(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(sub), 1);
    EXPECT_EQ(GetMenuItemCount(sub), 2);
}

TEST(Menus, SystemMenuItemsRunTheirHandler) {
    TForm form({.ShortName = L"SysMenu", .Caption = L"SysMenu"});
    int clicks = 0;
    // The item is appended to the window's system menu after a separator, under command ID 1026.
    form.AddSystemMenuItem(1026, L"Stay On Top", [&] { ++clicks; });
    HMENU sys = GetSystemMenu(form.Handle(), FALSE);
    const int n = GetMenuItemCount(sys);
    EXPECT_EQ(MenuText(sys, static_cast<UINT>(n - 1)), L"Stay On Top");
    EXPECT_EQ(GetMenuItemID(sys, n - 2), 0u) << "a separator before the item";
    SendMessageW(form.Handle(), WM_SYSCOMMAND, 1026, 0);
    EXPECT_EQ(clicks, 1);
    // The item is found by command ID, not by position.
    form.SetSystemMenuItemChecked(1026, true);
    EXPECT_TRUE(GetMenuState(sys, 1026, MF_BYCOMMAND) & MF_CHECKED);
    // Other system commands keep their default handling.
    SendMessageW(form.Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_TRUE(IsIconic(form.Handle()));
    EXPECT_EQ(clicks, 1);
}

TEST(Menus, PopupRunsTheItemChosenFromTheKeyboard) {
    TForm form({.ShortName = L"PopupHost", .Caption = L"Popup"});
    form.Show();
    TPopupMenu menu;
    int chosen = 0, popups = 0;
    menu.OnPopup = [&] { ++popups; };
    menu.Add(L"One", [&] { chosen = 1; });
    menu.Add(L"Two", [&] { chosen = 2; });
    // Popup blocks in its own menu loop until an item is chosen or the menu ends, and this timer
    // keeps firing inside that loop to drive it.
    TTimer keys(100, true);
    keys.OnTimer = [&] {
        // The menu's own window has the class "#32768" and takes the keyboard while it tracks.
        if (HWND m = FindWindowW(L"#32768", nullptr)) {
            // From no selection, the first Down selects "One" and the second selects "Two"; Enter
            // then chooses it, so chosen becomes 2.
            PostMessageW(m, WM_KEYDOWN, VK_DOWN, 0);
            PostMessageW(m, WM_KEYDOWN, VK_DOWN, 0);
            PostMessageW(m, WM_KEYDOWN, VK_RETURN, 0);
        } else {
            // With no menu window to drive, any menu mode still running is ended, so Popup cannot
            // wait forever.
            EndMenu();
        }
    };
    keys.SetEnabled(true);
    menu.Popup(form.Handle(), 200, 200);
    EXPECT_EQ(popups, 1) << "OnPopup runs once per popup";
    EXPECT_EQ(chosen, 2);
}

TEST(Menus, ContextMenuOfTheControlUnderTheClickOrItsParent) {
    TForm form({.ShortName = L"ContextHost", .Caption = L"Context"});
    form.Show();
    TPanel outer(&form, {.Width = 200, .Height = 100});
    TPanel inner(&outer, {.Width = 50, .Height = 50});
    TPopupMenu menu;
    int popups = 0;
    menu.OnPopup = [&] { ++popups; };
    menu.Add(L"Copy");
    outer.PopupMenu = &menu;
    // This timer ends the popup, so each SendMessageW below returns.
    TTimer close(50, true);
    close.OnTimer = [] { EndMenu(); };
    close.SetEnabled(true);
    // From the keyboard (-1, -1) over the inner panel, which has no menu of its own.
    SendMessageW(inner.Handle(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(inner.Handle()),
                 MAKELPARAM(-1, -1));
    EXPECT_EQ(popups, 1);
    // Neither panel has a menu now, so nothing opens and popups stays at 1.
    outer.PopupMenu = nullptr;
    SendMessageW(inner.Handle(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(inner.Handle()),
                 MAKELPARAM(-1, -1));
    EXPECT_EQ(popups, 1);
}
