#pragma once
// The UI thread's application object: its main window, the hidden application window (the owner of last
// resort for message boxes), the title, and the message loop that gives forms their accelerators and dialog
// keys.
#include <windows.h>
#include <string>

namespace vantora {

class TForm;

class TApplication {
public:
    static TApplication& Instance();

    const std::wstring& Title() const noexcept { return FTitle; }
    void SetTitle(std::wstring ATitle) { FTitle = std::move(ATitle); }

    // The main window; closing it ends the message loop.
    TForm* MainForm() const noexcept { return FMainForm; }
    void SetMainForm(TForm* AForm) { FMainForm = AForm; }

    // The hidden top-level window of the application (created on first use).
    HWND Handle();

    // Runs the message loop until WM_QUIT; returns its exit code.
    int Run();
    // Handles the messages waiting in the queue; false when WM_QUIT was seen (it is posted again).
    bool ProcessMessages();
    // Gives the message to its form's accelerators and dialog keys, else translates and dispatches it.
    void DispatchOne(MSG& AMsg);
    void Terminate(int AExitCode = 0) { PostQuitMessage(AExitCode); }

    // The UI thread is the thread that first asked for the application object.
    DWORD ThreadId() const noexcept { return FThreadId; }
    bool IsUIThread() const noexcept { return GetCurrentThreadId() == FThreadId; }

private:
    TApplication();
    std::wstring FTitle;
    TForm* FMainForm = nullptr;
    HWND FHandle = nullptr;
    DWORD FThreadId;
};

} // namespace vantora
