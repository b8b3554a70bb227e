/*
 * Builds the launch description for each system tool from the system folder, and compares stored
 * "Debugger" values with a program path. Each tool gets a full path made from the given folder.
 * Tools started through mmc.exe or rundll32.exe run as processes; the others are opened through
 * the shell.
 */
#include "core/tools/SystemTools.h"

namespace vantora {

TToolLaunch SystemToolLaunch(TSystemTool ATool, std::wstring_view ASystemFolder) {
    // The folder is expected without a trailing backslash; one is added here.
    const std::wstring sys = std::wstring(ASystemFolder) + L"\\";
    switch (ATool) {
    case stTaskManager:
        return {sys + L"taskmgr.exe", L"", true};
    case stControlPanel:
        return {sys + L"rundll32.exe", L"shell32.dll,Control_RunDLL ", false};
    case stEventViewer:
        return {sys + L"eventvwr.msc", L"/s", true};
    case stGroupPolicy:
        return {sys + L"gpedit.msc", L"", true};
    case stServices:
        // The snap-in path is quoted inside the parameters, so a system folder containing blanks
        // still names one file.
        return {sys + L"mmc.exe", L"\"" + sys + L"services.msc\"", false, 2000};
    case stTaskScheduler:
        return {sys + L"mmc.exe", L"\"" + sys + L"taskschd.msc\" /s", false, 2000};
    case stSwitchUser:
        return {sys + L"rundll32.exe", L"user32.dll,LockWorkStation", false};
    case stCount:
        break;
    }
    // stCount or any value outside the enumeration yields an empty TToolLaunch.
    return {};
}

} // namespace vantora

#include "core/text/CaseFold.h"

namespace vantora {

std::wstring ReplacementDebuggerValue(std::wstring_view AExePath) {
    return L"\"" + std::wstring(AExePath) + L"\"";
}

bool DebuggerNamesProgram(std::wstring_view AValue, std::wstring_view AExePath) {
    // Trailing blanks are removed before the quote test, so "\"C:\\p.exe\"  " still loses its
    // quotes.
    while (!AValue.empty() && AValue.back() == L' ')
        AValue.remove_suffix(1);
    if (AValue.size() >= 2 && AValue.front() == L'"' && AValue.back() == L'"')
        AValue = AValue.substr(1, AValue.size() - 2);
    // An empty program path never matches, even against an empty stored value.
    return !AExePath.empty() && SameTextNoCase(AValue, AExePath);
}

} // namespace vantora
