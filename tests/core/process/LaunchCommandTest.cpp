/*
 * Covers MakeLaunchCommand, which turns a file, parameters and working directory into the
 * application path, a command line with the file quoted once, and the folder to start in. It also
 * covers ChooseRestartRights, which picks how a process may be restarted from three conditions.
 */
#include "core/process/LaunchCommand.h"
#include "core/process/RestartRights.h"
#include <gtest/gtest.h>

using namespace vantora;

TEST(LaunchCommand, QuotesTheFileAndFindsItsFolder) {
    struct TCase {
        const wchar_t *File, *Params, *Dir;
        TLaunchCommand Expected;
    };
    const TCase cases[] = {
        {L"C:\\Program Files\\Tool\\a.exe",
         L"-x \"y z\"",
         L"",
         {L"C:\\Program Files\\Tool\\a.exe", L"\"C:\\Program Files\\Tool\\a.exe\" -x \"y z\"",
          L"C:\\Program Files\\Tool"}},
        // Already quoted, no parameters: no second pair of quotes and no trailing blank.
        {L"\"C:\\a b\\c.exe\"", L"  ", L"D:\\work", {L"C:\\a b\\c.exe", L"\"C:\\a b\\c.exe\"", L"D:\\work"}},
        {L"C:\\c.exe", L"", L"", {L"C:\\c.exe", L"\"C:\\c.exe\"", L"C:\\"}},
        {L"notepad.exe", L"x.txt", L"", {L"notepad.exe", L"\"notepad.exe\" x.txt", L""}},
        // A working directory that names the file itself is dropped.
        {L"C:\\t\\a.exe", L"", L"c:\\T\\A.EXE", {L"C:\\t\\a.exe", L"\"C:\\t\\a.exe\"", L""}},
    };
    for (const TCase& c : cases) {
        // When no directory is given, it is taken from the file's folder, which keeps the root
        // delimiter (C:\). A bare name like notepad.exe has no folder and gets none. Parameters of
        // only blanks add nothing to the command line.
        const TLaunchCommand got = MakeLaunchCommand(c.File, c.Params, c.Dir);
        EXPECT_EQ(got.Application, c.Expected.Application) << c.File;
        EXPECT_EQ(got.CommandLine, c.Expected.CommandLine) << c.File;
        EXPECT_EQ(got.Directory, c.Expected.Directory) << c.File;
    }
}

// With the first argument false the result is always rrOwn, and so it is when the second is true.
// When the second is false or unknown, the third decides between rrShell and rrRefused.
TEST(RestartRights, AnElevatedProgramNeverRaisesAProcessRights) {
    EXPECT_EQ(ChooseRestartRights(false, false, false), rrOwn);
    EXPECT_EQ(ChooseRestartRights(true, true, false), rrOwn);
    EXPECT_EQ(ChooseRestartRights(true, false, true), rrShell);
    EXPECT_EQ(ChooseRestartRights(true, std::nullopt, true), rrShell);
    EXPECT_EQ(ChooseRestartRights(true, false, false), rrRefused);
    EXPECT_EQ(ChooseRestartRights(true, std::nullopt, false), rrRefused);
}
