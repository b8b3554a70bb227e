// The list commands every attached list shares: Ctrl+A and Ctrl+C to the clipboard, and "Export..." of the
// header menu to a CSV file, on a small tree with awkward cell texts, collapsed and hidden branches.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include "platform/base/Clipboard.h"
#include "platform/base/ErrorText.h"
#include "platform/settings/SettingsStorage.h"
#include "tests/platform/SettingsTestFolder.h"
#include "tests/support/ClipboardText.h"
#include "tests/support/CsvReader.h"
#include "tests/ui/UiTestUtil.h"
#include "ui/layout/LMForm.h"
#include "ui/lists/ListBehaviours.h"
#include "ui/window/FileDialogs.h"

using namespace vantora;
using namespace vantora::test;

namespace listcmds {

struct TCmdRow {
    int Parent; // index in kCmdRows, -1 at the top
    const wchar_t* Name;
    const wchar_t* PID;
    const wchar_t* Description;
};

// explorer.exe with two children; a collapsed branch; a hidden (filtered) row.
const TCmdRow kCmdRows[] = {
    {-1, L"explorer.exe", L"1200", L"Windows Explorer"},
    {0, L"notepad.exe", L"2400", L"say \"hi\", then\r\nbye"},
    {0, L"=cmd|' /C calc'!A0", L"-1", L"@sum"},
    {-1, L"Gr\u00FC\u00DFe \u65E5\u672C.exe", L"+1", L"a\tb"},
    {3, L"child;of;collapsed", L"77", L""},
    {-1, L"hidden.exe", L"5", L"filtered"},
};

struct TCommandsFixture {
    explicit TCommandsFixture(const std::wstring& AIni, TListBehaviourOptions AOptions = {})
        : Form(new TLMForm({.ShortName = L"ListCommandsTest",
                            .Caption = L"List commands",
                            .Width = 600,
                            .Height = 300,
                            .ClassName = L"Twnd_kq_LCTest"})),
          List(Form.get(), {.Align = TAlign::alClient, .Name = L"CmdList"}), Behaviours(*Form) {
        Form->LayoutManager().SetStorage(CreateSettingsStorage(AIni));
        List.AddColumn(L"Name", 150);
        List.AddColumn(L"PID", 60, TTextAlign::taRightJustify);
        List.AddColumn(L"Description", 150);
        List.OnGetKey = [](std::uint32_t v) { return std::uint64_t{v}; };
        List.OnGetText = [this](int n, int c) -> std::wstring {
            const TCmdRow& r = kCmdRows[List.Nodes().Value(n)];
            return c == 0 ? r.Name : c == 1 ? r.PID : r.Description;
        };
        Behaviours.Attach(List, std::move(AOptions));
        List.BeginRebuild();
        for (std::uint32_t v = 0; v < std::size(kCmdRows); ++v)
            List.AddNode(kCmdRows[v].Parent, v); // parents come first: node index == row index here
        List.Nodes().SetExpanded(3, false);
        List.Nodes().SetHidden(5, true);
        List.EndRebuild();
        Form->Show();
        List.SetFocus();
        List.SetFocusedNode(0);
        PumpFor(30);
    }
    ~TCommandsFixture() {
        SetSaveFileHook({});
        Form->Destroy();
    }

    // A key with the modifiers held, sent to the list as the keyboard would.
    void Key(WPARAM AKey, std::initializer_list<BYTE> AModifiers) {
        BYTE keys[256] = {};
        for (BYTE m : AModifiers)
            keys[m] = 0x80;
        SetKeyboardState(keys);
        SendMessageW(List.Handle(), WM_KEYDOWN, AKey, 0);
        BYTE none[256] = {};
        SetKeyboardState(none);
    }
    void CtrlKey(WPARAM AKey) { Key(AKey, {VK_CONTROL}); }

    std::unique_ptr<TLMForm, TWindowDestroyer> Form;
    TTreeList List;
    TListBehaviours Behaviours;
};

std::string ReadExportBytes(const std::wstring& APath) {
    std::ifstream in(std::filesystem::path(APath), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Temporary files a write left beside its target.
int CountLeftoverTemps(const TSettingsTestFolder& AFolder) {
    int n = 0;
    for (const auto& e :
         std::filesystem::directory_iterator(std::filesystem::path(AFolder.File(L"x")).parent_path()))
        n += e.path().extension() == L".tmp";
    return n;
}

} // namespace listcmds

using namespace listcmds;

TEST(ListCommands, CtrlACtrlCCopiesTheShownRowsInTheShownColumns) {
    TSettingsTestFolder folder;
    TCommandsFixture f(folder.File(L"QRN64.ini"));

    // Every row is selected, not the collapsed child nor the hidden row; in a list without MultiSelect too.
    ASSERT_FALSE(f.List.MultiSelect);
    f.CtrlKey('A');
    EXPECT_EQ(f.List.Nodes().SelectedNodes(), (std::vector<int>{0, 1, 2, 3}));
    f.CtrlKey('C');
    EXPECT_EQ(ClipboardText(), L"Name\tPID\tDescription\r\n"
                               L"explorer.exe\t1200\tWindows Explorer\r\n"
                               L"notepad.exe\t2400\tsay \"hi\", then bye\r\n"
                               L"=cmd|' /C calc'!A0\t-1\t@sum\r\n"
                               L"Gr\u00FC\u00DFe \u65E5\u672C.exe\t+1\ta b\r\n");

    // A column dragged to the front leads; a hidden column is left out.
    HWND header = HeaderOf(f.List);
    int order[3] = {2, 0, 1};
    Header_SetOrderArray(header, 3, order);
    NMHEADERW drag{{header, 0, static_cast<UINT>(HDN_ENDDRAG)}, 2, 0, nullptr};
    SendMessageW(f.List.Handle(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&drag));
    PumpFor(30);
    f.List.SetColumnVisible(1, false);
    ASSERT_EQ(f.List.VisibleColumnOrder(), (std::vector<int>{2, 0}));
    f.CtrlKey('C');
    EXPECT_EQ(ClipboardText(), L"Description\tName\r\n"
                               L"Windows Explorer\texplorer.exe\r\n"
                               L"say \"hi\", then bye\tnotepad.exe\r\n"
                               L"@sum\t=cmd|' /C calc'!A0\r\n"
                               L"a b\tGr\u00FC\u00DFe \u65E5\u672C.exe\r\n");

    // Moving the focus ends the selection of all rows: one row is copied.
    f.Key(VK_DOWN, {});
    f.CtrlKey('C');
    EXPECT_EQ(ClipboardText(), L"Description\tName\r\nsay \"hi\", then bye\tnotepad.exe\r\n");
}

TEST(ListCommands, KeysWithShiftOrAltAndRowMenusAfterSelectAll) {
    TSettingsTestFolder folder;
    TCommandsFixture f(folder.File(L"QRN64.ini"));
    ASSERT_TRUE(CopyTextToClipboard(nullptr, L"marker"));
    f.Key('A', {VK_CONTROL, VK_SHIFT});
    f.Key('A', {VK_CONTROL, VK_MENU});
    EXPECT_EQ(f.List.Nodes().SelectedNodes(), std::vector<int>{0});
    f.CtrlKey('A');
    f.Key('C', {VK_CONTROL, VK_SHIFT});
    f.Key('C', {VK_CONTROL, VK_MENU});
    f.Key('C', {});
    EXPECT_EQ(ClipboardText(), L"marker");

    // A right click on another row of a list without MultiSelect focuses that row alone, so that its row
    // menu acts on the row clicked; on the focused row it keeps the selection.
    auto rightClick = [&](int ARow) {
        const int y = f.List.HeaderHeight() + ARow * f.List.RowHeight() + f.List.RowHeight() / 2;
        SendMessageW(f.List.Handle(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(20, y));
    };
    rightClick(0);
    EXPECT_EQ(f.List.Nodes().SelectedNodes().size(), 4u);
    rightClick(2);
    EXPECT_EQ(f.List.FocusedNode(), 2);
    EXPECT_EQ(f.List.Nodes().SelectedNodes(), std::vector<int>{2});
    rightClick(6); // below the rows: nothing changes
    EXPECT_EQ(f.List.FocusedNode(), 2);

    // With MultiSelect a right click inside the selection keeps it.
    f.List.MultiSelect = true;
    f.CtrlKey('A');
    rightClick(1);
    EXPECT_EQ(f.List.FocusedNode(), 2);
    EXPECT_EQ(f.List.Nodes().SelectedNodes().size(), 4u);
}

TEST(ListCommands, ExportWritesEveryRowTheListHoldsAsCsv) {
    TSettingsTestFolder folder;
    TCommandsFixture f(folder.File(L"QRN64.ini"), {.ExportName = L"Processes"});
    const std::wstring path = folder.File(L"export.csv");
    std::vector<TSaveFileQuery> asked;
    std::optional<std::wstring> answer; // cancelled
    SetSaveFileHook([&](const TSaveFileQuery& AQuery) {
        asked.push_back(AQuery);
        return answer;
    });

    // Offered in the header menu and its mirror.
    f.Behaviours.UpdateMenu();
    EXPECT_TRUE(f.Behaviours.miExport.Visible());
    TPopupMenu context;
    TMenuItem& layout = context.Add(L"Layout");
    f.Behaviours.MirrorInto(layout);
    TMenuItem::HandleInitMenuPopup(layout.Handle());
    // Without layout commands: "Grid", a separator and "Export...".
    ASSERT_EQ(GetMenuItemCount(layout.Handle()), 3);
    EXPECT_EQ(MenuText(layout.Handle(), 2), L"Export...");

    // Cancelled: nothing is written.
    layout[layout.Count() - 1].Click();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].FileName, L"Processes");
    EXPECT_EQ(asked[0].DefaultExt, L"csv");
    EXPECT_FALSE(std::filesystem::exists(path));

    // Every row whether selected or not, the collapsed child too, the hidden row not; formulas disarmed.
    answer = path;
    f.Behaviours.miExport.Click();
    const std::string bytes = ReadExportBytes(path);
    EXPECT_TRUE(bytes.starts_with("\xEF\xBB\xBF\"Name\",\"PID\",\"Description\"\r\n"));
    EXPECT_TRUE(bytes.ends_with("\"\"\r\n"));
    EXPECT_EQ(ParseCsvFile(bytes), (TCsvRows{{L"Name", L"PID", L"Description"},
                                             {L"explorer.exe", L"1200", L"Windows Explorer"},
                                             {L"notepad.exe", L"2400", L"say \"hi\", then\r\nbye"},
                                             {L"'=cmd|' /C calc'!A0", L"'-1", L"'@sum"},
                                             {L"Gr\u00FC\u00DFe \u65E5\u672C.exe", L"'+1", L"a\tb"},
                                             {L"child;of;collapsed", L"77", L""}}));

    // An existing file is replaced; the columns follow the list's; no temporary file stays behind.
    f.List.SetColumnVisible(0, false);
    f.List.SetColumnVisible(2, false);
    f.Behaviours.miExport.Click();
    EXPECT_EQ(ParseCsvFile(ReadExportBytes(path)),
              (TCsvRows{{L"PID"}, {L"1200"}, {L"2400"}, {L"'-1"}, {L"'+1"}, {L"77"}}));
    EXPECT_EQ(CountLeftoverTemps(folder), 0);
}

TEST(ListCommands, AFailedExportIsReportedAndTheFileKept) {
    TSettingsTestFolder folder;
    TCommandsFixture f(folder.File(L"QRN64.ini"));
    const std::wstring path = folder.File(L"held.csv");
    { std::ofstream(std::filesystem::path(path), std::ios::binary) << "old"; }
    // Another program holds the file open without letting it be deleted or replaced.
    HANDLE held =
        CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    SetSaveFileHook([&](const TSaveFileQuery&) { return std::optional<std::wstring>(path); });
    TSeenBox seen;
    std::thread answer = AnswerBox(L"Error", IDOK, seen);
    f.Behaviours.miExport.Click();
    answer.join();
    CloseHandle(held);
    ASSERT_TRUE(seen.Found);
    const std::wstring lead = L"File " + path + L" cannot be written.\r\n";
    EXPECT_TRUE(seen.Text == lead + ErrorText(ERROR_ACCESS_DENIED) ||
                seen.Text == lead + ErrorText(ERROR_SHARING_VIOLATION))
        << seen.Text;
    EXPECT_EQ(ReadExportBytes(path), "old");
    EXPECT_EQ(CountLeftoverTemps(folder), 0);

    // A folder that does not exist: the system's message says so.
    const std::wstring missing = folder.File(L"no such folder\\x.csv");
    SetSaveFileHook([&](const TSaveFileQuery&) { return std::optional<std::wstring>(missing); });
    TSeenBox seen2;
    answer = AnswerBox(L"Error", IDOK, seen2);
    f.Behaviours.miExport.Click();
    answer.join();
    EXPECT_EQ(seen2.Text, L"File " + missing + L" cannot be written.\r\n" + ErrorText(ERROR_PATH_NOT_FOUND));
}
