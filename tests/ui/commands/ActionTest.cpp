/*
 * Tests that a TAction drives every client bound to it: the menu item text with its shortcut, the
 * enabled, checked and visible states, the button caption and the hint. It also checks that
 * shortcuts registered through the form's action list fire, and that menu items and buttons drop
 * their pointer when the action is destroyed.
 */
#include <gtest/gtest.h>
#include "tests/ui/UiTestUtil.h"
#include "ui/commands/Action.h"
#include "ui/controls/Button.h"
#include "ui/window/Form.h"
#include "ui/commands/Menu.h"
#include "ui/controls/StdControls.h"

using namespace vantora;
using namespace vantora::test;

namespace {

// Presses a key with the modifier keys given, as the message loop sees it.
void PressKey(HWND AFocus, BYTE AKey, bool ACtrl) {
    // The key state starts from the thread's current one, so only the Control entry changes; 0x80
    // marks a key as down.
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_CONTROL] = ACtrl ? 0x80 : 0;
    SetKeyboardState(keys);
    // The key message goes straight to the application's dispatch rather than the queue, so the
    // shortcut has been handled by the time the caller checks its counters.
    MSG msg{AFocus, WM_KEYDOWN, AKey, 1};
    TApplication::Instance().DispatchOne(msg);
    // Control is released again so later presses and other tests don't see it held down.
    keys[VK_CONTROL] = 0;
    SetKeyboardState(keys);
}

} // namespace

TEST(Actions, MenuItemsAndButtonsFollowTheirAction) {
    TForm form({.ShortName = L"Actions", .Caption = L"Actions"});
    TActionList actions;
    int runs = 0;
    // The third argument is the shortcut; the menu item shows it after a tab, as checked below.
    TAction& refresh = actions.Add(
        L"Refresh", [&] { ++runs; }, 0x0074 /* F5 */);
    TAction& tree = actions.Add(L"Tree view");
    // AutoCheck makes a click toggle the action's checked state, which the check box and the menu
    // item then show.
    tree.AutoCheck = true;
    TPopupMenu menu;
    menu.Add(L"First");
    menu.Add(refresh);
    menu.Add(tree);
    TButton button(&form, {.X = 10, .Y = 10});
    button.SetAction(&refresh);
    TCheckBox check(&form, {.X = 10, .Y = 40, .Width = 120});
    check.SetAction(&tree);
    HMENU h = menu.Handle();
    ASSERT_NE(h, nullptr);

    // Position 1, because "First" sits at position 0.
    EXPECT_EQ(MenuText(h, 1), L"Refresh\tF5");
    EXPECT_EQ(button.Caption(), L"Refresh");
    refresh.SetCaption(L"Refresh now");
    refresh.SetShortCut(0x4052 /* Ctrl+R */);
    EXPECT_EQ(MenuText(h, 1), L"Refresh now\tCtrl+R");
    EXPECT_EQ(button.Caption(), L"Refresh now");

    refresh.SetEnabled(false);
    EXPECT_TRUE(MenuState(h, 1) & MFS_DISABLED);
    EXPECT_FALSE(IsWindowEnabled(button.Handle()));
    // A disabled button ignores the click, so the counter stays at 0.
    SendMessageW(button.Handle(), BM_CLICK, 0, 0);
    EXPECT_EQ(runs, 0) << "a disabled action does not run";
    refresh.SetEnabled(true);
    EXPECT_FALSE(MenuState(h, 1) & MFS_DISABLED);
    SendMessageW(button.Handle(), BM_CLICK, 0, 0);
    EXPECT_EQ(runs, 1);
    // Running the menu item's command ID runs the same action as choosing the item, so runs goes
    // from 1 to 2.
    ExecuteCommandId(static_cast<WORD>(GetMenuItemID(h, 1)));
    EXPECT_EQ(runs, 2);

    tree.SetChecked(true);
    EXPECT_TRUE(MenuState(h, 2) & MFS_CHECKED);
    EXPECT_TRUE(check.Checked());
    SendMessageW(check.Handle(), BM_CLICK, 0, 0); // the auto-check action toggles, the box follows it
    EXPECT_FALSE(tree.Checked());
    EXPECT_FALSE(check.Checked());
    EXPECT_FALSE(MenuState(h, 2) & MFS_CHECKED);

    // Hiding removes the item rather than greying it out: the count drops from 3 to 2 and "Tree
    // view" moves up to position 1.
    refresh.SetVisible(false);
    EXPECT_EQ(GetMenuItemCount(h), 2);
    EXPECT_EQ(MenuText(h, 1), L"Tree view");
    EXPECT_FALSE(IsWindowVisible(button.Handle()));
    refresh.SetVisible(true);
    EXPECT_EQ(GetMenuItemCount(h), 3);

    refresh.SetHint(L"Reload the list");
    EXPECT_EQ(button.Hint(), L"Reload the list");
}

TEST(Actions, AcceleratorsFireTheirActionsAndFollowShortcutChanges) {
    TForm form({.ShortName = L"Accel", .Caption = L"Accel"});
    TEdit edit(&form, {.X = 10, .Y = 10, .Width = 100, .Height = 22});
    TActionList actions;
    // Only actions in a list registered with the form are looked up when a key is pressed.
    form.AddActionList(&actions);
    int newTask = 0, prefs = 0;
    TAction& a = actions.Add(
        L"New task...", [&] { ++newTask; }, 0x404E /* Ctrl+N */);
    actions.Add(
        L"Preferences...", [&] { ++prefs; }, 0x0078 /* F9 */);
    form.Show();
    edit.SetFocus();

    PressKey(edit.Handle(), 'N', true);
    EXPECT_EQ(newTask, 1);
    PressKey(edit.Handle(), 'N', false); // plain N is typing, not the shortcut
    EXPECT_EQ(newTask, 1);
    PressKey(edit.Handle(), VK_F9, false);
    EXPECT_EQ(prefs, 1);

    // The shortcut of a disabled action is ignored, so newTask stays at 1.
    a.SetEnabled(false);
    PressKey(edit.Handle(), 'N', true);
    EXPECT_EQ(newTask, 1);
    a.SetEnabled(true);
    // After the change, the old Ctrl+N no longer fires and only Ctrl+T does, so the accelerators
    // are rebuilt from the current shortcut.
    a.SetShortCut(0x4054 /* Ctrl+T */);
    PressKey(edit.Handle(), 'N', true);
    EXPECT_EQ(newTask, 1);
    PressKey(edit.Handle(), 'T', true);
    EXPECT_EQ(newTask, 2);
}

TEST(Actions, ClientsSurviveTheirActionAndUpdateRunsBeforePopup) {
    TForm form({.ShortName = L"ActionGone", .Caption = L"x"});
    TPopupMenu menu;
    TButton button(&form, {});
    int updates = 0;
    {
        // temp is destroyed at the end of this block, while the menu and the button that point at
        // it live on.
        TAction temp(L"Temporary");
        temp.OnUpdate = [&](TAction& a) {
            ++updates;
            a.SetCaption(L"Updated");
        };
        menu.Add(temp);
        button.SetAction(&temp);
        HMENU h = menu.Handle();
        // WM_INITMENUPOPUP sent to the form runs OnUpdate before the popup is shown, and the
        // caption set there already reaches the menu text.
        SendMessageW(form.Handle(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(h), 0);
        EXPECT_EQ(updates, 1);
        EXPECT_EQ(MenuText(h, 0), L"Updated");
    }
    EXPECT_EQ(menu[0].Action(), nullptr);
    EXPECT_EQ(button.Action(), nullptr);
    // The action is gone, so these calls must not reach it; the test passes as long as they
    // return.
    menu[0].Click();
    SendMessageW(button.Handle(), BM_CLICK, 0, 0);
}
