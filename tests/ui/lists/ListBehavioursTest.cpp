// The behaviours shared by a window's lists, on two small lists in a layout-keeping window: sorting by
// header clicks with the smart comparison, incremental search, the Enter and Delete keys, and the header
// menu with its layout commands, whose changes reach the settings file.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <algorithm>
#include <memory>
#include "platform/settings/SettingsStorage.h"
#include "tests/platform/SettingsTestFolder.h"
#include "tests/ui/UiTestUtil.h"
#include "ui/layout/LMForm.h"
#include "ui/layout/LayoutManagerVSTLayout.h"
#include "ui/lists/ListBehaviours.h"

using namespace vantora;
using namespace vantora::test;

namespace {

struct TRow {
    const wchar_t* Name;
    const wchar_t* Size;
};
const TRow kRows[] = {{L"svchost.exe", L"10 KB"},
                      {L"Explorer.exe", L"9 KB"},
                      {L"notepad.exe", L"1.5 MB"},
                      {L"System", L"200 KB"},
                      {L"explorer.exe", L"11 KB"}};

// A window with two lists over kRows, each attached to one shared set of behaviours; the window is
// re-created over the same settings file to read back what was saved.
struct TFixture {
    explicit TFixture(const std::wstring& AFile)
        : Form(new TLMForm({.ShortName = L"ListBehavioursTest",
                            .Caption = L"Lists",
                            .Width = 600,
                            .Height = 400,
                            .ClassName = L"Twnd_kq_LBTest"})),
          Procs(Form.get(), {.Height = 200, .Align = TAlign::alTop, .Name = L"ProcList"}),
          Other(Form.get(), {.Align = TAlign::alClient, .Name = L"OtherList"}), Behaviours(*Form) {
        Form->LayoutManager().SetStorage(CreateSettingsStorage(AFile));
        for (TTreeList* list : {&Procs, &Other}) {
            list->AddColumn(L"Name", 150);
            list->AddColumn(L"Size", 80, TTextAlign::taRightJustify);
            list->OnGetKey = [](std::uint32_t v) { return std::uint64_t{v}; };
            list->OnGetText = [list](int n, int c) -> std::wstring {
                const TRow& r = kRows[list->Nodes().Value(n)];
                return c == 0 ? r.Name : r.Size;
            };
        }
        Behaviours.Locale = InvariantLocale();
        Behaviours.Attach(Procs, {.LayoutCommands = true, .OnDelete = [this] { ++Deletes; }});
        Behaviours.Attach(Other);
        Behaviours.OnGetActiveList = [this] { return Active; };
        for (TTreeList* list : {&Procs, &Other}) {
            list->BeginRebuild();
            for (std::uint32_t v = 0; v < std::size(kRows); ++v)
                list->AddNode(kNoNode, v);
            list->EndRebuild();
        }
        Form->Show();
        Form->RestoreLayout(Procs);
        Form->RestoreLayout(Other);
        PumpUntilIdle();
    }
    ~TFixture() { Form->Destroy(); }

    std::vector<std::wstring> Column(TTreeList& AList, int AColumn) const {
        std::vector<std::wstring> out;
        for (int r = 0; r < AList.Nodes().RowCount(); ++r)
            out.push_back(AList.OnGetText(AList.Nodes().NodeAt(r), AColumn));
        return out;
    }
    void Type(TTreeList& AList, const wchar_t* AText) {
        for (const wchar_t* c = AText; *c; ++c)
            SendMessageW(AList.Handle(), WM_CHAR, *c, 0);
    }
    void Key(TTreeList& AList, WPARAM AKey, BYTE AModifier = 0) {
        BYTE keys[256] = {};
        if (AModifier) keys[AModifier] = 0x80;
        SetKeyboardState(keys);
        SendMessageW(AList.Handle(), WM_KEYDOWN, AKey, 0);
        keys[AModifier] = 0;
        SetKeyboardState(keys);
    }

    std::unique_ptr<TLMForm, TWindowDestroyer> Form;
    TTreeList Procs, Other;
    TListBehaviours Behaviours;
    TTreeList* Active = &Procs;
    int Deletes = 0;
};

} // namespace

TEST(ListBehaviours, HeaderClicksSortSmartlyAndAreSaved) {
    TSettingsTestFolder folder;
    const std::wstring file = folder.File(L"QRN64.ini");
    {
        TFixture f(file);
        // Sizes order by their numbers, not by their text.
        ClickHeader(f.Other, 1);
        EXPECT_EQ(f.Column(f.Other, 1),
                  (std::vector<std::wstring>{L"1.5 MB", L"9 KB", L"10 KB", L"11 KB", L"200 KB"}));
        ClickHeader(f.Other, 1);
        EXPECT_EQ(f.Other.SortDirection(), 1);
        EXPECT_EQ(f.Column(f.Other, 1).front(), L"200 KB");
        // Another column sorts ascending; names compare without regard to case.
        ClickHeader(f.Other, 0);
        EXPECT_EQ(f.Other.SortColumn(), 0);
        EXPECT_EQ(f.Other.SortDirection(), 0);
        EXPECT_EQ(f.Column(f.Other, 0)[3], L"svchost.exe");
        // A list that turns header sorting off (the process tree in tree view) ignores the click.
        f.Procs.SortOnHeaderClick = false;
        ClickHeader(f.Procs, 1);
        EXPECT_EQ(f.Procs.SortColumn(), -1);
        EXPECT_EQ(f.Column(f.Procs, 0).front(), L"svchost.exe");
    }
    // The sort was saved with the layout.
    TFixture again(file);
    EXPECT_EQ(again.Other.SortColumn(), 0);
    EXPECT_EQ(again.Other.SortDirection(), 0);
    EXPECT_EQ(again.Procs.SortColumn(), -1);
}

TEST(ListBehaviours, SearchTypesIntoTheFocusedColumnAndKeysRunCallbacks) {
    TSettingsTestFolder folder;
    TFixture f(folder.File(L"QRN64.ini"));
    f.Procs.SetFocus();
    f.Type(f.Procs, L"EXPLORER.EXE");
    EXPECT_EQ(f.Procs.OnGetText(f.Procs.FocusedNode(), 0), L"Explorer.exe");
    PumpFor(1100); // a pause starts a new search
    f.Procs.SetFocusedColumn(1);
    f.Type(f.Procs, L"1.");
    EXPECT_EQ(f.Procs.OnGetText(f.Procs.FocusedNode(), 1), L"1.5 MB");
    PumpFor(1100);
    f.Type(f.Procs, L"zz"); // no match keeps the focus
    EXPECT_EQ(f.Procs.OnGetText(f.Procs.FocusedNode(), 1), L"1.5 MB");

    // Enter runs the double-click action on the focused row; Delete its callback; not with a modifier.
    int opened = -1;
    f.Procs.OnDblClick = [&](int ANode) { opened = ANode; };
    for (BYTE modifier : {VK_SHIFT, VK_CONTROL, VK_MENU}) {
        f.Key(f.Procs, VK_RETURN, modifier);
        f.Key(f.Procs, VK_DELETE, modifier);
    }
    EXPECT_EQ(opened, -1);
    EXPECT_EQ(f.Deletes, 0);
    f.Key(f.Procs, VK_RETURN);
    f.Key(f.Procs, VK_DELETE);
    EXPECT_EQ(opened, f.Procs.FocusedNode());
    EXPECT_EQ(f.Deletes, 1);
    f.Key(f.Other, VK_DELETE); // no callback: nothing
    EXPECT_EQ(f.Deletes, 1);
}

TEST(ListBehaviours, HeaderMenuAndItsMirrorActOnTheActiveList) {
    TSettingsTestFolder folder;
    const std::wstring file = folder.File(L"QRN64.ini");
    {
        TFixture f(file);
        EXPECT_EQ(f.Procs.HeaderPopupMenu, &f.Behaviours.HeaderMenu);
        EXPECT_EQ(f.Other.HeaderPopupMenu, &f.Behaviours.HeaderMenu);

        // The layout commands show for a list attached with them; "Grid" for every list.
        f.Behaviours.UpdateMenu();
        EXPECT_TRUE(f.Behaviours.miChooseColumns.Visible());
        EXPECT_TRUE(f.Behaviours.miSaveDefault.Enabled());
        EXPECT_FALSE(f.Behaviours.miGrid.Checked());
        f.Active = &f.Other;
        f.Behaviours.UpdateMenu();
        EXPECT_FALSE(f.Behaviours.miChooseColumns.Visible());
        EXPECT_FALSE(f.Behaviours.miRestoreDefault.Visible());
        EXPECT_TRUE(f.Behaviours.miGrid.Visible());

        // "Grid" switches both grid lines of the active list only, and saves its layout.
        f.Behaviours.miGrid.Click();
        EXPECT_TRUE(f.Other.HorzGridLines());
        EXPECT_TRUE(f.Other.VertGridLines());
        EXPECT_FALSE(f.Procs.HorzGridLines());
        f.Behaviours.UpdateMenu();
        EXPECT_TRUE(f.Behaviours.miGrid.Checked());

        // A context menu's "Layout" submenu shows the same items, in their current state.
        TPopupMenu context;
        TMenuItem& layout = context.Add(L"Layout");
        f.Behaviours.MirrorInto(layout);
        f.Active = &f.Procs;
        TMenuItem::HandleInitMenuPopup(layout.Handle());
        HMENU sub = layout.Handle();
        ASSERT_EQ(GetMenuItemCount(sub), 7); // and a separator and "Export..."
        EXPECT_EQ(MenuText(sub, 0), L"Choose columns...");
        EXPECT_EQ(MenuText(sub, 1), L"Save as default layout");
        EXPECT_EQ(MenuText(sub, 2), L"Restore default layout");
        EXPECT_EQ(MenuText(sub, 4), L"Grid");
        EXPECT_FALSE(MenuState(sub, 4) & MFS_CHECKED);

        // "Save as default layout" and "Restore default layout" (the design layout was the first default).
        f.Procs.SetColumnWidth(0, 222);
        f.Behaviours.RestoreDefaultLayout();
        EXPECT_EQ(f.Procs.Column(0).Width, 150);
        f.Procs.SetColumnWidth(0, 180);
        layout[1].Click(); // through the mirror
        f.Procs.SetColumnWidth(0, 90);
        f.Behaviours.miRestoreDefault.Click();
        EXPECT_EQ(f.Procs.Column(0).Width, 180);

        // Read-only layouts disable "Save as default layout" and keep the default as it is.
        f.Form->SetLayoutReadOnly(true);
        f.Behaviours.UpdateMenu();
        EXPECT_FALSE(f.Behaviours.miSaveDefault.Enabled());
        f.Procs.SetColumnWidth(0, 60);
        f.Behaviours.SaveDefaultLayout();
        f.Behaviours.RestoreDefaultLayout();
        EXPECT_EQ(f.Procs.Column(0).Width, 180);
        f.Form->SetLayoutReadOnly(false);
    }
    TFixture again(file);
    EXPECT_TRUE(again.Other.HorzGridLines());
    EXPECT_TRUE(again.Other.VertGridLines());
    EXPECT_FALSE(again.Procs.HorzGridLines());
}

TEST(ListBehaviours, ResizedAndDraggedColumnsAreSaved) {
    // Each window closes without a save of its own: what the next one reads came from the list's events.
    TSettingsTestFolder folder;
    const std::wstring file = folder.File(L"QRN64.ini");
    {
        TFixture f(file);
        HDITEMW hi{};
        hi.mask = HDI_WIDTH;
        hi.cxy = 133;
        Header_SetItem(HeaderOf(f.Procs), 1, &hi);
    }
    {
        TFixture f(file);
        EXPECT_EQ(f.Procs.Column(1).Width, 133);
        HWND header = HeaderOf(f.Procs);
        int order[2] = {1, 0};
        Header_SetOrderArray(header, 2, order);
        NMHEADERW drag{{header, 0, static_cast<UINT>(HDN_ENDDRAG)}, 1, 0, nullptr};
        SendMessageW(f.Procs.Handle(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&drag));
        PumpUntilIdle();
    }
    TFixture again(file);
    EXPECT_EQ(again.Procs.VisibleColumnOrder().front(), 1);
}

TEST(ListBehaviours, AListAttachedToAShownWindowGetsItsSavedLayout) {
    TSettingsTestFolder folder;
    const std::wstring file = folder.File(L"QRN64.ini");
    {
        TFixture f(file);
        f.Active = &f.Other;
        f.Behaviours.ToggleGrid();
    }
    std::unique_ptr<TLMForm, TWindowDestroyer> form(new TLMForm({.ShortName = L"ListBehavioursTest",
                                                                 .Caption = L"Lists",
                                                                 .Width = 600,
                                                                 .Height = 400,
                                                                 .ClassName = L"Twnd_kq_LBTest"}));
    form->LayoutManager().SetStorage(CreateSettingsStorage(file));
    form->Show();
    TTreeList late(form.get(), {.Align = TAlign::alClient, .Name = L"OtherList"});
    late.AddColumn(L"Name", 150);
    late.AddColumn(L"Size", 80);
    TListBehaviours behaviours(*form);
    behaviours.Attach(late);
    EXPECT_TRUE(late.HorzGridLines());
    form->Destroy();
}
