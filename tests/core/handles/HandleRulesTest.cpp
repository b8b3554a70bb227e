/*
 * Tests the small rules behind the handle list. These are mapping object types between names and
 * numbers, filtering types by bit mask, showing registry kernel paths with hive abbreviations,
 * naming process and thread handles and their owners, cleaning object names read from other
 * processes, and deciding whether to query a file handle's name. Each test calls the functions
 * with fixed inputs and checks exact results.
 */
#include "core/handles/HandleNames.h"
#include "core/handles/HandleTypes.h"
#include "core/handles/NameQueryRules.h"
#include <gtest/gtest.h>

using namespace vantora;

TEST(HandleTypes, SystemNamesMapToTheTableAndUnknownNumbersAreNamed) {
    // Name lookup ignores case, as "file" shows; a name outside the table yields nullopt.
    EXPECT_EQ(HandleTypeFromName(L"file"), OB_TYPE_FILE);
    EXPECT_EQ(HandleTypeFromName(L"WindowStation"), OB_TYPE_WINDOWS_STATION);
    EXPECT_EQ(HandleTypeFromName(L"IoCompletion"), OB_TYPE_IOCOMPLETION);
    EXPECT_EQ(HandleTypeFromName(L"ALPC Port"), std::nullopt);
    EXPECT_EQ(HandleTypeName(OB_TYPE_KEY), L"Key");
    // A number with no named constant still maps to fixed text, while one beyond the table gets
    // generated "Unknown type N" text.
    EXPECT_EQ(HandleTypeName(29), L"WMIGUID");
    EXPECT_EQ(HandleTypeName(44), L"Unknown type 44");
    // A zero mask accepts every type, even an unknown one; otherwise only types whose bit is set
    // pass, so type 40 fails under a file-only mask.
    EXPECT_TRUE(HandleTypeWanted(0, 44));
    EXPECT_TRUE(HandleTypeWanted(HandleTypeBit(OB_TYPE_FILE), OB_TYPE_FILE));
    EXPECT_FALSE(HandleTypeWanted(HandleTypeBit(OB_TYPE_FILE), OB_TYPE_KEY));
    EXPECT_FALSE(HandleTypeWanted(HandleTypeBit(OB_TYPE_FILE), 40));
}

TEST(HandleNames, RegistryPathsReadAsHiveNames) {
    // Machine and user hives get HKLM and HKU whatever their case; other registry roots stay
    // exactly as the kernel wrote them.
    const struct {
        const wchar_t* Kernel;
        const wchar_t* Shown;
    } cases[] = {
        {L"\\REGISTRY\\MACHINE\\SOFTWARE\\X", L"HKLM\\SOFTWARE\\X"},
        {L"\\Registry\\Machine", L"HKLM"},
        {L"\\REGISTRY\\USER\\S-1-5-21\\Software", L"HKU\\S-1-5-21\\Software"},
        {L"\\REGISTRY\\A\\{guid}", L"\\REGISTRY\\A\\{guid}"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RegistryDisplayName(c.Kernel), c.Shown) << c.Kernel;
    EXPECT_TRUE(IsRegistryPath(L"\\registry\\machine\\x"));
    // Only a path that begins with the registry root counts; the same text deeper inside a device
    // path does not.
    EXPECT_FALSE(IsRegistryPath(L"\\Device\\HarddiskVolume1\\REGISTRY\\x"));
}

TEST(HandleNames, ProcessAndThreadHandlesAndOwnersWithoutImage) {
    EXPECT_EQ(ProcessHandleName(1234), L"PID: 1234");
    EXPECT_EQ(ThreadHandleName(88, 1234), L"TID: 88 (PID: 1234)");
    // PIDs 0 and 4 get fixed names that override any image name passed; other PIDs show the given
    // image name.
    EXPECT_EQ(OwnerProcessName(0, L"x"), L"System Idle Process");
    EXPECT_EQ(OwnerProcessName(4, L""), L"System");
    EXPECT_EQ(OwnerProcessName(812, L"svchost.exe"), L"svchost.exe");
}

TEST(HandleNames, NamesFromOtherProcessesCannotDisguiseThemselves) {
    // The bidirectional control characters U+202E and U+2066 are removed, and the embedded NUL and
    // the tab each become one space.
    const std::wstring raw = std::wstring(L"C:\\a\u202Egpj.exe") + L'\0' + L"\tb\u2066";
    EXPECT_EQ(SanitizeObjectName(raw), L"C:\\agpj.exe  b");
    // Long names are kept whole, in UTF-16.
    const std::wstring longName = L"C:\\" + std::wstring(400, L'\u00e9');
    EXPECT_EQ(SanitizeObjectName(longName), longName);
}

TEST(NameQueryRules, PipeLikeHandlesAreAskedAboutTheirDeviceFirst) {
    // Ordinary file access goes straight to the name.
    EXPECT_EQ(DecideFileNameQuery(0x00120089, std::nullopt, false), nqdQuery);
    // These two masks get a direct name query without first asking for the device type.
    EXPECT_EQ(DecideFileNameQuery(0x00100000, std::nullopt, false), nqdQuery);
    // For these masks the device decides: with the third argument false, an unknown device gives
    // nqdAskDevice; with it true, a named pipe or unknown device is skipped and a disk is queried.
    for (const std::uint32_t access : {0x0012019Fu, 0x001A019Fu, 0x00120189u}) {
        EXPECT_EQ(DecideFileNameQuery(access, std::nullopt, false), nqdAskDevice) << access;
        EXPECT_EQ(DecideFileNameQuery(access, kFileDeviceNamedPipe, true), nqdSkip) << access;
        EXPECT_EQ(DecideFileNameQuery(access, std::nullopt, true), nqdSkip) << access;
        // A file opened for reading and writing has the same access: on a disk it is named.
        EXPECT_EQ(DecideFileNameQuery(access, kFileDeviceDisk, true), nqdQuery) << access;
    }
}
