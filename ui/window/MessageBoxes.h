#pragma once
// The program's four message boxes with their default titles. Their owner is the active window of ours,
// else the main window, else the hidden application window.
#include <windows.h>
#include <string>

namespace vantora {

enum class TMessageKind { mkConfirmation, mkWarning, mkError, mkInformation };

struct TMessageBoxStyle {
    const wchar_t* DefaultTitle;
    UINT Flags; // buttons and icon
};
TMessageBoxStyle MessageBoxStyle(TMessageKind AKind);

// The owner a box gets now.
HWND MessageBoxOwner();

// Shows the box; an empty ATitle takes the default title. ARestoreApp first restores the main window when it
// is minimised. Returns the button chosen (IDYES, IDNO, IDOK).
int ShowMessageBox(TMessageKind AKind, const std::wstring& AText, const std::wstring& ATitle = {},
                   bool ARestoreApp = false);

// Yes/No question ("Confirmation"); true when Yes was chosen.
bool ConfirmBox(const std::wstring& AText, const std::wstring& ATitle = {}, bool ARestoreApp = false);
void WarningBox(const std::wstring& AText, const std::wstring& ATitle = {}, bool ARestoreApp = false);
void ErrorBox(const std::wstring& AText, const std::wstring& ATitle = {}, bool ARestoreApp = false);
void InfoBox(const std::wstring& AText, const std::wstring& ATitle = {}, bool ARestoreApp = false);

// The text of the box that reports a settings file that could not be written, and the box itself (an error
// box with the default title).
std::wstring SettingsSaveErrorText(const std::wstring& AFileName, const std::wstring& AMessage);
void SettingsSaveErrorBox(const std::wstring& AFileName, const std::wstring& AMessage);

} // namespace vantora
