#pragma once
// A top-level window: main window, tool window (own taskbar button, no owner) or modal dialog. It owns the
// font its controls use at its DPI and rescales everything when the DPI changes; it closes to hide or to
// destroy itself, runs a modal loop with default and cancel buttons, translates its actions' accelerators
// and adds items to its system menu.
#include "ui/window/Window.h"
#include <functional>
#include <map>
#include <string_view>
#include <vector>
#include "platform/base/UniqueHandle.h"

namespace vantora {

class TActionList;
class TButton;

enum class TCloseAction { caNone, caHide, caFree, caMinimize };
enum class TWindowState { wsNormal = 0, wsMinimized = 1, wsMaximized = 2 };

// Modal results are the dialog identifiers of the system.
inline constexpr int mrNone = 0;
inline constexpr int mrOk = IDOK;
inline constexpr int mrCancel = IDCANCEL;
inline constexpr int mrYes = IDYES;
inline constexpr int mrNo = IDNO;

enum class TFormKind {
    fkNormal, // owned by the main window, no taskbar button of its own
    fkMain,   // the application's main window: own taskbar button, no owner
    fkTool,   // a tool window: own taskbar button, no owner, destroyed when closed
    fkDialog, // a modal dialog: fixed frame, owned by the window that opens it
};

struct TFormArgs {
    std::wstring ShortName; // "MainWindow" gives the class "Qalix.QRN.UI.MainWindow"
    std::wstring Caption;
    int Width = 640, Height = 480; // design pixels at 96 DPI
    TFormKind Kind = TFormKind::fkNormal;
    // The class name that names the window's sections in the settings file ("Twnd_kq_PM"); ShortName when
    // empty.
    std::wstring ClassName;
};

class TForm : public TWindow {
public:
    explicit TForm(const TFormArgs& AArgs);
    ~TForm() override;

    TFormKind Kind() const noexcept { return FKind; }
    int FormDpi() const noexcept { return FDpi; }
    HFONT Font() const noexcept { return FFont.Get(); }

    // Shows the window in its window state; DoShow runs first (each time it becomes visible).
    void Show();
    void Hide();
    // Asks the window to close, as the close button does: OnCloseQuery, then OnClose with the close action.
    void Close();
    // Destroys the window now (the object remains unless the close action freed it).
    void Destroy() { DestroyHandle(); }
    TCloseAction CloseAction = TCloseAction::caHide;
    // True from the moment a close with caFree or the destruction of the window begins.
    bool Closing() const noexcept { return FClosing; }

    TWindowState WindowState() const;
    void SetWindowState(TWindowState AState);
    // The "stay on top" form style.
    bool StayOnTop() const;
    void SetStayOnTop(bool AOnTop);

    // Runs the window modally over the active window and returns its modal result. The window is hidden,
    // not destroyed, when the loop ends, so that the caller can read what it holds.
    int ShowModal();
    int ModalResult() const noexcept { return FModalResult; }
    void SetModalResult(int AResult) { FModalResult = AResult; }
    bool Modal() const noexcept { return FModal; }
    // Enter clicks DefaultButton and Escape CancelButton (or ends a modal loop with mrCancel).
    TButton* DefaultButton = nullptr;
    TButton* CancelButton = nullptr;
    // Tab and arrow navigation among the controls, and the Enter and Escape keys (on for dialogs).
    bool DialogKeys = false;

    // Accelerators of the actions in these lists fire while this window is active.
    void AddActionList(TActionList* AList);
    // Translates accelerators and dialog keys for a message from the queue; true when it was consumed.
    virtual bool PreTranslateMessage(MSG& AMsg);

    // Appends an item (and a separator before it) to the window's system menu; AOnClick runs on its
    // WM_SYSCOMMAND. AId must be below 0xF000.
    void AddSystemMenuItem(UINT AId, const std::wstring& ACaption, std::function<void()> AOnClick,
                           bool ASeparatorBefore = true);
    void SetSystemMenuItemChecked(UINT AId, bool AChecked);

    // What the window shows, for windows opened once per subject (a process, a service, a file): a key the
    // opener chooses, such as a process id or a service name; empty for a window of which there is one.
    std::wstring SubjectKey;
    // The open window of this thread with the short class name that shows ASubjectKey (compared without
    // regard to case, as names of services and files are), or nullptr.
    static TForm* FindForm(std::wstring_view AShortName, std::wstring_view ASubjectKey);

    // Centres the window on AOn (or the work area when nullptr), after shrinking it to fit the work area.
    void CenterTo(const TForm* AOn);
    void CenterToDesktop();
    // Centres on monitor AIndex in the system's enumeration order, or CenterTo(nullptr) when out of range.
    void CenterToMonitor(int AIndex);

    std::wstring PersistentName() const override { return FName.empty() ? FClassName : FName; }
    std::wstring PersistentClassName() const override { return FClassName; }
    bool IsPersistentOwner() const override { return true; }
    // The open form of this thread whose name is AName, or nullptr.
    static TForm* FindFormByName(std::wstring_view AName);

    // Called by controls whose hint changed.
    void UpdateHint(TWinControl& AControl);
    // Hands a mouse message of a control with a hint to the hint window, which shows the hint after the
    // mouse rests on it (the controls relay their own mouse messages: letting the hint window subclass
    // them would send every message of theirs through the common controls' property lookups).
    void RelayHintEvent(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam);

    std::function<void(bool& ACanClose)> OnCloseQuery;
    std::function<void(TCloseAction& AAction)> OnClose;
    std::function<void()> OnShow;
    std::function<void()> OnDestroy;
    std::function<void(int AOldDpi, int ANewDpi)> OnDpiChanged;

protected:
    LRESULT WndProc(UINT AMsg, WPARAM AWParam, LPARAM ALParam) override;
    void AfterDestroy() override;
    // Runs before the window becomes visible.
    virtual void DoShow();
    // Runs on WM_DESTROY while the object is whole.
    virtual void DoDestroy();
    // After the controls were rescaled for a new DPI.
    virtual void DpiChanged(int AOldDpi, int ANewDpi);

    bool FClosing = false;
    bool FDPIChanging = false;

private:
    void RecreateFont();
    void HandleDpiChanged(int ANewDpi, const RECT& ASuggested);
    bool HandleDialogCommand(WORD AId);

    TFormKind FKind;
    std::wstring FClassName;
    int FDpi = 96;
    TFont FFont;
    HWND FToolTip = nullptr;
    TWindowState FWindowState = TWindowState::wsNormal;
    int FModalResult = mrNone;
    bool FModal = false;
    bool FFreeOnDestroy = false;
    std::vector<TActionList*> FActionLists;
    std::map<UINT, std::function<void()>> FSystemCommands;
};

} // namespace vantora
