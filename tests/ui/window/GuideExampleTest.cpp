// The window of ui/README.md, as written there, driven end to end.
#include <gtest/gtest.h>
#include "platform/settings/SettingsStorage.h"
#include "tests/platform/SettingsTestFolder.h"
#include "tests/ui/UiTestUtil.h"
#include "ui/layout/LMForm.h"
#include "ui/lists/ListView.h"
#include "ui/commands/Menu.h"
#include "ui/window/Screen.h"

using namespace vantora;
using namespace vantora::test;

namespace {

// Counts Refresh calls so the test can see that F5 reached the action.
int GRefreshes = 0;

class Twnd_kq_Sample : public TLMForm {
public:
    Twnd_kq_Sample()
        : TLMForm({.ShortName = L"Sample",
                   .Caption = L"Sample",
                   .Kind = TFormKind::fkTool,
                   .ClassName = L"Twnd_kq_Sample"}),
          FList(this, {.Align = TAlign::alClient, .Name = L"SampleList"}), FActions(this) {
        FList.AddColumn(L"Process", 160);
        // One action serves both the popup menu entry and the F5 shortcut.
        FMenu.Add(FActions.Add(
            L"Refresh", [this] { Refresh(); }, TextToShortCut(L"F5")));
        FList.PopupMenu = &FMenu;
        // Registering the action list lets keys sent to any child, here the list, reach the form's
        // actions.
        AddActionList(&FActions);
        SetLayoutControl(true);
        // Registering the list is what makes its column layout saved under the form's section on
        // close.
        RegisterList(FList);
    }
    void Refresh() { ++GRefreshes; }
    TListView FList;
    TActionList FActions;
    TPopupMenu FMenu;
};

} // namespace

TEST(GuideExample, DeclaredLaidOutWiredAndSaved) {
    TSettingsTestFolder folder;
    const std::wstring file = folder.File(L"QRN64.ini");
    // Not deleted by the test: a tool form frees itself when closed.
    auto* wnd = new Twnd_kq_Sample;
    // The storage is set before Show so the layout is read from and written to the test folder's
    // file.
    wnd->LayoutManager().SetStorage(CreateSettingsStorage(file));
    wnd->Show();
    HWND h = wnd->Handle();
    wchar_t cls[64] = {};
    GetClassNameW(h, cls, 64);
    // The window class comes from the toolkit's prefix and ShortName, not from the ClassName
    // option.
    EXPECT_STREQ(cls, L"Qalix.QRN.UI.Sample");
    EXPECT_EQ(wnd->FList.BoundsRect(), wnd->ClientRect());

    MSG f5{wnd->FList.Handle(), WM_KEYDOWN, VK_F5, 1};
    TApplication::Instance().DispatchOne(f5);
    EXPECT_EQ(GRefreshes, 1);
    EXPECT_EQ(MenuText(wnd->FMenu.Handle(), 0), L"Refresh\tF5");

    // Closing saves the position as "40,30" under the class name plus the resolution key.
    SetWindowPos(h, nullptr, 40, 30, 500, 350, SWP_NOZORDER);
    PostMessageW(h, WM_CLOSE, 0, 0);
    ASSERT_TRUE(PumpUntil([&] { return !IsWindow(h); }));
    auto check = CreateSettingsStorage(file);
    EXPECT_EQ(check->ReadString(L"Twnd_kq_Sample#" + ResolutionKey(nullptr), L"Pos", L""), L"40,30");
    EXPECT_TRUE(check->SectionExists(L"Twnd_kq_Sample\\SampleList\\Layout\\Default"));
}
