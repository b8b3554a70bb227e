/*
 * Checks how each system tool is launched from a given system folder, and how the replacement
 * debugger value naming this program is built and recognised. The first test walks a table with
 * one row per tool, and its size must equal stCount, so adding a tool without a row stops the
 * build.
 */
#include "core/tools/SystemTools.h"
#include <gtest/gtest.h>

using namespace vantora;

TEST(SystemTools, EveryToolStartsByItsFullPathInTheSystemFolder) {
    const std::wstring sys = L"C:\\Windows\\system32";
    struct Case {
        TSystemTool Tool;
        const wchar_t* File;
        const wchar_t* Params;
        bool Shell;
    };
    const Case cases[] = {
        {stTaskManager, L"taskmgr.exe", L"", true},
        {stControlPanel, L"rundll32.exe", L"shell32.dll,Control_RunDLL ", false},
        {stEventViewer, L"eventvwr.msc", L"/s", true},
        {stGroupPolicy, L"gpedit.msc", L"", true},
        {stServices, L"mmc.exe", L"\"C:\\Windows\\system32\\services.msc\"", false},
        {stTaskScheduler, L"mmc.exe", L"\"C:\\Windows\\system32\\taskschd.msc\" /s", false},
        {stSwitchUser, L"rundll32.exe", L"user32.dll,LockWorkStation", false},
    };
    static_assert(std::size(cases) == stCount);
    for (const Case& c : cases) {
        const TToolLaunch launch = SystemToolLaunch(c.Tool, sys);
        // File is the system folder joined by a backslash to the bare file name, while Params may
        // carry quoted full paths of their own.
        EXPECT_EQ(launch.File, sys + L"\\" + c.File);
        EXPECT_EQ(launch.Params, c.Params);
        EXPECT_EQ(launch.Shell, c.Shell);
    }
    // The two consoles are waited for briefly, so that a failing start is noticed.
    EXPECT_EQ(SystemToolLaunch(stServices, sys).WaitMs, 2000);
}

TEST(SystemTools, TheReplacementValueIsQuotedAndRecognisedOnlyForThisProgram) {
    const std::wstring exe = L"C:\\Program Files\\V\\QRN64.exe";
    EXPECT_EQ(ReplacementDebuggerValue(exe), L"\"C:\\Program Files\\V\\QRN64.exe\"");
    struct Case {
        const wchar_t* Value;
        bool Names;
    };
    // Matching ignores case and surrounding quotes and tolerates a trailing blank, but a different
    // file name or an extra argument does not count.
    const Case cases[] = {
        {L"\"C:\\Program Files\\V\\QRN64.exe\"", true},  {L"c:\\program files\\v\\qrn64.EXE", true},
        {L"\"C:\\Program Files\\V\\QRN64.exe\" ", true}, {L"\"C:\\Program Files\\V\\QRN.exe\"", false},
        {L"C:\\Program Files\\V\\QRN64.exe /x", false},  {L"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DebuggerNamesProgram(c.Value, exe), c.Names) << std::wstring_view(c.Value).size();
    // An empty program path matches nothing, not even an empty value.
    EXPECT_FALSE(DebuggerNamesProgram(L"", L""));
}
