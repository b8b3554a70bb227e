// The shared list commands on the process list of a running main window: Ctrl+A and Ctrl+C put every row on
// the clipboard, "Export..." writes every row to a CSV file, and the test's child process is in both, found
// by its process id (the machine may run other processes, in any order).
#include <gtest/gtest.h>
#include <windows.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include "app/processes/ProcessesPage.h"
#include "core/processlist/ProcessColumns.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/platform/ProcChild.h"
#include "tests/platform/SettingsTestFolder.h"
#include "tests/support/ClipboardText.h"
#include "tests/support/CsvReader.h"
#include "ui/window/FileDialogs.h"

using namespace vantora;
using namespace vantora::test;

namespace proclistcmds {

// The cells of tab-separated lines ending with CR LF.
TCsvRows SplitClipboardLines(std::wstring_view AText) {
    TCsvRows rows;
    for (std::size_t start = 0; start < AText.size();) {
        const std::size_t end = AText.find(L"\r\n", start);
        const std::wstring_view line = AText.substr(start, end - start);
        auto& row = rows.emplace_back();
        for (std::size_t from = 0;;) {
            const std::size_t tab = line.find(L'\t', from);
            row.emplace_back(line.substr(from, tab - from));
            if (tab == std::wstring_view::npos) break;
            from = tab + 1;
        }
        if (end == std::wstring_view::npos) break;
        start = end + 2;
    }
    return rows;
}

// How many rows after the header have AValue in the column captioned ACaption.
std::ptrdiff_t CountRowsWithCell(const TCsvRows& ARows, const std::wstring& ACaption,
                                 const std::wstring& AValue) {
    if (ARows.empty()) return 0;
    const auto column = std::find(ARows[0].begin(), ARows[0].end(), ACaption) - ARows[0].begin();
    return std::count_if(ARows.begin() + 1, ARows.end(), [&](const std::vector<std::wstring>& ARow) {
        return column < static_cast<std::ptrdiff_t>(ARow.size()) &&
               ARow[static_cast<std::size_t>(column)] == AValue;
    });
}

void PressCtrlKey(HWND AWnd, WPARAM AKey) {
    BYTE keys[256] = {};
    keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys);
    SendMessageW(AWnd, WM_KEYDOWN, AKey, 0);
    keys[VK_CONTROL] = 0;
    SetKeyboardState(keys);
}

} // namespace proclistcmds

using namespace proclistcmds;

TEST(ProcessListCommands, CopyAndExportHoldEveryRowWithTheChild) {
    TMainWindowFixture fx({}, L"vantora_proclistcmds_test");
    TProcChild child(L"");
    ASSERT_NE(child.Pid(), 0u);
    std::unique_ptr<Twnd_kq_Main, TWindowDestroyer> wnd(new Twnd_kq_Main(fx.Args));
    TTreeList& list = wnd->FindPage<TProcessesPage>()->ProcTree;
    ASSERT_TRUE(list.ColumnVisible(pcPID));
    const std::wstring pid = std::to_wstring(child.Pid());
    const std::wstring pidCaption = list.Column(pcPID).Caption;
    wnd->Start();
    ASSERT_TRUE(PumpUntil(
        [&] {
            for (int r = 0; r < list.Nodes().RowCount(); ++r)
                if (list.OnGetText(list.Nodes().NodeAt(r), pcPID) == pid) return true;
            return false;
        },
        15000));

    // Both keys are handled before the next tick rebuilds the list.
    list.SetFocus();
    PressCtrlKey(list.Handle(), 'A');
    PressCtrlKey(list.Handle(), 'C');
    const int rows = list.Nodes().RowCount();
    const std::optional<std::wstring> copied = ClipboardText();
    ASSERT_TRUE(copied);
    EXPECT_TRUE(copied->ends_with(L"\r\n"));
    const TCsvRows lines = SplitClipboardLines(*copied);
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(rows) + 1);
    std::vector<std::wstring> captions;
    for (int c : list.VisibleColumnOrder())
        captions.push_back(list.Column(c).Caption);
    EXPECT_EQ(lines[0], captions);
    EXPECT_EQ(CountRowsWithCell(lines, pidCaption, pid), 1);

    // "Export..." of the list's header menu, answered with a file of the test's.
    TSettingsTestFolder folder;
    const std::wstring path = folder.File(L"processes.csv");
    int asked = 0;
    SetSaveFileHook([&](const TSaveFileQuery&) {
        ++asked;
        return std::optional<std::wstring>(path);
    });
    ASSERT_NE(list.HeaderPopupMenu, nullptr);
    TMenuItem* exportItem = nullptr;
    for (std::size_t i = 0; i < list.HeaderPopupMenu->Count(); ++i)
        if ((*list.HeaderPopupMenu)[i].Caption() == L"Export...") exportItem = &(*list.HeaderPopupMenu)[i];
    ASSERT_NE(exportItem, nullptr);
    exportItem->Click();
    const int nodes = list.Nodes().Count();
    SetSaveFileHook({});
    EXPECT_EQ(asked, 1);
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    const std::optional<TCsvRows> exported =
        ParseCsvFile(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    ASSERT_TRUE(exported);
    ASSERT_EQ(exported->size(), static_cast<std::size_t>(nodes) + 1);
    EXPECT_EQ(exported->front(), captions);
    EXPECT_EQ(CountRowsWithCell(*exported, pidCaption, pid), 1);

    wnd->ExitProgram();
    DrainQuit();
}
