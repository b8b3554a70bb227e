// The tree-list, the property tree and the column chooser, driven with messages as a user would.
#include <gtest/gtest.h>
#include <memory>
#include "core/text/CaseFold.h"
#include "platform/settings/SettingsStorage.h"
#include "tests/platform/SettingsTestFolder.h"
#include "tests/support/Screenshot.h"
#include "tests/ui/PixelCanvas.h"
#include "tests/ui/UiTestUtil.h"
#include "ui/lists/ColumnChooser.h"
#include "ui/paint/ImageList.h"
#include "ui/layout/LMForm.h"
#include "ui/layout/LayoutManagerVSTLayout.h"
#include "ui/lists/PropertyTree.h"
#include "ui/paint/Theme.h"
#include "ui/tasks/Timer.h"

using namespace vantora;
using namespace vantora::test;

namespace {

// Process-like records: ten trees of 500 (value v's parent is (v - 1) / 4 within its tree).
struct TRec {
    int Pid;
    std::wstring Name;
    int Parent; // record index or -1
};

// Each tree spans 500 consecutive records, and a parent always has a lower index than its child.
// For example, v = 0 is a root, v = 5 gets parent 0 + (5 - 1) / 4 = 1, and v = 503 gets parent 500
// + 2 / 4 = 500. Names repeat every 8 records, and Pid is 4 + 4 * v, so PIDs are unique and rise
// with the index.
std::vector<TRec> MakeRecords(int ACount) {
    static const wchar_t* names[] = {L"svchost.exe", L"System",    L"smss.exe",    L"explorer.exe",
                                     L"csrss.exe",   L"lsass.exe", L"Notepad.exe", L"winlogon.exe"};
    std::vector<TRec> r;
    for (int v = 0; v < ACount; ++v) {
        // Position of the record inside its own tree of 500; position 0 is that tree's root.
        const int local = v % 500;
        r.push_back({4 + v * 4, names[v % 8], local == 0 ? -1 : v - local + (local - 1) / 4});
    }
    return r;
}

// Captions of the 14 columns, indexed by column number; OnGetText's default case also builds its
// text from these.
const wchar_t* kColumns[] = {L"Process",     L"PID",     L"CPU",     L"Private Bytes", L"Working Set",
                             L"Description", L"Company", L"Threads", L"Handles",       L"User",
                             L"Priority",    L"Session", L"Path",    L"Command line"};

// A form with a 14-column tree-list over the records; the text callback counts its calls.
struct TTreeFixture {
    // When AForm is given, Own stays null and the caller keeps ownership of the form. Own, Form,
    // Recs and List are initialized in their declared order, so Form can read Own, and List, which
    // is placed on Form, is built last.
    explicit TTreeFixture(int ACount = 5000, TForm* AForm = nullptr)
        : Own(AForm ? nullptr
                    : new TForm({.ShortName = L"TreeListTest",
                                 .Caption = L"Processes",
                                 .Width = 900,
                                 .Height = 600})),
          Form(AForm ? *AForm : *Own), Recs(MakeRecords(ACount)),
          List(&Form, {.Align = TAlign::alClient, .Name = L"ProcTree"}) {
        // Column 0 is 220 wide and the rest 80. Columns 1 to 4 (PID, CPU, Private Bytes, Working
        // Set) are right-justified.
        for (int i = 0; i < 14; ++i)
            List.AddColumn(kColumns[i], i == 0 ? 220 : 80,
                           i >= 1 && i <= 4 ? TTextAlign::taRightJustify : TTextAlign::taLeftJustify);
        // The key comes from the record's Pid, not from its node index, so a record keeps the same
        // key across rebuilds that renumber the nodes.
        List.OnGetKey = [this](std::uint32_t v) { return static_cast<std::uint64_t>(Recs[v].Pid) << 20; };
        // TextCalls counts every cell text the list asks for, so tests can bound how many cells a
        // rebuild or a paint fetches.
        List.OnGetText = [this](int n, int c) {
            ++TextCalls;
            const TRec& r = Recs[List.Nodes().Value(n)];
            switch (c) {
            case 0:
                return r.Name;
            case 1:
                return std::to_wstring(r.Pid);
            case 2:
                // CPU is blank unless Pid is a multiple of 7. Pid 28 gives "28.00" and Pid 700
                // gives "0.00".
                return r.Pid % 7 ? std::wstring() : std::to_wstring(r.Pid % 100) + L".00";
            case 3:
                // Pid 40000, for example, gives 120000 % 90000 = 30000, shown as "30000 K".
                return std::to_wstring(r.Pid * 3 % 90000) + L" K";
            default:
                // Column 5 for Pid 28 reads "Description 2", since 28 % 13 = 2.
                return std::wstring(kColumns[c]) + L" " + std::to_wstring(r.Pid % 13);
            }
        };
        // Column 1 compares PIDs as numbers and returns -1, 0 or 1. Every other column compares
        // names without regard to case.
        List.OnCompare = [this](int a, int b, int c) {
            const TRec &x = Recs[List.Nodes().Value(a)], &y = Recs[List.Nodes().Value(b)];
            return c == 1 ? (x.Pid > y.Pid) - (x.Pid < y.Pid) : CompareTextNoCase(x.Name, y.Name);
        };
        // The nodes are built before the form is shown, and the pump lets the first paint finish
        // before a test starts measuring.
        Rebuild();
        Form.Show();
        PumpUntilIdle();
    }
    // nodeOf maps each record to the node AddNode returned for it. A child looks up its parent's
    // node there, which works only because MakeRecords puts every parent before its children.
    // Roots pass kNoNode.
    void Rebuild() {
        List.BeginRebuild();
        std::vector<int> nodeOf(Recs.size(), kNoNode);
        for (size_t v = 0; v < Recs.size(); ++v)
            nodeOf[v] =
                List.AddNode(Recs[v].Parent < 0 ? kNoNode : nodeOf[static_cast<size_t>(Recs[v].Parent)],
                             static_cast<std::uint32_t>(v));
        List.EndRebuild();
    }
    // Linear search for the node holding a record index; returns kNoNode when no node holds it.
    int NodeOf(int AValue) const {
        for (int i = 0; i < List.Nodes().Count(); ++i)
            if (List.Nodes().Value(i) == static_cast<std::uint32_t>(AValue)) return i;
        return kNoNode;
    }
    // The record index of the focused node; this expects a node to be focused.
    std::uint32_t FocusedValue() const { return List.Nodes().Value(List.FocusedNode()); }
    // Both messages are sent synchronously. A double click replaces the down message with
    // WM_LBUTTONDBLCLK, as the system does on the second press.
    void Click(int AX, int AY, bool ADouble = false) {
        const LPARAM at = MAKELPARAM(AX, AY);
        SendMessageW(List.Handle(), ADouble ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageW(List.Handle(), WM_LBUTTONUP, 0, at);
    }
    // The key is posted with a repeat count of 1 and handled by the pump, so it goes through the
    // message loop as typed input does.
    void Key(WPARAM AKey) {
        PostMessageW(List.Handle(), WM_KEYDOWN, AKey, 1);
        PumpUntilIdle();
    }

    // Null when the fixture runs on a caller's form; otherwise it owns the form and destroys it
    // through TWindowDestroyer.
    std::unique_ptr<TForm, TWindowDestroyer> Own;
    TForm& Form;
    std::vector<TRec> Recs;
    TTreeList List;
    // Tests reset this before an action and then check its growth against a bound.
    int TextCalls = 0;
};

} // namespace

TEST(TreeList, RebuildKeepsFocusExpansionAndScrollAndPaintsOnlyShownRows) {
    // The default 5000 records make ten full trees, rooted at records 0, 500, ..., 4500.
    TTreeFixture f;
    auto& t = f.List.Nodes();
    ASSERT_EQ(t.Count(), 5000);
    // Records 1 and 2501 are children of the roots 0 and 2500, so each collapse hides a subtree in
    // a different tree.
    f.List.SetExpanded(f.NodeOf(1), false);
    f.List.SetExpanded(f.NodeOf(2501), false);
    // Record 3777 lies in the tree of 3500. Focusing it scrolls far down, which the assert on top
    // checks.
    f.List.SetFocusedNode(f.NodeOf(3777));
    const int top = t.TopRow();
    const int rows = t.RowCount();
    ASSERT_GT(top, 1000);
    // Painting now lets the list record what the visible rows show before the rebuild is compared
    // against it.
    UpdateWindow(f.List.Handle());

    // A rebuild asks only for the texts of the rows on screen (to tell which of them changed).
    f.TextCalls = 0;
    f.Rebuild();
    // The bound is one text per column for every full page row, plus one partly shown row.
    EXPECT_LE(f.TextCalls, (t.PageRows() + 1) * f.List.ColumnCount());
    EXPECT_EQ(f.FocusedValue(), 3777u);
    EXPECT_FALSE(t.Expanded(f.NodeOf(1)));
    EXPECT_FALSE(t.Expanded(f.NodeOf(2501)));
    // A node the test did not collapse comes back expanded.
    EXPECT_TRUE(t.Expanded(f.NodeOf(2)));
    EXPECT_EQ(t.RowCount(), rows);
    EXPECT_EQ(t.TopRow(), top);
    const int row = t.RowOf(f.List.FocusedNode());
    EXPECT_GE(row, top);
    EXPECT_LT(row, top + t.PageRows());

    // One paint asks only for the rows on screen: to paint them and to record what they show.
    f.List.Changed();
    // The whole client area is invalidated without erasing, so the paint below covers every
    // visible row.
    InvalidateRect(f.List.Handle(), nullptr, FALSE);
    f.TextCalls = 0;
    UpdateWindow(f.List.Handle());
    EXPECT_GT(f.TextCalls, 0);
    // Each visible cell may be fetched twice, once to paint it and once to record what it shows.
    EXPECT_LE(f.TextCalls, 2 * (t.PageRows() + 1) * f.List.ColumnCount());

    // A filter keeps only the tree of the focused row, then shows everything again.
    for (int n = 0; n < t.Count(); ++n)
        if (t.Parent(n) == kNoNode && t.Value(n) != 3500) t.SetHidden(n, true);
    // The loop hid every root except 3500, leaving only the tree that holds the focused record
    // 3777.
    f.List.Changed();
    EXPECT_EQ(f.FocusedValue(), 3777u);
    EXPECT_GE(t.RowOf(f.List.FocusedNode()), 0);
    // The tree of 3500 holds 500 records, all expanded, because the collapsed records 1 and 2501
    // sit in other trees.
    EXPECT_EQ(t.RowCount(), 500);
    for (int n = 0; n < t.Count(); ++n)
        t.SetHidden(n, false);
    f.List.Changed();
    EXPECT_EQ(f.FocusedValue(), 3777u);
    // Unhiding brings back the same rows, since the collapsed branches stayed collapsed
    // throughout.
    EXPECT_EQ(t.RowCount(), rows);
}

// Each step gives the column clicked, whether the click is a right click, and the expected sort
// column, direction and count of OnSortChanged calls. A new column starts ascending (0), a second
// click on it turns descending (1), a right click changes nothing, and returning to column 1
// starts it ascending again.
TEST(TreeList, HeaderClickSortsLeftButtonOnly) {
    TTreeFixture f(200);
    int changes = 0;
    f.List.OnSortChanged = [&] { ++changes; };
    // PID of the record shown in the first row.
    auto firstPid = [&] { return f.Recs[f.List.Nodes().Value(f.List.Nodes().NodeAt(0))].Pid; };
    struct {
        int Column;
        bool Right;
        int SortColumn, Direction, Changes;
    } steps[] = {{1, false, 1, 0, 1},
                 {1, false, 1, 1, 2},
                 {1, true, 1, 1, 2},
                 {0, false, 0, 0, 3},
                 {1, false, 1, 0, 4}};
    for (const auto& s : steps) {
        ClickHeader(f.List, s.Column, s.Right);
        EXPECT_EQ(f.List.SortColumn(), s.SortColumn);
        EXPECT_EQ(f.List.SortDirection(), s.Direction);
        EXPECT_EQ(changes, s.Changes);
    }
    // Siblings are sorted under their parent: the root's children are the records 1 to 4.
    auto second = [&] { return f.List.Nodes().Value(f.List.Nodes().NodeAt(1)); };
    // With 200 records there is a single tree, so its root, record 0 with Pid 4, leads whatever
    // the order.
    EXPECT_EQ(firstPid(), 4);
    // Ascending by PID, the root's first child is record 1 (Pid 8).
    EXPECT_EQ(second(), 1u);
    // The click turns the sort descending, so record 4, the child with the highest Pid, moves to
    // the second row.
    ClickHeader(f.List, 1);
    EXPECT_EQ(second(), 4u);
    // The sort glyph sits on the sorted column only.
    HWND h = HeaderOf(f.List);
    // No column has been moved or hidden here, so header item i is column i. Only item 1 carries a
    // sort flag, and it is the descending one.
    for (int i = 0; i < Header_GetItemCount(h); ++i) {
        HDITEMW hi{};
        hi.mask = HDI_FORMAT;
        Header_GetItem(h, i, &hi);
        EXPECT_EQ((hi.fmt & (HDF_SORTUP | HDF_SORTDOWN)) != 0, i == 1) << i;
        EXPECT_EQ((hi.fmt & HDF_SORTDOWN) != 0, i == 1) << i;
    }
}

TEST(TreeList, KeyboardSearchEnterDeleteAndNavigation) {
    // Sixteen records make one tree: the root 0 with children 1 to 4, and records 5 to 15 below 1,
    // 2 and 3.
    TTreeFixture f(16);
    int enters = 0, deletes = 0;
    f.List.OnEnterKey = [&] { ++enters; };
    f.List.OnDeleteKey = [&] { ++deletes; };
    f.List.SetFocus();
    f.List.SetFocusedNode(f.NodeOf(0)); // svchost.exe, the root
    // Characters are posted one by one, then pumped, as typing would deliver them.
    auto type = [&](const wchar_t* AText) {
        for (const wchar_t* c = AText; *c; ++c)
            PostMessageW(f.List.Handle(), WM_CHAR, *c, 1);
        PumpUntilIdle();
    };
    // Names cycle through svchost, System, smss, explorer ...: "s" goes to the next row starting with s.
    type(L"s");
    // Row order is 0, 1, 5, 6, ..., so the next row after svchost.exe whose name starts with "s"
    // is record 1.
    EXPECT_EQ(f.Recs[f.FocusedValue()].Name, L"System");
    type(L"m");
    // The typed text is now "sm", which System does not match and smss.exe does.
    EXPECT_EQ(f.Recs[f.FocusedValue()].Name, L"smss.exe");
    PumpFor(1100); // a pause starts a new search
    type(L"EXP");
    // Upper-case "EXP" matches explorer.exe, so the search ignores case.
    EXPECT_EQ(f.Recs[f.FocusedValue()].Name, L"explorer.exe");
    // The typed text becomes "expq".
    type(L"q");
    EXPECT_EQ(f.Recs[f.FocusedValue()].Name, L"explorer.exe") << "no match keeps the focus";

    // A click on a cell makes its column the one searched.
    const int pidX = f.List.Column(0).Width + f.List.Column(1).Width / 2;
    // The click lands in the middle of the PID column, 2 pixels into the first body row.
    f.Click(pidX, f.List.HeaderHeight() + 2);
    EXPECT_EQ(f.List.FocusedColumn(), 1);
    PumpFor(1100);
    // The PID column is searched now. Pid 64 belongs to record 15 (4 + 4 * 15).
    type(L"64");
    EXPECT_EQ(f.Recs[f.FocusedValue()].Pid, 64);

    // Enter and Delete each reach their handler exactly once.
    f.Key(VK_RETURN);
    f.Key(VK_DELETE);
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(deletes, 1);

    f.Key(VK_HOME);
    EXPECT_EQ(f.FocusedValue(), 0u);
    // The root is the only top-level node among 16 records, so collapsing it leaves one row.
    f.Key(VK_LEFT); // collapses the root
    EXPECT_EQ(f.List.Nodes().RowCount(), 1);
    // The first Right expands the root again.
    f.Key(VK_RIGHT);
    f.Key(VK_RIGHT); // expanded already: to the first child
    EXPECT_EQ(f.FocusedValue(), 1u);
    f.Key(VK_END);
    EXPECT_EQ(f.List.Nodes().RowOf(f.List.FocusedNode()), f.List.Nodes().RowCount() - 1);

    // Shift extends a multiple selection from the anchor; without Shift it is one row again.
    f.List.MultiSelect = true;
    f.Key(VK_HOME);
    // The current keyboard state is taken and only Shift is added. Key posts the message, so the
    // state must already be set when the pump handles it.
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_SHIFT] = 0x80;
    SetKeyboardState(keys);
    f.Key(VK_DOWN);
    f.Key(VK_DOWN);
    keys[VK_SHIFT] = 0;
    SetKeyboardState(keys);
    // From the anchor at row 0, two downs select rows 0, 1 and 2.
    EXPECT_EQ(f.List.Nodes().SelectedNodes().size(), 3u);
    f.Key(VK_DOWN);
    EXPECT_EQ(f.List.Nodes().SelectedNodes(), std::vector<int>{f.List.FocusedNode()});
}

TEST(TreeList, CheckBoxesByMouseAndSpaceWithTreeLinesAndHiddenNodes) {
    TTreeFixture f(40);
    f.List.CheckBoxes = true;
    // Changed is called after turning CheckBoxes on, so the list lays out and paints the boxes.
    f.List.Changed();
    std::vector<int> checkedEvents;
    f.List.OnChecked = [&](int n) { checkedEvents.push_back(n); };
    std::vector<std::pair<int, bool>> expandEvents;
    f.List.OnExpandedChanged = [&](int n, bool e) { expandEvents.emplace_back(n, e); };
    auto& t = f.List.Nodes();
    t.SetHidden(f.NodeOf(1), true); // a hidden branch between the root and the node under test
    f.List.Changed();
    // Record 2 has children (9 to 12), so its row shows an expand button beside its check box.
    const int node = f.NodeOf(2);
    auto centre = [](RECT r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; };

    // The first click checks the box and the second clears it. Each raises OnChecked.
    POINT c = centre(f.List.CheckRect(node));
    f.Click(c.x, c.y);
    EXPECT_TRUE(t.Checked(node));
    f.Click(c.x, c.y);
    EXPECT_FALSE(t.Checked(node));
    // Clicking the check box also focuses its row, so the Space below acts on the same node.
    EXPECT_EQ(f.List.FocusedNode(), node);
    f.List.SetFocus();
    f.Key(VK_SPACE);
    EXPECT_TRUE(t.Checked(node));
    // Two clicks and one Space give one event each, all for the same node.
    EXPECT_EQ(checkedEvents, (std::vector<int>{node, node, node}));

    // The expand button and the check box of one row are told apart.
    const POINT b = centre(f.List.ButtonRect(node));
    f.Click(b.x, b.y);
    EXPECT_FALSE(t.Expanded(node));
    EXPECT_TRUE(t.Checked(node));
    EXPECT_EQ(expandEvents, (std::vector<std::pair<int, bool>>{{node, false}})) << "one event for the click";
    // The node is already collapsed.
    f.List.SetExpanded(node, false);
    EXPECT_EQ(expandEvents.size(), 1u) << "no event when nothing changes";
    // Clicking the text selects without checking.
    const int row = t.RowOf(f.NodeOf(0));
    // x = Scale(150) falls in the 220-wide Name column, past the button and the check box, so the
    // click hits the text.
    f.Click(f.List.Scale(150), f.List.HeaderHeight() + row * f.List.RowHeight() + 2);
    EXPECT_EQ(f.List.FocusedNode(), f.NodeOf(0));
    EXPECT_FALSE(t.Checked(f.NodeOf(0)));
}

TEST(TreeList, ColumnChooserHidesAndShowsColumnsAndTheChangeSurvivesARestart) {
    TSettingsTestFolder folder;
    const std::wstring file = folder.File(L"QRN64.ini");
    // Each call builds a form on the same settings file, so the second block reads what the first
    // one saved.
    auto open = [&] {
        std::unique_ptr<TLMForm, TWindowDestroyer> form(new TLMForm({.ShortName = L"ColsTest",
                                                                     .Caption = L"Columns",
                                                                     .Width = 700,
                                                                     .Height = 400,
                                                                     .ClassName = L"Twnd_kq_ColsTest"}));
        form->LayoutManager().SetStorage(CreateSettingsStorage(file));
        return form;
    };
    // Answers the dialog once it is up: unchecks column AUncheck, checks column ACheck, then AButton.
    auto answer = [](int AUncheck, int ACheck, bool AOk, std::vector<std::wstring>& ACaptions) {
        // Returned to the caller, which keeps it alive while ShowColumnChooser runs its modal
        // loop, during which the timer fires.
        auto timer = std::make_unique<TTimer>(50, true);
        timer->OnTimer = [=, &ACaptions] {
            HWND wnd = FindWindowW(L"Qalix.QRN.UI.VTColsDialog", nullptr);
            auto* dlg = dynamic_cast<TdlgVTCols*>(TWinControl::FromHandle(wnd));
            // The dialog may not be up yet when the timer fires; the tick then returns without
            // doing anything.
            if (!dlg) return;
            if (AOk) SaveScreenshot(wnd, L"treelist_column_chooser");
            wchar_t caption[64] = {};
            GetWindowTextW(wnd, caption, 64);
            // The caption comes first, then one entry per column: "+" for checked, "-" for
            // unchecked.
            ACaptions.assign(1, caption);
            for (int n = 0; n < dlg->clb.Count(); ++n)
                ACaptions.push_back((dlg->clb.Checked(n) ? L"+" : L"-") + dlg->clb.Item(n));
            dlg->clb.SetChecked(AUncheck, false);
            dlg->clb.SetChecked(ACheck, true);
            // The click is posted, so the dialog handles it in its own loop, closes, and lets
            // ShowColumnChooser return.
            PostMessageW((AOk ? dlg->FOk : dlg->FCancel).Handle(), BM_CLICK, 0, 0);
        };
        timer->SetEnabled(true);
        return timer;
    };

    {
        auto form = open();
        TTreeFixture f(50, form.get());
        form->RegisterList(f.List);
        // Description (column 5) is hidden before the chooser opens, so its item starts unchecked.
        f.List.SetColumnVisible(5, false);
        std::vector<std::wstring> seen;
        // Unchecks CPU (2), checks Description (5), then presses OK.
        auto t1 = answer(2, 5, true, seen);
        EXPECT_TRUE(ShowColumnChooser(form.get(), f.List));
        // The caption plus the 14 columns.
        ASSERT_EQ(seen.size(), 15u);
        EXPECT_EQ(seen[0], L"Select columns");
        EXPECT_EQ(seen[1], L"+Process");
        // Entry 6 is column 5, because entry 0 is the caption.
        EXPECT_EQ(seen[6], L"-Description");
        EXPECT_FALSE(IsWindow(FindWindowW(L"Qalix.QRN.UI.VTColsDialog", nullptr)))
            << "freed before returning";
        EXPECT_FALSE(f.List.ColumnVisible(2));
        EXPECT_TRUE(f.List.ColumnVisible(5));
        // Fourteen columns minus the hidden CPU column leave 13 header items.
        EXPECT_EQ(Header_GetItemCount(HeaderOf(f.List)), 13);

        // Cancel discards both changes: column 0 stays shown and column 2 stays hidden.
        auto t2 = answer(0, 2, false, seen);
        EXPECT_FALSE(ShowColumnChooser(form.get(), f.List));
        EXPECT_TRUE(f.List.ColumnVisible(0));
        EXPECT_FALSE(f.List.ColumnVisible(2));
        // Saving writes to the settings file, and the second block restores from that file.
        form->SaveLayout(f.List);
        form->Destroy();
    }
    {
        auto form = open();
        TTreeFixture f(50, form.get());
        form->RegisterList(f.List);
        form->RestoreLayout(f.List);
        EXPECT_FALSE(f.List.ColumnVisible(2));
        EXPECT_TRUE(f.List.ColumnVisible(5));
        form->Destroy();
    }
}

TEST(TreeList, LayoutRoundTripsWidthsOrderSortAndGrid) {
    TTreeFixture f(20);
    TColumnsLayout l = f.List.ColumnsLayout();
    ASSERT_EQ(l.Columns.size(), 14u);
    // Swapping positions puts column 3 first and column 0 fourth.
    std::swap(l.Columns[0].Position, l.Columns[3].Position);
    l.Columns[1].Width = 123;
    l.Columns[4].Visible = false;
    l.Columns[6].Width = 1; // below the minimum width
    l.SortColumn = 1;
    l.SortDirection = 1;
    l.HorzGridLines = l.VertGridLines = true;
    f.List.SetColumnsLayout(l);
    TColumnsLayout back = f.List.ColumnsLayout();
    // The list raises the too-small width to the column's minimum, so the expected layout is
    // adjusted before comparing.
    l.Columns[6].Width = f.List.Column(6).MinWidth;
    EXPECT_EQ(back, l);
    EXPECT_EQ(f.List.VisibleColumnOrder().front(), 3);
    // The header follows: 13 items, the first is column 3.
    HWND h = HeaderOf(f.List);
    EXPECT_EQ(Header_GetItemCount(h), 13);
    HDITEMW hi{};
    hi.mask = HDI_LPARAM;
    Header_GetItem(h, 0, &hi);
    // Each header item's lParam holds the index of the column it shows.
    EXPECT_EQ(hi.lParam, 3);
    // Positions that are not an order of all columns keep the current order.
    TColumnsLayout bad = back;
    // Two columns now claim position 0, so the positions are not a permutation and the layout's
    // order is ignored.
    bad.Columns[2].Position = 0;
    f.List.SetColumnsLayout(bad);
    EXPECT_EQ(f.List.VisibleColumnOrder().front(), 3);
}

TEST(TreeList, HeaderResizeAndDragAndDefaultLayout) {
    TSettingsTestFolder folder;
    std::unique_ptr<TLMForm, TWindowDestroyer> form(new TLMForm({.ShortName = L"DefTest",
                                                                 .Caption = L"Defaults",
                                                                 .Width = 700,
                                                                 .Height = 400,
                                                                 .ClassName = L"Twnd_kq_DefTest"}));
    form->LayoutManager().SetStorage(CreateSettingsStorage(folder.File(L"QRN64.ini")));
    TTreeFixture f(30, form.get());
    form->RegisterList(f.List);
    // Captured right after registration, before any change, so it is the design layout.
    const TColumnsLayout design = f.List.ColumnsLayout();
    int resized = 0, dragged = 0;
    f.List.OnColumnResize = [&] { ++resized; };
    f.List.OnColumnDragged = [&] { ++dragged; };
    HWND h = HeaderOf(f.List);

    // The user's resize reaches the body and the owner; below the minimum width it is refused.
    HDITEMW hi{};
    hi.mask = HDI_WIDTH;
    hi.cxy = 150;
    // A width set on the header item reaches the column and raises OnColumnResize once.
    Header_SetItem(h, 1, &hi);
    EXPECT_EQ(f.List.Column(1).Width, 150);
    EXPECT_EQ(resized, 1);
    // Three pixels is below the minimum: the column keeps 150, and the header item is put back to
    // 150 too.
    hi.cxy = 3;
    Header_SetItem(h, 1, &hi);
    EXPECT_EQ(f.List.Column(1).Width, 150);
    Header_GetItem(h, 1, &hi);
    EXPECT_EQ(hi.cxy, 150);
    // A divider dragged with the mouse: the body follows every move, the owner hears once at the end.
    RECT ir{};
    Header_GetItemRect(h, 1, &ir);
    const int y = (ir.top + ir.bottom) / 2;
    // The press lands one pixel inside the right divider of item 1.
    SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(ir.right - 1, y));
    // The cursor moves 21 pixels from the press, so the column follows to 150 + 21 = 171.
    SendMessageW(h, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(ir.right + 20, y));
    const int during = f.List.Column(1).Width;
    // Forty pixels from the press gives 150 + 40 = 190, checked after the release.
    SendMessageW(h, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(ir.right + 39, y));
    SendMessageW(h, WM_LBUTTONUP, 0, MAKELPARAM(ir.right + 39, y));
    EXPECT_NEAR(during, 171, 2);
    EXPECT_EQ(resized, 1) << "not while dragging";
    // After the button is released, the pump lets the end of the drag be handled; only then is the
    // owner told.
    PumpUntilIdle();
    EXPECT_NEAR(f.List.Column(1).Width, 190, 2);
    EXPECT_EQ(resized, 2);

    // A drag: the header's new order becomes the columns' positions.
    std::vector<int> order(14);
    // Swapping the first and third header items moves column 2 to the front and column 0 to third.
    Header_GetOrderArray(h, 14, order.data());
    std::swap(order[0], order[2]);
    Header_SetOrderArray(h, 14, order.data());
    // The header would send HDN_ENDDRAG itself; here it is sent to the list by hand after the
    // order is set.
    NMHEADERW drag{{h, 0, static_cast<UINT>(HDN_ENDDRAG)}, 2, 0, nullptr};
    SendMessageW(f.List.Handle(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&drag));
    PumpUntilIdle();
    EXPECT_EQ(dragged, 1);
    EXPECT_EQ(f.List.VisibleColumnOrder()[0], 2);
    EXPECT_EQ(f.List.VisibleColumnOrder()[2], 0);

    // "Save as default layout" keeps this one; "Restore default layout" returns to it, and the first
    // registration had stored the design layout as the default.
    auto* layout = form->ListLayout(f.List);
    ASSERT_NE(layout, nullptr);
    // The settings file is fresh, so the default came from the design layout stored at the first
    // registration.
    layout->RestoreDefault();
    EXPECT_EQ(f.List.ColumnsLayout(), design);
    EXPECT_EQ(resized, 2) << "a restore raises no resize event";
    f.List.SetColumnWidth(3, 222);
    const TColumnsLayout mine = f.List.ColumnsLayout();
    // Stores the current layout, with column 3 at 222, as the new default.
    layout->SaveDefault(true);
    f.List.SetColumnWidth(3, 50);
    layout->RestoreDefault();
    EXPECT_EQ(f.List.ColumnsLayout(), mine);
    form->Destroy();
}

TEST(TreeList, DpiChangeScalesColumnsRowsAndHeader) {
    TTreeFixture f(20);
    // 96 dpi is the baseline, so 144 dpi below scales everything by 1.5.
    ASSERT_EQ(f.Form.FormDpi(), 96);
    const int rowHeight = f.List.RowHeight();
    const int headerHeight = f.List.HeaderHeight();
    RECT suggested{50, 50, 50 + 1350, 50 + 900};
    // The suggested rectangle is the 900 x 600 form scaled by 1.5.
    SendMessageW(f.Form.Handle(), WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
    PumpUntilIdle();
    // Column 1 was 80 wide: 80 * 144 / 96 = 120.
    EXPECT_EQ(f.List.Column(1).Width, 120);
    EXPECT_EQ(f.List.Column(1).MinWidth, 15);
    // Allows one pixel of rounding on the scaled row height.
    EXPECT_GE(f.List.RowHeight(), rowHeight * 3 / 2 - 1);
    EXPECT_GT(f.List.HeaderHeight(), headerHeight);
    HDITEMW hi{};
    hi.mask = HDI_WIDTH;
    Header_GetItem(HeaderOf(f.List), 1, &hi);
    // The header item is rescaled together with the column.
    EXPECT_EQ(hi.cxy, 120);
}

// A value that changes repaints its row and nothing else; an unchanged value or a row out of view none.
TEST(TreeList, PropertyTreeValueRepaintsOnlyItsRow) {
    TForm form({.ShortName = L"PropTreeRows", .Caption = L"Properties", .Width = 420, .Height = 200});
    TPropertyTree tree(&form, {.Align = TAlign::alClient, .Name = L"Tree"});
    tree.AddSection(100, L"General");
    // Forty rows cannot fit in a 200-pixel form, so row 40 lies below the view.
    for (int id = 1; id <= 40; ++id)
        tree.AddItem(100, id, L"Row " + std::to_wstring(id), L"0");
    form.Show();
    PumpUntilIdle();
    const struct {
        int Id;
        const wchar_t* Value;
        bool Repaints;
    } cases[] = {{2, L"1", true}, {2, L"1", false}, {40, L"1", false}};
    for (const auto& c : cases) {
        // Validating first leaves only what SetValue invalidates in the update rectangle.
        ValidateRect(tree.Handle(), nullptr);
        tree.SetValue(c.Id, c.Value);
        RECT dirty{};
        const bool repaints = GetUpdateRect(tree.Handle(), &dirty, FALSE);
        EXPECT_EQ(repaints, c.Repaints) << c.Id;
        if (!repaints) continue;
        // The row's slot counts from the top row. The dirty band must be exactly that slot, one
        // row high, below the header.
        const int row = tree.Nodes().RowOf(tree.NodeById(c.Id)) - tree.Nodes().TopRow();
        EXPECT_EQ(dirty.top, tree.HeaderHeight() + row * tree.RowHeight()) << c.Id;
        EXPECT_EQ(dirty.bottom - dirty.top, tree.RowHeight()) << c.Id;
    }
}

// Which row slots of the body a change left invalid: "-" for none, "*" for the whole body, else the slots.
std::string InvalidSlots(TTreeList& AList) {
    RECT client{}, dirty{};
    GetClientRect(AList.Handle(), &client);
    // GetUpdateRect returns zero when nothing is pending.
    if (!GetUpdateRect(AList.Handle(), &dirty, FALSE)) return "-";
    // The rectangle covers everything from the header's bottom edge down, across the full width.
    if (dirty.top <= AList.HeaderHeight() && dirty.bottom >= client.bottom && dirty.left <= 0 &&
        dirty.right >= client.right) {
        // A whole-body invalidation, unless the rows in it were invalidated one by one.
        HRGN rgn = CreateRectRgn(0, 0, 0, 0);
        GetUpdateRgn(AList.Handle(), rgn, FALSE);
        RECT box{};
        const int kind = GetRgnBox(rgn, &box);
        DeleteObject(rgn);
        // Only an update region that is a single rectangle counts as a whole-body invalidation;
        // any other shape falls through to the slot list.
        if (kind == SIMPLEREGION) return "*";
    }
    std::string slots;
    HRGN rgn = CreateRectRgn(0, 0, 0, 0);
    GetUpdateRgn(AList.Handle(), rgn, FALSE);
    // Each slot is probed at its vertical centre, 5 pixels from the left. For example, slot 3 is
    // tested at HeaderHeight + 3 rows + half a row.
    for (int slot = 0; AList.HeaderHeight() + slot * AList.RowHeight() < client.bottom; ++slot)
        if (PtInRegion(rgn, 5, AList.HeaderHeight() + slot * AList.RowHeight() + AList.RowHeight() / 2))
            slots += (slots.empty() ? "" : ",") + std::to_string(slot);
    DeleteObject(rgn);
    return slots;
}

// The first pixel of the body where the window on screen differs from a whole fresh paint, as "x,y".
std::string FirstStalePixel(TTreeList& AList) {
    // The visible pixels and a full repaint by PaintBody are drawn into two canvases of the
    // client's size and compared from the header's bottom edge down.
    RECT client{};
    GetClientRect(AList.Handle(), &client);
    TPixelCanvas shown(client.right, client.bottom), fresh(client.right, client.bottom);
    {
        TWindowDC dc(AList.Handle());
        // The window DC lives in its own block, so it is released before PaintBody draws.
        BitBlt(shown.DC(), 0, 0, client.right, client.bottom, dc.Get(), 0, 0, SRCCOPY);
    }
    AList.PaintBody(fresh.DC(), client);
    for (int y = AList.HeaderHeight(); y < client.bottom; ++y)
        for (int x = 0; x < client.right; ++x)
            if (shown.At(x, y) != fresh.At(x, y)) return std::to_string(x) + "," + std::to_string(y);
    return "";
}

TEST(TreeList, ADataChangeRepaintsOnlyTheRowsThatLookDifferent) {
    TTreeFixture f(60);
    auto& t = f.List.Nodes();
    // Focus starts on row 1, which the "focus moved" step invalidates along with row 5.
    f.List.SetFocusedNode(t.NodeAt(1));
    std::uint64_t ownerKey = 0;
    // "row of 7": the slot of record 7.
    const struct {
        const char* What;
        std::function<void()> Change;
        std::string Invalid;
    } steps[] = {
        {"nothing changed", [] {}, "-"},
        {"a rebuild from the same records", [&] { f.Rebuild(); }, "-"},
        {"one row's text", [&] { f.Recs[t.Value(t.NodeAt(3))].Name = L"changed.exe"; }, "3"},
        {"the focus moved", [&] { f.List.SetFocusedNode(t.NodeAt(5)); }, "1,5"},
        {"a column is wider", [&] { f.List.SetColumnWidth(2, 120); }, "*"},
        {"the list scrolled", [&] { t.SetTopRow(2); }, "*"},
        {"the owner paints, without a key",
         [&] { f.List.OnAfterCellPaint = [](HDC, int, int, const RECT&) {}; }, "*"},
        {"the owner paints, with its key",
         [&] { f.List.OnGetRowPaintKey = [&](int n) { return t.Value(n) == 7 ? ownerKey : 0; }; }, "*"},
        {"the owner's key unchanged", [] {}, "-"},
        {"the owner's key of one row changed", [&] { ownerKey = 1; }, "row of 7"},
    };
    for (const auto& s : steps) {
        // Painting first leaves nothing pending, so what is invalid afterwards comes from this
        // step alone.
        UpdateWindow(f.List.Handle());
        s.Change();
        f.List.Changed();
        const std::string expected =
            s.Invalid == "row of 7" ? std::to_string(t.RowOf(f.NodeOf(7)) - t.TopRow()) : s.Invalid;
        EXPECT_EQ(InvalidSlots(f.List), expected) << s.What;
        // What the partial paint leaves on screen is what a whole paint would show.
        UpdateWindow(f.List.Handle());
        // A partial repaint must not leave old pixels behind on screen.
        EXPECT_EQ(FirstStalePixel(f.List), "") << s.What;
    }
}

TEST(TreeList, PropertyTreeRowsByIdSectionsAndClipboard) {
    TForm form({.ShortName = L"PropTreeTest", .Caption = L"Properties", .Width = 420, .Height = 360});
    TPropertyTree tree(&form, {.Align = TAlign::alClient, .Name = L"Tree"});
    tree.AddSection(100, L"General");
    tree.AddItem(100, 1, L"Handle", L"0x000A0B2C");
    tree.AddItem(100, 2, L"Class", L"Notepad");
    tree.AddRow({.Id = -1, .Caption = L"Summary", .Value = L"bold"});
    form.Show();
    PumpUntilIdle();
    // Node of the section whose id is 100.
    const int section = tree.NodeById(100);
    // SetValue returns true for a known id and false for an unknown one, such as 55.
    EXPECT_TRUE(tree.SetValue(1, L"0x000A0B2D"));
    EXPECT_FALSE(tree.SetValue(55, L"x"));
    EXPECT_EQ(tree.CellText(tree.NodeById(1), 1), L"0x000A0B2D");
    // RowById gives access to the row's data, so the value is changed in place.
    tree.RowById(100)->Value = L"2 items";
    EXPECT_EQ(tree.CellText(section, 1), L"") << "an expanded section shows no value";
    tree.SetExpanded(section, false);
    EXPECT_EQ(tree.CellText(section, 1), L"2 items");
    tree.SetExpanded(section, true);
    EXPECT_TRUE(tree.SetRowHidden(2, true));
    // With Class hidden, the remaining rows are General, Handle and Summary.
    EXPECT_EQ(tree.Nodes().RowCount(), 3);
    TCellStyle style;
    // The style callback is called directly for row 2, which is the Summary row with id -1 once
    // Class is hidden.
    tree.OnGetCellStyle(tree.Nodes().NodeAt(2), 0, style);
    EXPECT_TRUE(style.Bold) << "rows with id -1 are bold";

    // A double click on a row copies its value.
    const int row = tree.Nodes().RowOf(tree.NodeById(1));
    // The point lies in the row of id 1, 3 pixels below that row's top edge.
    const LPARAM at = MAKELPARAM(tree.Scale(200), tree.HeaderHeight() + row * tree.RowHeight() + 3);
    SendMessageW(tree.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(tree.Handle(), WM_LBUTTONUP, 0, at);
    // A down and up come first, then the double-click message, as on a real second press.
    SendMessageW(tree.Handle(), WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    std::wstring clip;
    // The clipboard is read through the Win32 API. If it cannot be opened, clip stays empty and
    // the check below fails.
    if (OpenClipboard(form.Handle())) {
        if (HANDLE h = GetClipboardData(CF_UNICODETEXT)) {
            if (auto* p = static_cast<const wchar_t*>(GlobalLock(h))) {
                clip = p;
                GlobalUnlock(h);
            }
        }
        CloseClipboard();
    }
    EXPECT_EQ(clip, L"0x000A0B2D");
    form.Destroy();
}

TEST(TreeList, Screenshots) {
    for (const bool dark : {false, true}) {
        // The theme is shared by the whole process, so it is reset to light at the end of the
        // test.
        TTheme::Instance().SetDark(dark);
        const std::wstring suffix = dark ? L"_dark" : L"_light";
        {
            // 1200 records give two full trees and one tree of 200.
            TTreeFixture f(1200);
            TImageList images(16);
            images.AddIcon(LoadIconW(nullptr, IDI_APPLICATION));
            // Images is cleared before the block ends because images is destroyed before f.
            f.List.Images = &images;
            f.List.OnGetImageIndex = [](int) { return 0; };
            // Service hosts get a row colour, the selected-process look is bold, and CPU gets a bar.
            f.List.OnGetCellStyle = [&](int n, int, TCellStyle& s) {
                const TRec& r = f.Recs[f.List.Nodes().Value(n)];
                if (r.Name == L"svchost.exe")
                    s.Background = dark ? RGB(0x2A, 0x3B, 0x55) : RGB(0xD0, 0xD0, 0xFF);
                s.Bold = r.Name == L"explorer.exe";
            };
            f.List.OnAfterCellPaint = [&](HDC dc, int n, int c, const RECT& cell) {
                if (c != 2) return;
                // The bar's length is Pid % 37 percent of the cell width, so 0 to 36 percent. For
                // example, Pid 40 gives 3 percent.
                const int pct = f.Recs[f.List.Nodes().Value(n)].Pid % 37;
                // The bar is inset 2 pixels on the left and sits 2 to 4 pixels above the cell's
                // bottom edge.
                RECT bar{cell.left + 2, cell.bottom - 4,
                         cell.left + 2 + (cell.right - cell.left - 4) * pct / 100, cell.bottom - 2};
                FillRect(dc, &bar, TTheme::Instance().Brush(RGB(0x33, 0x99, 0x33)));
            };
            f.List.SetGridLines(true, false);
            // Sorts by PID ascending, as in the header-click test.
            f.List.SetSort(1, 0);
            f.List.SetExpanded(f.NodeOf(2), false);
            f.List.SetFocus();
            f.List.SetFocusedNode(f.List.Nodes().NodeAt(5), false);
            // Fixed bounds keep the screenshots the same size from run to run.
            f.Form.SetBounds(20, 20, 900, 600);
            PumpUntilIdle();
            SaveScreenshot(f.Form.Handle(), L"treelist_processes" + suffix);
            f.List.Images = nullptr;
        }
        {
            TForm form({.ShortName = L"PropTreeShot", .Caption = L"Properties", .Width = 380, .Height = 420});
            TPropertyTree tree(&form, {.Align = TAlign::alClient, .Name = L"Tree"});
            tree.AddSection(25, L"Object");
            tree.AddItem(25, 0, L"Class", L"Notepad");
            tree.AddItem(25, 1, L"Text", L"Untitled - Notepad");
            tree.AddItem(25, 12, L"Handle", L"0x000A0B2C");
            tree.AddItem(25, 21, L"Dimensions", L"800 x 600");
            // Width and Height use parent id 21, the Dimensions item, so they nest under an item
            // rather than a section.
            tree.AddItem(21, 18, L"Width", L"800");
            tree.AddItem(21, 19, L"Height", L"600");
            tree.AddSection(24, L"Process");
            tree.AddItem(24, 13, L"PID", L"4312");
            tree.AddRow({.Id = 100,
                         .Caption = L"VirusTotal",
                         .Value = L"3/72",
                         .CaptionColor = dark ? TTheme::Instance().Palette().Link : RGB(0, 0, 0x80),
                         .Bar = true},
                        24);
            tree.AddRow({.Id = 101, .Caption = L"Clean file", .Value = L"0/70", .Bar = true}, 24);
            // A section added collapsed; the item added to it below stays out of view.
            tree.AddRow(
                {.Id = 28, .Caption = L"Mouse", .Value = L"812, 377", .Section = true, .Expanded = false});
            tree.AddItem(28, 4, L"Position", L"812, 377");
            form.Show();
            tree.SetFocus();
            tree.SetFocusedNode(tree.NodeById(12), false);
            PumpUntilIdle();
            SaveScreenshot(form.Handle(), L"treelist_properties" + suffix);
            form.Destroy();
        }
    }
    // Restores the light theme for the tests that follow.
    TTheme::Instance().SetDark(false);
}
