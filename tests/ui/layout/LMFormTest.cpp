/*
 * Checks two behaviours of a layout-keeping form. A shell file drop is sent straight to the window
 * procedure and must reach OnDropFiles as the full list of names, long ones included.
 * SetWindowState changes must then raise the maximize, minimize and restore events in that order.
 * MakeDrop builds the drop block in memory, so no real drag takes place.
 */
#include <gtest/gtest.h>
#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>
#include <string>
#include <vector>
#include "tests/ui/UiTestUtil.h"
#include "ui/layout/LMForm.h"

using namespace vantora;
using namespace vantora::test;

namespace {

// A drop of the files as the shell hands it over: a DROPFILES header and the names, each ended by a NUL.
HDROP MakeDrop(const std::vector<std::wstring>& AFiles) {
    // Starts at 1 for the NUL that ends the whole list, after each name's own NUL. For example,
    // {"C:\a.txt"} needs 1 + 8 + 1 = 10 wide characters.
    size_t chars = 1;
    for (const auto& f : AFiles)
        chars += f.size() + 1;
    // GHND zero-fills the block, so every name terminator and the final NUL are already present
    // and only the characters need copying.
    HGLOBAL mem = GlobalAlloc(GHND, sizeof(DROPFILES) + chars * sizeof(wchar_t));
    auto* df = static_cast<DROPFILES*>(GlobalLock(mem));
    // pFiles is the byte offset of the first name from the start of the block; the names follow
    // the header directly.
    df->pFiles = sizeof(DROPFILES);
    df->fWide = TRUE;
    auto* p = reinterpret_cast<wchar_t*>(df + 1);
    for (const auto& f : AFiles) {
        std::copy(f.begin(), f.end(), p);
        p += f.size() + 1;
    }
    GlobalUnlock(mem);
    return static_cast<HDROP>(mem);
}

} // namespace

TEST(LMForm, DroppedFilesArriveWholeAndSizeEventsFollowTheWindow) {
    TLMForm form({.ShortName = L"DropHost", .Caption = L"Drop", .ClassName = L"Twnd_kq_Drop"});
    form.SetAcceptFiles(true);
    EXPECT_TRUE(GetWindowLongPtrW(form.Handle(), GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
    std::vector<std::wstring> got;
    form.OnDropFiles = [&](const std::vector<std::wstring>& f) { got = f; };
    // The name is 3 + 300 + 11 = 314 characters, well past 255.
    const std::wstring longName = L"C:\\" + std::wstring(300, L'd') + L"\\report.csv";
    SendMessageW(form.Handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop({L"C:\\a.txt", longName})),
                 0);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], L"C:\\a.txt");
    EXPECT_EQ(got[1], longName) << "names longer than 255 characters are not cut";

    std::vector<std::wstring> events;
    form.OnMaximize = [&](WPARAM, LPARAM) { events.push_back(L"max"); };
    form.OnMinimize = [&](WPARAM, LPARAM) { events.push_back(L"min"); };
    form.OnRestore = [&](WPARAM, LPARAM) { events.push_back(L"restore"); };
    form.Show();
    EXPECT_EQ(form.MonitorNum(), 0);
    // Cleared after Show, so that only the three state changes below are counted.
    events.clear();
    form.SetWindowState(TWindowState::wsMaximized);
    form.SetWindowState(TWindowState::wsMinimized);
    form.SetWindowState(TWindowState::wsNormal);
    // Wine passes through the maximized state on the way back from minimized; Windows goes straight.
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events[0], L"max");
    EXPECT_EQ(events[1], L"min");
    EXPECT_EQ(events.back(), L"restore");
    EXPECT_EQ(form.WindowState(), TWindowState::wsNormal);
}
