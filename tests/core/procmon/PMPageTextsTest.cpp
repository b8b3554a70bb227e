// The texts and sort orders of the process monitor's detail pages.
#include "core/procmon/PMPageTexts.h"
#include <gtest/gtest.h>
#include <algorithm>

using namespace vantora;

namespace {

struct TPMFlagsCase {
    std::uint32_t Flags;
    const wchar_t* Text;
};

} // namespace

// Read from the cases: while 0x20 is set the group is Integrity, and 0x40 drops its (disabled)
// suffix whatever else is set. Otherwise the first kind present names the group, in this order:
// Logon ID (0x80000000 or 0x40000000), Mandatory (0x1), Owner (0x8), Resource (0x20000000), Use
// for deny only (0x10). The suffix is (default enabled) with 0x2, none with 0x4 alone, and
// (disabled) with neither. With no kind, 0x4 alone gives an empty text.
TEST(PMPageTexts, TokenGroupFlags) {
    const TPMFlagsCase cases[] = {
        // The integrity bit names the group whatever the other bits say.
        {0x60, L"Integrity"},
        {0x20, L"Integrity (disabled)"},
        {0x20 | 0x1 | 0x2 | 0x4 | 0xC0000000, L"Integrity (disabled)"},
        {0x60 | 0x8, L"Integrity"},
        // A kind, in order of precedence, with its enabled state.
        {0xC0000007, L"Logon ID (default enabled)"},
        {0x40000004, L"Logon ID"},
        {0x80000000, L"Logon ID (disabled)"},
        {0x1 | 0x8 | 0x4, L"Mandatory"},
        {0x1 | 0x2, L"Mandatory (default enabled)"},
        {0x8 | 0x10 | 0x20000000, L"Owner (disabled)"},
        {0x20000000 | 0x10 | 0x4, L"Resource"},
        {0x10, L"Use for deny only (disabled)"},
        // No kind.
        {0x2, L"Default enabled"},
        {0x6, L"Default enabled"},
        {0x4, L""},
        {0x0, L"Disabled"},
    };
    for (const TPMFlagsCase& c : cases)
        EXPECT_EQ(TokenGroupFlagsText(c.Flags), c.Text) << std::hex << c.Flags;
}

TEST(PMPageTexts, TokenLabelsAndPrivilegeStatus) {
    // Only the exact level values get a name. 8448, between Medium (8192) and High (12288), and
    // 0xFFFFFFFF both read N/A.
    const TPMFlagsCase integrity[] = {{0, L"Integrity: Untrusted"},  {4096, L"Integrity: Low"},
                                      {8192, L"Integrity: Medium"},  {12288, L"Integrity: High"},
                                      {16384, L"Integrity: System"}, {20480, L"Integrity: Protected"},
                                      {8448, L"Integrity: N/A"},     {0xFFFFFFFF, L"Integrity: N/A"}};
    for (const TPMFlagsCase& c : integrity)
        EXPECT_EQ(IntegrityLabel(c.Flags), c.Text) << c.Flags;
    // Only 2 and 3 have answers; 0 and 1 read N/A.
    const TPMFlagsCase elevation[] = {
        {0, L"Elevated: N/A"}, {1, L"Elevated: N/A"}, {2, L"Elevated: Yes"}, {3, L"Elevated: No"}};
    for (const TPMFlagsCase& c : elevation)
        EXPECT_EQ(ElevationLabel(c.Flags), c.Text) << c.Flags;
    // A false first argument gives Not allowed whatever the second is; otherwise the second picks
    // Yes or No.
    EXPECT_EQ(VirtualizationLabel(false, true), L"Virtualized: Not allowed");
    EXPECT_EQ(VirtualizationLabel(true, true), L"Virtualized: Yes");
    EXPECT_EQ(VirtualizationLabel(true, false), L"Virtualized: No");

    // Bit 0x1 gives Default Enabled even alongside 0x2, 0x2 alone gives Enabled, and neither, as
    // with 0x80000000, gives Disabled.
    const TPMFlagsCase status[] = {{0, L"Disabled"},
                                   {1, L"Default Enabled"},
                                   {3, L"Default Enabled"},
                                   {2, L"Enabled"},
                                   {0x80000000, L"Disabled"}};
    for (const TPMFlagsCase& c : status) {
        EXPECT_EQ(PrivilegeStatusText(c.Flags), c.Text) << c.Flags;
        // PrivilegeEnabled must agree with the text: true for every status except Disabled.
        EXPECT_EQ(PrivilegeEnabled(c.Flags), std::wstring_view(c.Text) != L"Disabled") << c.Flags;
    }

    // Domain and name join with a backslash. An empty domain leaves the name alone, and with both
    // empty the SID string is shown.
    EXPECT_EQ(TokenGroupCaption({L"S-1-5-32-544", L"BUILTIN", L"Administrators", 0}),
              L"BUILTIN\\Administrators");
    EXPECT_EQ(TokenGroupCaption({L"S-1-1-0", L"", L"Everyone", 0}), L"Everyone");
    EXPECT_EQ(TokenGroupCaption({L"S-1-5-5-0-1", L"", L"", 0}), L"S-1-5-5-0-1");
}

TEST(PMPageTexts, VersionFixedInformation) {
    // Type numbers 1 to 5 and 7 have names; 0, 6 and 8 read Unknown.
    const TPMFlagsCase types[] = {{0, L"Unknown"},
                                  {1, L"Application"},
                                  {2, L"Dynamic Link Library"},
                                  {3, L"Driver"},
                                  {4, L"Font"},
                                  {5, L"Virtual Device"},
                                  {6, L"Unknown"},
                                  {7, L"Static Link Library "},
                                  {8, L"Unknown"}};
    for (const TPMFlagsCase& c : types)
        EXPECT_EQ(FileTypeName(c.Flags), c.Text) << c.Flags;
    // 0x10000 pairs with 0x1 or 0x4 as the (DOS) forms, and 0x40000 alone or with 0x4 reads
    // Win32(NT). Other mixes, such as 0x40001 or 0x20004, and zero read Unknown.
    const TPMFlagsCase os[] = {{0x1, L"Win16"},          {0x4, L"Win32"},          {0x10000, L"DOS"},
                               {0x10001, L"Win16(DOS)"}, {0x10004, L"Win32(DOS)"}, {0x40000, L"Win32(NT)"},
                               {0x40004, L"Win32(NT)"},  {0, L"Unknown"},          {0x40001, L"Unknown"},
                               {0x20004, L"Unknown"}};
    for (const TPMFlagsCase& c : os)
        EXPECT_EQ(FileOSName(c.Flags), c.Text) << std::hex << c.Flags;
    // Each 32-bit half splits into two 16-bit numbers, high first: 0x000A, 0x0000, 0x4A61 and
    // 0x0001 give 10.0.19041.1.
    EXPECT_EQ(FixedVersionText(0x000A0000, 0x4A610001), L"10.0.19041.1");
}

TEST(PMPageTexts, ModuleCellsAndSortOrders) {
    // Fills only the fields that the cells and comparisons below read.
    auto module = [](const wchar_t* AName, std::uint64_t ABase, std::uint32_t ASize,
                     const wchar_t* AVersion) {
        TModuleRecord m;
        m.Name = AName;
        m.BaseAddress = static_cast<NativeUInt>(ABase);
        m.ImageSize = ASize;
        m.VersionInfo.FileVersion = AVersion;
        return m;
    };
    // Addresses print as 0x followed by lowercase hex, padded to at least eight digits.
    EXPECT_EQ(BaseAddressText(0x400000), L"0x00400000");
    EXPECT_EQ(BaseAddressText(0), L"0x00000000");
    // A base above 32 bits fits only in a 64-bit NativeUInt, and it prints all twelve digits.
    if constexpr (sizeof(NativeUInt) == 8) {
        const TModuleRecord high = module(L"ntdll.dll", 0x7FFB'1234'0000ull, 0x1F0000, L"");
        EXPECT_EQ(ModuleCellText(high, pmcBaseAddress), L"0x7ffb12340000");
    }
    // Numbers sort by value, not as text ("0x9..." after "0x1..." as text; 9 KB before 10 KB).
    std::vector<TModuleRecord> list = {module(L"b.dll", 0x10000000, 10 * 1024, L"10.0"),
                                       module(L"A.dll", 0x9000000, 9 * 1024, L"9.1"),
                                       module(L"c.DLL", 0xA0000000, 200 * 1024, L"2.0")};
    // Sorts a copy with the column's comparison, stable so that ties keep list order, and returns
    // the names in the resulting order.
    auto order = [&](int AColumn) {
        std::vector<TModuleRecord> sorted = list;
        std::stable_sort(sorted.begin(), sorted.end(), [&](const TModuleRecord& A, const TModuleRecord& B) {
            return CompareModules(A, B, AColumn) < 0;
        });
        std::wstring names;
        for (const TModuleRecord& m : sorted)
            names += m.Name + L" ";
        return names;
    };
    // Names compare without regard to case, so A.dll comes before b.dll.
    EXPECT_EQ(order(pmcName), L"A.dll b.dll c.DLL ");
    // By value: 0x9000000 < 0x10000000 < 0xA0000000.
    EXPECT_EQ(order(pmcBaseAddress), L"A.dll b.dll c.DLL ");
    EXPECT_EQ(order(pmcSize), L"A.dll b.dll c.DLL ");
    // Versions order as text here, with "10.0" before "2.0" before "9.1".
    EXPECT_EQ(order(pmcVersion), L"b.dll c.DLL A.dll ");
    // Sizes show in KB with two decimals, so 10 × 1024 bytes gives 10.00 KB.
    EXPECT_EQ(ModuleCellText(list[0], pmcSize), L"10.00 KB");

    // The module name matches the file name part of the path without regard to case. A longer name
    // such as child.exe.bak does not match, and neither do two empty strings.
    EXPECT_TRUE(IsImageModule(module(L"CHILD.exe", 0, 0, L""), L"C:\\tests\\child.EXE"));
    EXPECT_FALSE(IsImageModule(module(L"child.exe", 0, 0, L""), L"C:\\tests\\child.exe.bak"));
    EXPECT_FALSE(IsImageModule(module(L"", 0, 0, L""), L""));
}

TEST(PMPageTexts, HandleCellsAndSortOrders) {
    THandleRecord a, b;
    a.TypeName = L"File";
    a.Name = L"C:\\a.txt";
    a.Handle = 0x1C;
    a.FilePos = 1234567;
    b.TypeName = L"event";
    b.Name = L"C:\\B.txt";
    b.Handle = 0x10004; // above 16 bits: shown and sorted in full
    b.FilePos = -1;
    // A copy of the invariant locale with a dot as thousand separator shows that the separator
    // comes from the locale argument.
    TLocaleFormat dots = InvariantLocale();
    dots.ThousandSeparator = L'.';
    // Handles print as lowercase hex with no padding.
    EXPECT_EQ(HandleCellText(a, phcHandle), L"0x1c");
    EXPECT_EQ(HandleCellText(b, phcHandle), L"0x10004");
    EXPECT_EQ(HandleCellText(a, phcFilePos, dots), L"1.234.567");
    // A negative file position leaves the cell empty and sorts before any real position.
    EXPECT_EQ(HandleCellText(b, phcFilePos), L"");
    EXPECT_LT(CompareHandles(a, b, phcHandle), 0);
    EXPECT_LT(CompareHandles(b, a, phcFilePos), 0);
    EXPECT_LT(CompareHandles(b, a, phcType), 0) << "event before File without regard to case";
    // Case-blind here too; by code point, B would come before a.
    EXPECT_LT(CompareHandles(a, b, phcName), 0);
    EXPECT_EQ(CompareHandles(a, a, phcName), 0);
}

TEST(PMPageTexts, EnvironmentLines) {
    // Lines end in CR LF or a bare LF, and an empty line yields nothing. The name ends at the
    // first = after the first character, so =C:=C:\x gives the name =C:. A line with no = is all
    // name, and A=b=c keeps b=c as the value.
    const auto list = SplitEnvironmentText(L"PATH=C:\\a;C:\\b\r\n=C:=C:\\x\r\n\r\nEMPTY=\r\nNOVALUE\nA=b=c");
    ASSERT_EQ(list.size(), 5u);
    EXPECT_EQ(list[0].Name, L"PATH");
    EXPECT_EQ(list[0].Value, L"C:\\a;C:\\b");
    EXPECT_EQ(list[1].Name, L"=C:");
    EXPECT_EQ(list[1].Value, L"C:\\x");
    EXPECT_EQ(list[2].Name, L"EMPTY");
    EXPECT_EQ(list[2].Value, L"");
    EXPECT_EQ(list[3].Name, L"NOVALUE");
    EXPECT_EQ(list[4].Value, L"b=c");
    // Empty text gives an empty list.
    EXPECT_TRUE(SplitEnvironmentText(L"").empty());
}
