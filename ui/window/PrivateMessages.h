#pragma once
// Every private window message of the program, in one list so that no two can share a value. They lie in
// the WM_APP range: WM_USER and above belong to each window class (the common controls use them), so a
// message there that reaches a subclassed control may mean something else to it. The app's messages are
// listed here too.
#include <windows.h>

namespace vantora {

enum TPrivateMessage : UINT {
    kMsgFirst = WM_APP + 0x40,
    // TUISynchronizer: run the hand-overs waiting for the UI thread.
    kMsgRunPending = kMsgFirst,
    // TListView: a column was resized or dragged (raised once the header has finished).
    kMsgColumnResized,
    kMsgColumnDragged,
    // TTreeList: the header was resized or dragged (raised once the header has finished).
    kMsgHeaderResized,
    kMsgHeaderDragged,
    // TTrayIcon: the shell's callback for the icon (wParam the icon's id, lParam the mouse message).
    kMsgTrayIcon,
    // The main window: run the start-up section once the window shows.
    kMsgMainStartup,
    // The process monitor window: its process ended (posted from the system's wait thread).
    kMsgPMProcessEnded,
    // The process monitor window: make the controls of its next hidden page (posted after its opening).
    kMsgPMCreatePages,
    kMsgLast
};

static_assert(kMsgLast <= 0xBFFF, "private messages end where registered messages begin");

} // namespace vantora
