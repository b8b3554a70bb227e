/*
 * Tests how autorun entries are split into captioned groups under a text filter, which entries can
 * be checked, and the registry file text written for a backup. Groups are compared through their
 * shape, the caption plus the indexes of the input entries each group holds.
 */
#include "core/autoruns/AutorunGroups.h"
#include "core/autoruns/AutorunBackup.h"
#include <gtest/gtest.h>

using namespace vantora;

namespace {

// Builds an entry that is removed as a registry value unless another removal is given.
TAutorun Entry(TAutorunLocation ALocation, std::wstring APath, std::wstring AName, std::wstring ACmdLine,
               TAutorunRemoval ARemoval = armRegValue) {
    TAutorun a;
    a.Location = ALocation;
    a.Path = std::move(APath);
    a.Name = std::move(AName);
    a.CmdLine = std::move(ACmdLine);
    a._Removal = ARemoval;
    return a;
}

// Entries are indexes into the vector passed to GroupAutoruns.
struct TGroupShape {
    std::wstring Caption;
    std::vector<std::size_t> Entries;
    bool operator==(const TGroupShape&) const = default;
};

std::vector<TGroupShape> Shape(const std::vector<TAutorunGroup>& AGroups) {
    std::vector<TGroupShape> shape;
    for (const TAutorunGroup& g : AGroups)
        shape.push_back({AutorunGroupCaption(g), g.Entries});
    return shape;
}

// Found by argument-dependent lookup, so gtest prints a shape readably when an expectation fails.
void PrintTo(const TGroupShape& AShape, std::ostream* AOut) {
    *AOut << testing::PrintToString(AShape.Caption) << testing::PrintToString(AShape.Entries);
}

} // namespace

TEST(AutorunGroups, FixedGroupsFirstPathsByFirstUseAndTheFilter) {
    const std::vector<TAutorun> entries = {
        Entry(arlRegistry, L"HKLM\\Run", L"Alpha", L"C:\\a.exe"),
        Entry(arlFolder, L"C:\\Startup", L"beta.lnk", L"C:\\b.exe -x", armFile),
        Entry(arlRegistry, L"hklm\\RUN", L"Gamma", L"C:\\g.exe"),
        Entry(arlTaskScheduler, L"\\Vendor", L"Task", L"C:\\t.exe", armTask),
        Entry(arlBHO, L"Browser Helper Objects", L"Helper", L"C:\\h.dll", armNone),
        Entry(arlFile, L"SYSTEM.INI", L"shell", L"explorer.exe", armIniValue),
    };
    // The Browser Helper Objects group comes first and Task Scheduler second, then paths in order
    // of first use. "HKLM\\Run" and "hklm\\RUN" merge into one group captioned with the first
    // spelling. The count is in parentheses.
    EXPECT_EQ(Shape(GroupAutoruns(entries, L"")),
              (std::vector<TGroupShape>{{L"Browser Helper Objects (1)", {4}},
                                        {L"Task Scheduler (1)", {3}},
                                        {L"HKLM\\Run (2)", {0, 2}},
                                        {L"C:\\Startup (1)", {1}},
                                        {L"SYSTEM.INI (1)", {5}}}));
    // Name or command line, without regard to case; the scheduler's group stays, empty ones go.
    EXPECT_EQ(Shape(GroupAutoruns(entries, L"ALPHA")),
              (std::vector<TGroupShape>{{L"Task Scheduler (0)", {}}, {L"HKLM\\Run (1)", {0}}}));
    // Matches the command line "C:\\b.exe -x" regardless of case.
    EXPECT_EQ(Shape(GroupAutoruns(entries, L"b.EXE")),
              (std::vector<TGroupShape>{{L"Task Scheduler (0)", {}}, {L"C:\\Startup (1)", {1}}}));
    // Even with no entries the Task Scheduler group is present.
    EXPECT_EQ(Shape(GroupAutoruns({}, L"")), (std::vector<TGroupShape>{{L"Task Scheduler (0)", {}}}));

    // The armNone entry cannot be checked; the armIniValue one can.
    EXPECT_FALSE(AutorunCheckable(entries[4]));
    EXPECT_TRUE(AutorunCheckable(entries[5]));
}

TEST(AutorunBackup, RegistryFileText) {
    // Little-endian bytes, which the file shows as dword:12345678.
    TRegValue dword{L"D", kRegDword, {0x78, 0x56, 0x34, 0x12}};
    TRegValue binary{L"B", kRegBinary, {0x00, 0xff}};
    const std::vector<TRegKeyDump> keys = {
        {rrCurrentUser,
         L"Software\\Run",
         {MakeRegString(L"Quote \"q\"", L"\"C:\\Program Files\\a.exe\" /x"), MakeRegString(L"", L"default"),
          MakeRegString(L"E", L"%A%", kRegExpandSz), dword, binary}},
        {rrLocalMachine, L"Software\\Notify\\Pkg", {}},
    };
    // Strings are quoted with backslashes and quotes escaped, and the empty name becomes @. The
    // expand string is written as hex(2) of its UTF-16LE bytes including the NUL. A key without
    // values gets only its header.
    EXPECT_EQ(FormatRegFile(keys), L"Windows Registry Editor Version 5.00\r\n"
                                   L"\r\n[HKEY_CURRENT_USER\\Software\\Run]\r\n"
                                   L"\"Quote \\\"q\\\"\"=\"\\\"C:\\\\Program Files\\\\a.exe\\\" /x\"\r\n"
                                   L"@=\"default\"\r\n"
                                   L"\"E\"=hex(2):25,00,41,00,25,00,00,00\r\n"
                                   L"\"D\"=dword:12345678\r\n"
                                   L"\"B\"=hex:00,ff\r\n"
                                   L"\r\n[HKEY_LOCAL_MACHINE\\Software\\Notify\\Pkg]\r\n");
    // A string value without its final NUL is kept byte for byte.
    TRegValue unterminated{L"U", kRegSz, {0x41, 0x00}};
    // Without the terminator the value is shown as hex(1) bytes, not as a quoted string.
    EXPECT_EQ(RegFileValueLine(unterminated), L"\"U\"=hex(1):41,00");

    EXPECT_EQ(AutorunBackupBaseName(*TryEncodeDateTime({2026, 12, 13, 9, 5, 7, 0})),
              L"Autoruns backup 2026-12-13 09-05-07");
    EXPECT_EQ(SafeFileNamePart(L"a\\b/c:d*e?"), L"a_b_c_d_e_");
}
