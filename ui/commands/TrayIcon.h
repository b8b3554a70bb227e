#pragma once
// The notification-area icon: hint, icon, click and double-click, a popup menu on the right button, balloon
// notifications, and re-creation when the taskbar restarts (Explorer broadcasts "TaskbarCreated").
#include <windows.h>
#include <shellapi.h>
#include <functional>
#include <string>
#include "ui/window/Window.h"
#include "ui/window/PrivateMessages.h" // kMsgTrayIcon: the message the shell sends the events with

namespace vantora {

class TPopupMenu;

enum class TBalloonKind { bkNone, bkInfo, bkWarning, bkError };

class TTrayIcon : public TWindow {
public:
    explicit TTrayIcon(UINT AId = 1);
    ~TTrayIcon() override;

    bool TrayVisible() const noexcept { return FVisible; }
    // Adds the icon to the notification area or removes it; false when the shell refused.
    bool SetTrayVisible(bool AVisible);
    void SetTrayHint(const std::wstring& AHint);
    // The icon shown; the caller keeps ownership and must keep it alive while it is shown.
    void SetIcon(HICON AIcon);
    HICON Icon() const noexcept { return FData.hIcon; }
    // The platform record of the icon, as the shell last received it.
    const NOTIFYICONDATAW& Data() const noexcept { return FData; }
    // Sends the current record again (NIM_MODIFY).
    bool Refresh();

    bool ShowBalloon(const std::wstring& ATitle, const std::wstring& AText,
                     TBalloonKind AKind = TBalloonKind::bkInfo);

    TPopupMenu* TrayMenu = nullptr;
    std::function<void()> OnClick;
    std::function<void()> OnDblClick;
    std::function<void()> OnBalloonClick;

protected:
    LRESULT WndProc(UINT AMsg, WPARAM AWParam, LPARAM ALParam) override;

private:
    bool Notify(DWORD AMessage);
    NOTIFYICONDATAW FData{};
    bool FVisible = false;
    UINT FTaskbarCreated;
};

} // namespace vantora
