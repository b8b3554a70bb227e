/*
 * Builds top-level forms on plain Win32 windows. The constructor takes the style, extended style
 * and owner from the form kind, creates the window at the system DPI, then adopts the window's own
 * DPI, rebuilds the message font and sizes the window from 96-DPI design pixels. WndProc sends a
 * close request through OnCloseQuery, the modal flag and the close action; caFree destroys the
 * window and, unless this is the main form, marks the object so AfterDestroy deletes it. ShowModal
 * disables the thread's other visible, enabled top-level windows and pumps messages until a modal
 * result is set. FindForm and FindFormByName walk this thread's top-level windows with
 * EnumThreadWindows, passing a small argument struct through the LPARAM.
 */
#include "ui/window/Form.h"
#include <windowsx.h>
#include <commctrl.h>
#include <algorithm>
#include "core/text/CaseFold.h"
#include "ui/commands/Action.h"
#include "platform/base/SystemLibrary.h"
#include "ui/window/Application.h"
#include "ui/controls/Button.h"
#include "ui/window/Screen.h"
#include "ui/paint/Theme.h"

namespace vantora {

namespace {

using SystemParametersInfoForDpiFn = BOOL(WINAPI*)(UINT, UINT, PVOID, UINT, UINT);

// Dialogs get a caption and system menu on a fixed modal frame, with no sizing border or maximize
// box; every other kind gets the full overlapped frame.
DWORD StyleOf(TFormKind AKind) {
    if (AKind == TFormKind::fkDialog)
        return WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN | DS_MODALFRAME;
    return WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
}

// Main and tool windows are the only kinds without WS_EX_CONTROLPARENT; WS_EX_APPWINDOW gives them
// their own taskbar button.
DWORD ExStyleOf(TFormKind AKind) {
    switch (AKind) {
    case TFormKind::fkMain:
    case TFormKind::fkTool:
        return WS_EX_APPWINDOW;
    case TFormKind::fkDialog:
        return WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
    default:
        return WS_EX_CONTROLPARENT;
    }
}

// A dialog is owned by the active window only when that window is a TForm. Normal forms, and
// dialogs opened from anything else, are owned by the main form's window, or by the application's
// window while there is no main form or it has no handle.
HWND OwnerFor(TFormKind AKind) {
    if (AKind == TFormKind::fkMain || AKind == TFormKind::fkTool) return nullptr;
    if (AKind == TFormKind::fkDialog) {
        HWND active = GetActiveWindow();
        if (dynamic_cast<TForm*>(TWinControl::FromHandle(active))) return active;
    }
    TForm* main = TApplication::Instance().MainForm();
    return main && main->Handle() ? main->Handle() : TApplication::Instance().Handle();
}

struct TFindArgs {
    std::wstring_view ShortName;
    std::wstring_view SubjectKey;
    TForm* Found = nullptr;
};

// Returns FALSE to stop the enumeration at the first match. A form that is already closing is
// skipped, so it is never returned. The short name must match exactly, while the subject key
// ignores case.
BOOL CALLBACK FindFormProc(HWND wnd, LPARAM data) {
    auto* args = reinterpret_cast<TFindArgs*>(data);
    auto* f = dynamic_cast<TForm*>(TWinControl::FromHandle(wnd));
    if (f && !f->Closing() && f->ShortName() == args->ShortName &&
        SameTextNoCase(f->SubjectKey, args->SubjectKey)) {
        args->Found = f;
        return FALSE;
    }
    return TRUE;
}

struct TFindByNameArgs {
    std::wstring_view Name;
    TForm* Found = nullptr;
};

// Unlike FindFormProc, this also matches forms that are closing.
BOOL CALLBACK FindFormByNameProc(HWND wnd, LPARAM data) {
    auto* args = reinterpret_cast<TFindByNameArgs*>(data);
    auto* f = dynamic_cast<TForm*>(TWinControl::FromHandle(wnd));
    if (f && SameTextNoCase(f->PersistentName(), args->Name)) {
        args->Found = f;
        return FALSE;
    }
    return TRUE;
}

struct TDisableArgs {
    HWND Except;
    std::vector<HWND> Disabled;
};

// Records only the windows it actually disabled, so ShowModal re-enables exactly those. Windows
// that were hidden or already disabled, and the modal form itself, are left as they were.
BOOL CALLBACK DisableProc(HWND wnd, LPARAM data) {
    auto* args = reinterpret_cast<TDisableArgs*>(data);
    if (wnd != args->Except && IsWindowVisible(wnd) && IsWindowEnabled(wnd)) {
        EnableWindow(wnd, FALSE);
        args->Disabled.push_back(wnd);
    }
    return TRUE;
}

} // namespace

TForm::TForm(const TFormArgs& AArgs)
    : TWindow(nullptr), FKind(AArgs.Kind),
      FClassName(AArgs.ClassName.empty() ? AArgs.ShortName : AArgs.ClassName) {
    // Dialog keys are on by default only for dialogs. Tool windows default to caFree, so closing
    // one destroys and deletes it.
    DialogKeys = FKind == TFormKind::fkDialog;
    if (FKind == TFormKind::fkTool) CloseAction = TCloseAction::caFree;
    // The window does not exist yet, so the first font is built for the system DPI.
    FDpi = SystemDpi();
    RecreateFont();
    Create({.ShortName = AArgs.ShortName,
            .Style = StyleOf(FKind),
            .ExStyle = ExStyleOf(FKind),
            .Caption = AArgs.Caption,
            .Owner = OwnerFor(FKind)});
    if (!FHandle) return;
    // A window created on a monitor with another DPI gets its font rebuilt for that DPI.
    int dpi = WindowDpi(FHandle);
    if (dpi != FDpi) {
        FDpi = dpi;
        RecreateFont();
    }
    RECT r;
    GetWindowRect(FHandle, &r);
    // These values set the outer window size, not the client area. For example, 640x480 at 144 DPI
    // gives a 960x720 window, placed at its default position.
    SetWindowPos(FHandle, nullptr, r.left, r.top, MulDiv(AArgs.Width, FDpi, 96),
                 MulDiv(AArgs.Height, FDpi, 96), SWP_NOZORDER | SWP_NOACTIVATE);
    TTheme::Instance().ApplyTitleBar(FHandle);
    // Only the first fkMain form becomes the main form; later ones do not replace it.
    if (FKind == TFormKind::fkMain && !TApplication::Instance().MainForm())
        TApplication::Instance().SetMainForm(this);
}

TForm::~TForm() {
    // Clears the application's pointer to this form so that it does not outlive the object.
    if (TApplication::Instance().MainForm() == this) TApplication::Instance().SetMainForm(nullptr);
}

void TForm::RecreateFont() {
    // The function is looked up once per process; it is null when user32 does not export it.
    static const auto spiForDpi =
        BindSystemFunction<SystemParametersInfoForDpiFn>(L"user32.dll", "SystemParametersInfoForDpi");
    NONCLIENTMETRICSW ncm{sizeof ncm};
    bool ok = spiForDpi && spiForDpi(SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0, FDpi);
    // Runs only when the per-DPI call failed. It rescales the system-DPI height, so -12 at 96
    // becomes -18 at 144.
    if (!ok && SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0)) {
        ncm.lfMessageFont.lfHeight = MulDiv(ncm.lfMessageFont.lfHeight, FDpi, SystemDpi());
        ok = true;
    }
    LOGFONTW lf = ncm.lfMessageFont;
    // The last fallback is 9-point Tahoma: -MulDiv(9, 144, 72) = -18 at 144 DPI.
    if (!ok) {
        lf = {};
        lf.lfHeight = -MulDiv(9, FDpi, 72);
        lstrcpynW(lf.lfFaceName, L"Tahoma", LF_FACESIZE);
    }
    TFont font(CreateFontIndirectW(&lf));
    // If font creation fails, the previous font is kept.
    if (font) FFont = std::move(font);
}

void TForm::Show() {
    if (!FHandle) return;
    const bool wasVisible = IsWindowVisible(FHandle);
    // DoShow and OnShow run only on the transition from hidden to visible.
    if (!wasVisible) DoShow();
    int cmd = SW_SHOWNORMAL;
    if (!wasVisible && FWindowState == TWindowState::wsMaximized)
        cmd = SW_SHOWMAXIMIZED;
    else if (!wasVisible && FWindowState == TWindowState::wsMinimized)
        cmd = SW_SHOWMINIMIZED;
    else if (wasVisible && IsIconic(FHandle))
        cmd = SW_RESTORE;
    // A visible window that is not minimized gets plain SW_SHOW, which keeps its current state. A
    // hidden window opens in the stored state, and a minimized visible one is restored.
    ShowWindow(FHandle, wasVisible && !IsIconic(FHandle) ? SW_SHOW : cmd);
    SetForegroundWindow(FHandle);
    if (!wasVisible && OnShow) OnShow();
}

void TForm::Hide() {
    if (FHandle) ShowWindow(FHandle, SW_HIDE);
}

void TForm::DoShow() {}

void TForm::DoDestroy() {}

void TForm::DpiChanged(int AOldDpi, int ANewDpi) {
    if (OnDpiChanged) OnDpiChanged(AOldDpi, ANewDpi);
}

void TForm::Close() {
    if (FHandle) SendMessageW(FHandle, WM_CLOSE, 0, 0);
}

TWindowState TForm::WindowState() const {
    // A hidden window (one being destroyed, too) keeps the state it last had.
    if (FHandle && IsWindowVisible(FHandle)) {
        if (IsIconic(FHandle)) return TWindowState::wsMinimized;
        if (IsZoomed(FHandle)) return TWindowState::wsMaximized;
        return TWindowState::wsNormal;
    }
    return FWindowState;
}

bool TForm::StayOnTop() const {
    return FHandle && (GetWindowLongPtrW(FHandle, GWL_EXSTYLE) & WS_EX_TOPMOST);
}

void TForm::SetStayOnTop(bool AOnTop) {
    if (FHandle)
        SetWindowPos(FHandle, AOnTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TForm::SetWindowState(TWindowState AState) {
    // The state is stored even for a hidden window, so the next Show opens it in that state.
    FWindowState = AState;
    if (!FHandle || !IsWindowVisible(FHandle)) return;
    if (AState == TWindowState::wsNormal && IsIconic(FHandle)) {
        // Straight back to normal, also for a window that was maximized before it was minimized.
        WINDOWPLACEMENT wp{sizeof wp};
        GetWindowPlacement(FHandle, &wp);
        wp.flags &= ~WPF_RESTORETOMAXIMIZED;
        wp.showCmd = SW_SHOWNORMAL;
        SetWindowPlacement(FHandle, &wp);
        // Wine keeps the flag and maximizes anyway.
        if (IsZoomed(FHandle)) ShowWindow(FHandle, SW_RESTORE);
        return;
    }
    // For wsNormal, SW_RESTORE brings a maximized window back to its normal size.
    ShowWindow(FHandle, AState == TWindowState::wsMaximized   ? SW_MAXIMIZE
                        : AState == TWindowState::wsMinimized ? SW_MINIMIZE
                                                              : SW_RESTORE);
}

int TForm::ShowModal() {
    // A form whose modal loop is already running returns mrNone at once, without nesting a second
    // loop.
    if (!FHandle || FModal) return mrNone;
    // The active window is remembered so that activation can be handed back to it afterwards.
    HWND active = GetActiveWindow();
    TDisableArgs disabled{FHandle, {}};
    EnumThreadWindows(GetCurrentThreadId(), DisableProc, reinterpret_cast<LPARAM>(&disabled));
    FModal = true;
    FModalResult = mrNone;
    Show();
    auto& app = TApplication::Instance();
    MSG msg;
    // The loop also stops once FHandle is null.
    while (FModalResult == mrNone && FHandle) {
        // GetMessageW returns 0 for WM_QUIT and -1 on failure.
        if (GetMessageW(&msg, nullptr, 0, 0) <= 0) {
            PostQuitMessage(static_cast<int>(msg.wParam)); // the outer loop ends too
            FModalResult = mrCancel;
            break;
        }
        app.DispatchOne(msg);
    }
    // Re-enable before hiding, so that activation returns to the window that opened this one.
    for (HWND w : disabled.Disabled)
        EnableWindow(w, TRUE);
    // The window is hidden, not destroyed, so its controls can still be read after ShowModal
    // returns.
    Hide();
    if (active && IsWindow(active)) SetActiveWindow(active);
    FModal = false;
    // A loop that stopped because the handle went away leaves mrNone, which is reported as
    // mrCancel.
    return FModalResult == mrNone ? mrCancel : FModalResult;
}

void TForm::AddActionList(TActionList* AList) {
    // Null and duplicate lists are ignored. The lists are tried in the order they were added, and
    // the form does not own them.
    if (AList && std::find(FActionLists.begin(), FActionLists.end(), AList) == FActionLists.end())
        FActionLists.push_back(AList);
}

bool TForm::PreTranslateMessage(MSG& AMsg) {
    // Only keyboard messages try accelerators, and the first list that translates the message
    // consumes it.
    if (AMsg.message >= WM_KEYFIRST && AMsg.message <= WM_KEYLAST) {
        for (auto* list : FActionLists)
            if (HACCEL accel = list->AcceleratorTable();
                accel && TranslateAcceleratorW(FHandle, accel, &AMsg))
                return true;
    }
    return DialogKeys && FHandle && IsDialogMessageW(FHandle, &AMsg);
}

void TForm::AddSystemMenuItem(UINT AId, const std::wstring& ACaption, std::function<void()> AOnClick,
                              bool ASeparatorBefore) {
    HMENU menu = FHandle ? GetSystemMenu(FHandle, FALSE) : nullptr;
    if (!menu) return;
    // Adding the same id again appends another menu item and replaces the stored handler.
    if (ASeparatorBefore) AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, AId, ACaption.c_str());
    FSystemCommands[AId] = std::move(AOnClick);
}

void TForm::SetSystemMenuItemChecked(UINT AId, bool AChecked) {
    if (HMENU menu = FHandle ? GetSystemMenu(FHandle, FALSE) : nullptr)
        CheckMenuItem(menu, AId, MF_BYCOMMAND | (AChecked ? MF_CHECKED : MF_UNCHECKED));
}

// Searches only this thread's top-level windows and returns the first match in enumeration order.
TForm* TForm::FindFormByName(std::wstring_view AName) {
    TFindByNameArgs args{AName};
    EnumThreadWindows(GetCurrentThreadId(), FindFormByNameProc, reinterpret_cast<LPARAM>(&args));
    return args.Found;
}

TForm* TForm::FindForm(std::wstring_view AShortName, std::wstring_view ASubjectKey) {
    TFindArgs args{AShortName, ASubjectKey};
    EnumThreadWindows(GetCurrentThreadId(), FindFormProc, reinterpret_cast<LPARAM>(&args));
    return args.Found;
}

void TForm::CenterTo(const TForm* AOn) {
    if (!FHandle) return;
    // The work area is the one of this window's monitor, even when centring on AOn.
    const TRectI wa = MonitorOf(FHandle).WorkArea;
    TRectI b = BoundsRect();
    int w = b.Width(), h = b.Height();
    // Shrink to what fits from the current corner; a corner outside the work area counts from its edge.
    w = std::min(w, wa.Right - std::clamp(b.Left, wa.Left, wa.Right - 1));
    h = std::min(h, wa.Bottom - std::clamp(b.Top, wa.Top, wa.Bottom - 1));
    int x, y;
    if (AOn && AOn->Handle()) {
        TRectI o = AOn->BoundsRect();
        // The window is centred on AOn's outer bounds. The resulting position is not clamped to
        // the work area.
        x = o.Left + (o.Width() - w) / 2;
        y = o.Top + (o.Height() - h) / 2;
    } else {
        x = wa.Left + (wa.Width() - w) / 2;
        y = wa.Top + (wa.Height() - h) / 2;
    }
    SetWindowPos(FHandle, nullptr, x, y, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
}

void TForm::CenterToDesktop() {
    if (!FHandle) return;
    const TRectI d = VirtualDesktop();
    // The size is kept and the window is not shrunk, unlike CenterTo.
    SetWindowPos(FHandle, nullptr, d.Left + (d.Width() - Width()) / 2, d.Top + (d.Height() - Height()) / 2, 0,
                 0, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSIZE);
}

void TForm::CenterToMonitor(int AIndex) {
    auto list = Monitors();
    if (!FHandle || AIndex < 0 || AIndex >= static_cast<int>(list.size())) {
        CenterTo(nullptr);
        return;
    }
    // Uses the monitor's full bounds, not its work area.
    const TRectI m = list[static_cast<size_t>(AIndex)].Bounds;
    SetWindowPos(FHandle, nullptr, m.Left + (m.Width() - Width()) / 2, m.Top + (m.Height() - Height()) / 2, 0,
                 0, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSIZE);
}

void TForm::UpdateHint(TWinControl& AControl) {
    if (!FHandle || !AControl.Handle()) return;
    // The tooltip window is created only when the first control with a non-empty hint arrives. It
    // is created with the form as its owner.
    if (!FToolTip) {
        if (AControl.Hint().empty()) return;
        FToolTip =
            CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                            0, 0, 0, 0, FHandle, nullptr, GetModuleHandleW(nullptr), nullptr);
        if (!FToolTip) return;
        // Setting a maximum width, 400 design pixels scaled to the DPI, makes the tooltip wrap
        // long hints over several lines.
        SendMessageW(FToolTip, TTM_SETMAXTIPWIDTH, 0, Scale(400));
    }
    TTTOOLINFOW ti{sizeof ti};
    ti.uFlags = TTF_IDISHWND;
    ti.hwnd = FHandle;
    ti.uId = reinterpret_cast<UINT_PTR>(AControl.Handle());
    std::wstring text = AControl.Hint();
    ti.lpszText = text.data();
    // The tool is always deleted and then added again, so an empty hint simply removes the
    // control's tool. The tool is keyed by the control's handle (TTF_IDISHWND).
    SendMessageW(FToolTip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
    if (!text.empty()) SendMessageW(FToolTip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
}

void TForm::RelayHintEvent(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
    if (!FToolTip) return;
    // TTM_RELAYEVENT takes a whole MSG, so the time and cursor position are taken from the message
    // now being processed.
    MSG m{AWnd, AMsg, AWParam, ALParam, static_cast<DWORD>(GetMessageTime()), {}};
    const DWORD pos = GetMessagePos();
    // GET_X_LPARAM and GET_Y_LPARAM keep the sign, so negative screen coordinates on monitors left
    // of or above the primary survive.
    m.pt = {GET_X_LPARAM(pos), GET_Y_LPARAM(pos)};
    SendMessageW(FToolTip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&m));
}

void TForm::HandleDpiChanged(int ANewDpi, const RECT& ASuggested) {
    const int old = FDpi;
    // FDPIChanging stays true while the controls are rescaled and the window is moved.
    FDPIChanging = true;
    // A zero or unchanged DPI skips the rescale but still applies the suggested rectangle and
    // realigns.
    if (ANewDpi > 0 && ANewDpi != old) {
        FDpi = ANewDpi;
        for (auto* c : FControls)
            c->ScaleForDpi(old, ANewDpi);
        RecreateFont();
        PropagateFont(FFont.Get());
        if (FToolTip) SendMessageW(FToolTip, TTM_SETMAXTIPWIDTH, 0, Scale(400));
    }
    SetWindowPos(FHandle, nullptr, ASuggested.left, ASuggested.top, ASuggested.right - ASuggested.left,
                 ASuggested.bottom - ASuggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    Realign();
    FDPIChanging = false;
    // Called even when the DPI did not change, in which case the old and new values are equal.
    DpiChanged(old, FDpi);
}

bool TForm::HandleDialogCommand(WORD AId) {
    // Any command whose id equals the default button's id is consumed, even when the button is
    // disabled and nothing is clicked.
    if (DefaultButton && AId == DefaultButton->Id()) {
        if (DefaultButton->Enabled()) DefaultButton->Click();
        return true;
    }
    if (AId == IDCANCEL) {
        if (CancelButton)
            CancelButton->Click();
        else if (FModal)
            FModalResult = mrCancel;
        // IDCANCEL is consumed even when there is neither a cancel button nor a modal loop.
        return true;
    }
    if (AId == IDOK && DefaultButton) {
        DefaultButton->Click();
        return true;
    }
    return false;
}

LRESULT TForm::WndProc(UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
    switch (AMsg) {
    case WM_CLOSE: {
        bool canClose = true;
        if (OnCloseQuery) OnCloseQuery(canClose);
        // OnCloseQuery can veto the close by clearing canClose.
        if (!canClose) return 0;
        if (FModal) {
            // Closing a modal form only ends its loop with mrCancel; the window stays, and
            // ShowModal hides it.
            FModalResult = mrCancel;
            return 0;
        }
        TCloseAction action = CloseAction;
        if (TApplication::Instance().MainForm() == this && action == TCloseAction::caHide)
            action = TCloseAction::caFree; // closing the main window ends the program
        // OnClose may change the action before it is carried out.
        if (OnClose) OnClose(action);
        switch (action) {
        case TCloseAction::caNone:
            break;
        case TCloseAction::caHide:
            Hide();
            break;
        case TCloseAction::caMinimize:
            ShowWindow(FHandle, SW_MINIMIZE);
            break;
        case TCloseAction::caFree:
            FClosing = true;
            // The main form is not deleted here unless it is a tool window; every other form
            // deletes itself in AfterDestroy.
            FFreeOnDestroy = TApplication::Instance().MainForm() != this || FKind == TFormKind::fkTool;
            DestroyWindow(FHandle);
            break;
        }
        return 0;
    }
    case WM_DESTROY:
        // Set again here because a window can be destroyed without going through WM_CLOSE, for
        // example through Destroy.
        FClosing = true;
        DoDestroy();
        if (OnDestroy) OnDestroy();
        // Destroying the main form ends the application's message loop.
        if (TApplication::Instance().MainForm() == this) PostQuitMessage(0);
        break;
    case WM_COMMAND:
        // Only commands with no control handle go to HandleDialogCommand. Control notifications
        // pass on to the default handling.
        if (!ALParam && HandleDialogCommand(LOWORD(AWParam))) return 0;
        break;
    case DM_GETDEFID:
        // Tells IsDialogMessageW which control is the default button, with DC_HASDEFID in the high
        // word.
        if (DefaultButton && DefaultButton->Handle()) return MAKELRESULT(DefaultButton->Id(), DC_HASDEFID);
        break;
    case WM_SYSCOMMAND:
        if (auto it = FSystemCommands.find(static_cast<UINT>(AWParam)); it != FSystemCommands.end()) {
            if (it->second) {
                // The handler is copied before it runs, so it survives even if it replaces its own
                // map entry. Ids that were never registered, such as move or close, go to the
                // default handling.
                auto run = it->second;
                run();
            }
            return 0;
        }
        break;
    case WM_DPICHANGED:
        // HIWORD(wParam) holds the new DPI, and lParam points to the rectangle the system suggests
        // for it.
        HandleDpiChanged(HIWORD(AWParam), *reinterpret_cast<RECT*>(ALParam));
        return 0;
    case WM_SIZE:
        // Resizes while the window is hidden leave the stored state alone, so Show still uses the
        // state it had.
        if (IsWindowVisible(FHandle))
            FWindowState = AWParam == SIZE_MAXIMIZED   ? TWindowState::wsMaximized
                           : AWParam == SIZE_MINIMIZED ? TWindowState::wsMinimized
                                                       : TWindowState::wsNormal;
        break;
    }
    return TWindow::WndProc(AMsg, AWParam, ALParam);
}

void TForm::AfterDestroy() {
    if (FToolTip) FToolTip = nullptr; // an owned popup: destroyed with this window
    // The deletion is the last step, and nothing touches the object after it.
    if (FFreeOnDestroy) delete this;
}

} // namespace vantora
