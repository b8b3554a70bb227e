// The opened/locked files window on the real system: the file a child of ours holds open is listed,
// filtered, closed from the window and gone from the list; the window's open, hide and destroy rules.
#include "app/handles/OpenedFilesWindow.h"
#include <gtest/gtest.h>
#include "core/handles/OpenedFiles.h"
#include "core/text/CaseFold.h"
#include "tests/platform/HandleChild.h"
#include "tests/support/ClipboardText.h"
#include "tests/support/Screenshot.h"
#include "tests/ui/UiTestUtil.h"
#include "ui/paint/Theme.h"

using namespace vantora;
using namespace vantora::test;

namespace {

// Each test gets a temporary folder and at most one window, which the destructor destroys.
struct OpenedFilesWindow : testing::Test {
    TTempFolder Folder;
    Twnd_kq_OLF* Wnd = nullptr;

    ~OpenedFilesWindow() override {
        // Destroyed, not hidden: the next test starts with no window.
        if (Wnd && IsWindow(Wnd->Handle())) DestroyWindow(Wnd->Handle());
        // Lets the destroy messages run before the next test starts.
        PumpUntilIdle();
    }
    std::wstring File(const wchar_t* AName) const { return Folder.Path() + L"\\" + AName; }
    Twnd_kq_OLF* Open() {
        Wnd = ShowOpenedFilesWindow(nullptr);
        // Showing the window returns before its scan ends, so the list is read only after Scanning
        // turns false.
        EXPECT_TRUE(PumpUntil([&] { return !Wnd->Scanning(); }));
        return Wnd;
    }
    // The node showing the file, or kNoNode.
    int NodeOf(const std::wstring& APath) const {
        for (int n = 0; n < Wnd->Tree.Nodes().Count(); ++n)
            if (SameTextNoCase(Wnd->Tree.OnGetText(n, ofcFilename), APath)) return n;
        return kNoNode;
    }
    std::wstring Items() const { return Wnd->tb.Caption(); }
};

} // namespace

TEST_F(OpenedFilesWindow, ListsTheChildsFileFiltersItAndShowsTheSameWindowTwice) {
    const std::wstring path = File(L"olf-listed.txt");
    // A helper child process holds the file open for as long as this object lives.
    THandleChild child(L"--open \"" + path + L"\"");
    Open();
    // A second show call returns the window that already exists.
    EXPECT_EQ(ShowOpenedFilesWindow(nullptr), Wnd);
    const int node = NodeOf(path);
    ASSERT_NE(node, kNoNode);
    EXPECT_EQ(Wnd->Tree.OnGetText(node, ofcPID), std::to_wstring(child.Pid()));
    EXPECT_TRUE(SameTextNoCase(Wnd->Tree.OnGetText(node, ofcProcessName), L"vantora_handlechild.exe"));
    // The handle column must start with "0x"; rfind from position 0 tests only the prefix.
    EXPECT_EQ(Wnd->Tree.OnGetText(node, ofcHandle).rfind(L"0x", 0), 0u);
    EXPECT_EQ(Items(), std::to_wstring(Wnd->Tree.Nodes().Count()) + L" item(s)");
    EXPECT_TRUE(IsWindowVisible(Wnd->bRefresh.Handle()));

    // The filter narrows the list without a new scan, and a filter matching nothing empties it.
    Wnd->eFilter.SetText(L"  OLF-LISTED  ");
    // The result is not asserted here; the Scanning and count checks below decide the outcome.
    PumpUntil([&] { return Wnd->Tree.Nodes().Count() == 1; });
    EXPECT_FALSE(Wnd->Scanning());
    ASSERT_EQ(Wnd->Tree.Nodes().Count(), 1);
    EXPECT_EQ(Items(), L"1 item(s)");
    Wnd->Tree.SetFocusedNode(0);
    PumpUntilIdle();
    SaveScreenshot(Wnd->Handle(), L"opened_files");
    {
        TLightThemeAfter restore;
        TTheme::Instance().SetDark(true);
        PumpUntilIdle();
        SaveScreenshot(Wnd->Handle(), L"opened_files_dark");
    }
    Wnd->eFilter.SetText(L"no-file-is-called-like-this");
    PumpUntil([&] { return Wnd->Tree.Nodes().Count() == 0; });
    EXPECT_EQ(Items(), L"0 item(s)");
    Wnd->obClearFilter.OnClick();
    // Clearing the filter brings back more than the one matching row.
    EXPECT_GT(Wnd->Tree.Nodes().Count(), 1);

    // Double click copies the file name.
    Wnd->Tree.OnDblClick(NodeOf(path));
    EXPECT_TRUE(SameTextNoCase(ClipboardText().value_or(L""), path));
}

TEST_F(OpenedFilesWindow, CloseFreesTheFileAndEveryOtherRowKeepsItsRecord) {
    const std::wstring first = File(L"olf-first.txt"), closed = File(L"olf-closed.txt"),
                       last = File(L"olf-last.txt");
    THandleChild child(L"--open \"" + first + L"\" --open \"" + closed + L"\" --open \"" + last + L"\"");
    // This test process's own handle; the window must not offer to close it.
    TKernelHandle own(CreateFileW(File(L"olf-own.txt").c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                  CREATE_ALWAYS, 0, nullptr));
    Open();
    // The program's own handle cannot be closed from the window.
    const int ownNode = NodeOf(File(L"olf-own.txt"));
    ASSERT_NE(ownNode, kNoNode);
    Wnd->Tree.SetFocusedNode(ownNode);
    Wnd->PopupMenu.OnPopup();
    EXPECT_FALSE(Wnd->mmCloseHandle->Enabled());

    const int node = NodeOf(closed);
    ASSERT_NE(node, kNoNode);
    // Records the first four columns of every other row, to show that closing one handle leaves
    // them unchanged.
    std::vector<std::vector<std::wstring>> before;
    for (int n = 0; n < Wnd->Tree.Nodes().Count(); ++n)
        if (n != node)
            before.push_back({Wnd->Tree.OnGetText(n, 0), Wnd->Tree.OnGetText(n, 1), Wnd->Tree.OnGetText(n, 2),
                              Wnd->Tree.OnGetText(n, 3)});
    Wnd->Tree.SetFocusedNode(node);
    Wnd->PopupMenu.OnPopup();
    EXPECT_TRUE(Wnd->mmCloseHandle->Enabled());
    TSeenBox seen;
    // The confirmation box blocks this thread, so another thread answers it.
    std::thread answer = AnswerBox(L"Confirmation", IDYES, seen);
    Wnd->mmCloseHandleClick();
    answer.join();
    EXPECT_NE(seen.Text.find(L"Closing handles may cause system instability"), std::wstring::npos);
    // An open with share mode 0 succeeds only when no other handle to the file remains, which
    // proves the child's handle was closed.
    TKernelHandle exclusive(CreateFileW(closed.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    EXPECT_TRUE(exclusive.Valid());
    EXPECT_EQ(NodeOf(closed), kNoNode);
    std::vector<std::vector<std::wstring>> after;
    for (int n = 0; n < Wnd->Tree.Nodes().Count(); ++n)
        after.push_back({Wnd->Tree.OnGetText(n, 0), Wnd->Tree.OnGetText(n, 1), Wnd->Tree.OnGetText(n, 2),
                         Wnd->Tree.OnGetText(n, 3)});
    // Both lists are sorted, so only the set of rows must match, not their order.
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, before);
    EXPECT_EQ(Items(), std::to_wstring(after.size()) + L" item(s)");
}

TEST_F(OpenedFilesWindow, OKHidesWithTheListAndTheTitleBarCloseDestroys) {
    Open();
    const std::size_t count = Wnd->List().size();
    HWND h = Wnd->Handle();
    // OK only hides the window: the next show returns the same object with the same list and no
    // new scan.
    Wnd->bOK.OnClick();
    PumpUntilIdle();
    EXPECT_TRUE(IsWindow(h));
    EXPECT_FALSE(IsWindowVisible(h));
    EXPECT_EQ(ShowOpenedFilesWindow(nullptr), Wnd);
    EXPECT_FALSE(Wnd->Scanning());
    EXPECT_EQ(Wnd->List().size(), count);

    // WM_CLOSE destroys the window, so the next show builds a new one and starts a new scan.
    SendMessageW(h, WM_CLOSE, 0, 0);
    PumpUntilIdle();
    EXPECT_FALSE(IsWindow(h));
    Wnd = ShowOpenedFilesWindow(nullptr);
    EXPECT_NE(Wnd->Handle(), h);
    EXPECT_TRUE(Wnd->Scanning());
    // Waits for the scan so that the destructor destroys an idle window.
    PumpUntil([&] { return !Wnd->Scanning(); });
}
