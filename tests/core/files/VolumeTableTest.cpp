/*
 * Tests conversion of kernel device paths to drive-letter paths, expansion of environment-variable
 * and root forms in paths, and decoding of little-endian UTF-16 bytes. Each test builds fixed
 * inputs: a three-entry volume table, an environment list, a set of existing files, and lambdas
 * that answer the file-system questions. It then compares each function's output with the expected
 * text case by case, so no test touches the disk.
 */
#include "core/text/Utf16.h"
#include "core/files/VolumeTable.h"
#include <gtest/gtest.h>
#include <set>

using namespace vantora;

namespace {

// Volume 10's device name begins with volume 1's, so this table can show that prefix matching
// stops at a component boundary; the CD-ROM entry has an empty third field.
TVolumeTable Table() {
    TVolumeTable t;
    t.Entries = {{L"C:", L"\\Device\\HarddiskVolume1", L"\\VOLUME{a}"},
                 {L"D:", L"\\Device\\HarddiskVolume10", L"\\VOLUME{b}"},
                 {L"E:", L"\\Device\\CdRom0", L""}};
    return t;
}

} // namespace

TEST(DevicePath, ConvertsKernelPathsToDrivePaths) {
    const TVolumeTable t = Table();
    // Collects every path passed to the long-path query, so the test can check that the drive
    // letter is already substituted when expansion is asked for.
    std::set<std::wstring> asked;
    // The long-path query knows one file; the others it cannot resolve.
    const TLongPathQuery longPath = [&](const std::wstring& p) -> std::wstring {
        asked.insert(p);
        // The PROGRA~1 case expects no trailing spaces, so the converter's result drops the two
        // spaces this answer ends with; an empty answer leaves the path unexpanded, as the GONE~1
        // case shows.
        return p == L"C:\\PROGRA~1\\x.exe" ? L"C:\\Program Files\\x.exe  " : L"";
    };
    struct TCase {
        std::wstring In, Out;
    };
    const std::vector<TCase> cases = {
        {L"\\Device\\HarddiskVolume1\\Windows\\x.exe", L"C:\\Windows\\x.exe"},
        {L"\\device\\harddiskvolume1\\Windows\\x.exe", L"C:\\Windows\\x.exe"},
        // Volume 1 must not claim a path on volume 10.
        {L"\\Device\\HarddiskVolume10\\data\\y.dll", L"D:\\data\\y.dll"},
        {L"\\Device\\HarddiskVolume1\\PROGRA~1\\x.exe", L"C:\\Program Files\\x.exe"},
        // A short name the file system cannot expand: the kernel path stays as it was.
        {L"\\Device\\HarddiskVolume1\\GONE~1\\x.exe", L"\\Device\\HarddiskVolume1\\GONE~1\\x.exe"},
        {L"\\??\\Z:\\tmp\\child.exe", L"Z:\\tmp\\child.exe"},
        {L"\\Device\\Mup\\server\\share\\z.exe", L"\\Device\\Mup\\server\\share\\z.exe"},
        {L"\\Device\\HarddiskVolume1", L"C:"},
        {L"", L""},
    };
    // The message narrows each wide unit to char, which reads correctly only for these ASCII
    // inputs.
    for (const TCase& c : cases)
        EXPECT_EQ(DevicePathToDosPath(c.In, t, longPath), c.Out) << std::string(c.In.begin(), c.In.end());
    EXPECT_TRUE(asked.count(L"C:\\Windows\\x.exe"));
    // An entry with an empty third field still maps its device, and CdRom01 stays unchanged
    // because the match must end at a separator.
    EXPECT_EQ(t.ReplaceDevicePrefix(L"\\Device\\CdRom0\\setup.exe"), L"E:\\setup.exe");
    EXPECT_EQ(t.ReplaceDevicePrefix(L"\\Device\\CdRom01\\setup.exe"), L"\\Device\\CdRom01\\setup.exe");
}

TEST(ExpandPathVariables, ExpandsPercentAndRootForms) {
    const std::vector<TEnvironmentVariable> env = {
        {L"", L"ignored"},
        {L"OS", L"Windows_NT"},
        {L"SystemRoot", L"C:\\Windows"},
        {L"ProgramFiles", L"C:\\Program Files (x86)"},
        {L"Empty", L""},
    };
    const std::set<std::wstring> files = {L"C:\\Windows\\System32\\drivers\\a.sys",
                                          L"C:\\Program Files\\App\\b.exe",
                                          L"C:\\Program Files (x86)\\Old\\c.exe"};
    const TFileExists exists = [&](const std::wstring& p) { return files.count(p) > 0; };
    struct TCase {
        std::wstring In;
        bool ExpandRoot;
        std::wstring Out;
    };
    const std::vector<TCase> cases = {
        {L"%SystemRoot%\\System32\\drivers\\a.sys", false, L"C:\\Windows\\System32\\drivers\\a.sys"},
        {L"%systemroot%\\System32\\drivers\\a.sys", true, L"C:\\Windows\\System32\\drivers\\a.sys"},
        {L"\\SystemRoot\\System32\\drivers\\a.sys", true, L"C:\\Windows\\System32\\drivers\\a.sys"},
        {L"\\SystemRoot\\System32\\drivers\\a.sys", false, L"\\SystemRoot\\System32\\drivers\\a.sys"},
        // " (x86)" goes when only the 64-bit folder has the file, and stays when the 32-bit one has it.
        {L"%ProgramFiles%\\App\\b.exe", false, L"C:\\Program Files\\App\\b.exe"},
        {L"%ProgramFiles%\\Old\\c.exe", false, L"C:\\Program Files (x86)\\Old\\c.exe"},
        // The root form matches whole path components only.
        {L"C:\\OSGeo\\bin\\x.exe", true, L"C:\\OSGeo\\bin\\x.exe"},
        {L"C:\\data\\%Empty%x.txt", false, L"C:\\data\\x.txt"},
        {L"%Unknown%\\x", true, L"%Unknown%\\x"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(ExpandPathVariables(c.In, c.ExpandRoot, env, exists), c.Out)
            << std::string(c.In.begin(), c.In.end());
}

TEST(Utf16, DecodesSurrogatePairs) {
    // After the surrogate pair come 'a', a zero unit and 'b'; by default the zero unit and 'b' are
    // kept, while passing true stops at the first zero unit.
    const std::uint8_t smile[] = {0x3D, 0xD8, 0x00, 0xDE, 'a', 0, 0, 0, 'b', 0};
    EXPECT_EQ(WideFromUtf16LE(smile), std::wstring(L"\U0001F600a") + L'\0' + L"b");
    EXPECT_EQ(WideFromUtf16LE(smile, true), L"\U0001F600a");
}
