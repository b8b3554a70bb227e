/*
 * Maps each message kind to a default title and MB_* button and icon flags, then shows a modal
 * MessageBoxW owned by the window chosen by MessageBoxOwner. ShowMessageBox does the work, and the
 * four kind-specific wrappers and the settings-save error box only fix the kind and text.
 */
#include "ui/window/MessageBoxes.h"
#include "ui/window/Application.h"
#include "ui/window/Form.h"

namespace vantora {

// mkInformation and any value outside the other three cases fall to the default branch, so every
// kind gets a title and flags. Only mkConfirmation has two buttons.
TMessageBoxStyle MessageBoxStyle(TMessageKind AKind) {
    switch (AKind) {
    case TMessageKind::mkConfirmation:
        return {L"Confirmation", MB_YESNO | MB_ICONQUESTION};
    case TMessageKind::mkWarning:
        return {L"Warning", MB_OK | MB_ICONWARNING};
    case TMessageKind::mkError:
        return {L"Error", MB_OK | MB_ICONERROR};
    default:
        return {L"Information", MB_OK | MB_ICONINFORMATION};
    }
}

// A box is owned by the active window only when that window is bound to a TForm and is visible.
// This keeps a hidden or foreign active window from owning the box.
HWND MessageBoxOwner() {
    HWND active = GetActiveWindow();
    if (auto* f = dynamic_cast<TForm*>(TWinControl::FromHandle(active)); f && IsWindowVisible(active))
        return active;
    auto& app = TApplication::Instance();
    // A main form whose window is not created yet is skipped, and the application's own window is
    // the last resort.
    if (TForm* main = app.MainForm(); main && main->Handle()) return main->Handle();
    return app.Handle();
}

int ShowMessageBox(TMessageKind AKind, const std::wstring& AText, const std::wstring& ATitle,
                   bool ARestoreApp) {
    // The main window is restored only when ARestoreApp is set and it is minimised, so the box
    // does not appear over an iconic app.
    if (ARestoreApp)
        if (TForm* main = TApplication::Instance().MainForm();
            main && main->Handle() && IsIconic(main->Handle()))
            ShowWindow(main->Handle(), SW_RESTORE);
    const TMessageBoxStyle style = MessageBoxStyle(AKind);
    const std::wstring title = ATitle.empty() ? std::wstring(style.DefaultTitle) : ATitle;
    return MessageBoxW(MessageBoxOwner(), AText.c_str(), title.c_str(), style.Flags);
}

bool ConfirmBox(const std::wstring& AText, const std::wstring& ATitle, bool ARestoreApp) {
    // Only IDYES gives true, and any other return value of MessageBoxW counts as No.
    return ShowMessageBox(TMessageKind::mkConfirmation, AText, ATitle, ARestoreApp) == IDYES;
}

void WarningBox(const std::wstring& AText, const std::wstring& ATitle, bool ARestoreApp) {
    ShowMessageBox(TMessageKind::mkWarning, AText, ATitle, ARestoreApp);
}

void ErrorBox(const std::wstring& AText, const std::wstring& ATitle, bool ARestoreApp) {
    ShowMessageBox(TMessageKind::mkError, AText, ATitle, ARestoreApp);
}

void InfoBox(const std::wstring& AText, const std::wstring& ATitle, bool ARestoreApp) {
    ShowMessageBox(TMessageKind::mkInformation, AText, ATitle, ARestoreApp);
}

// For example, "a.ini" with "Access denied" gives three lines: "Settings cannot be saved to
// a.ini.", "Access denied", and the note that the changes are kept.
std::wstring SettingsSaveErrorText(const std::wstring& AFileName, const std::wstring& AMessage) {
    return L"Settings cannot be saved to " + AFileName + L".\r\n" + AMessage +
           L"\r\nThe changes are kept and written with the next save.";
}

void SettingsSaveErrorBox(const std::wstring& AFileName, const std::wstring& AMessage) {
    ErrorBox(SettingsSaveErrorText(AFileName, AMessage));
}

} // namespace vantora
