/*
 * Checks the two service command-line helpers, each with a table of inputs and expected outputs
 * run in a loop. NormalizeServiceCommandLine rewrites an image path read from a service
 * configuration against a given Windows folder. ResolveServiceImage picks the executable out of a
 * command line, asking an injected callback whether a candidate path is a file, so no real disk is
 * read.
 */
#include "core/services/ServicePath.h"
#include <gtest/gtest.h>
#include <set>

using namespace vantora;

TEST(ServicePath, NormalisesDriverAndNativePrefixes) {
    const std::wstring win = L"C:\\Windows\\";
    struct Case {
        const wchar_t* In;
        const wchar_t* Out;
    };
    const Case cases[] = {
        {L"\\SystemRoot\\System32\\drivers\\acpi.sys", L"C:\\Windows\\System32\\drivers\\acpi.sys"},
        {L"\\systemroot\\system32\\DRIVERS\\x.sys", L"C:\\Windows\\system32\\DRIVERS\\x.sys"},
        {L"System32\\drivers\\disk.sys", L"C:\\Windows\\System32\\drivers\\disk.sys"},
        {L"system32\\DRIVERS\\USBXHCI.SYS", L"C:\\Windows\\system32\\DRIVERS\\USBXHCI.SYS"},
        {L"\\??\\C:\\Program Files\\Vendor\\filter.sys", L"C:\\Program Files\\Vendor\\filter.sys"},
        {L"\\??\\C:\\a\\\\??\\b.sys", L"C:\\a\\b.sys"},
        {L"C:\\Windows\\system32\\svchost.exe -k netsvcs -p",
         L"C:\\Windows\\system32\\svchost.exe -k netsvcs -p"},
        {L"D:\\tools\\system32\\x.exe", L"D:\\tools\\system32\\x.exe"},
        {L"", L""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NormalizeServiceCommandLine(c.In, win), c.Out) << c.In;
}

// The lambda answers file existence from the fixed set, so each expected image depends only on
// which leading part of the command line appears in that set.
TEST(ServicePath, ResolvesTheImageFromQuotedAndUnquotedCommandLines) {
    const std::set<std::wstring> files = {
        L"C:\\Program Files\\My App\\svc.exe",
        L"C:\\Windows\\system32\\svchost.exe",
        L"C:\\odd\\a \"b\".exe",
    };
    auto isFile = [&](const std::wstring& p) { return files.count(p) > 0; };
    struct Case {
        const wchar_t* CmdLine;
        const wchar_t* Image;
    };
    // An unquoted path with blanks still resolves when a prefix ending at a blank names a file.
    // Doubled quotes inside a quoted item stand for one quote. Leading and repeated blanks are
    // skipped.
    const Case cases[] = {
        {L"\"C:\\Program Files\\My App\\svc.exe\"", L"C:\\Program Files\\My App\\svc.exe"},
        {L"\"C:\\Program Files\\My App\\svc.exe\" -service \"x y\"", L"C:\\Program Files\\My App\\svc.exe"},
        {L"C:\\Program Files\\My App\\svc.exe -run now", L"C:\\Program Files\\My App\\svc.exe"},
        {L"C:\\Windows\\system32\\svchost.exe -k LocalService", L"C:\\Windows\\system32\\svchost.exe"},
        {L"  C:\\Windows\\system32\\svchost.exe   -k  x", L"C:\\Windows\\system32\\svchost.exe"},
        {L"\"C:\\odd\\a \"\"b\"\".exe\" /x", L"C:\\odd\\a \"b\".exe"},
        // No prefix names a file: the items joined, quotes gone.
        {L"C:\\missing\\x.exe -a \"b c\"", L"C:\\missing\\x.exe -a b c"},
        {L"\"C:\\missing\\y.exe\"", L"C:\\missing\\y.exe"},
        {L"", L""},
        {L"   ", L""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ResolveServiceImage(c.CmdLine, isFile), c.Image) << c.CmdLine;
}
