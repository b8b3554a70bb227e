/*
 * Fills a TFakeAutorunSources object with registry keys and values, files, startup folders,
 * shortcuts, INI texts and scheduled tasks, hands it to TQalix_Startup, calls RefreshData and
 * checks the resulting Autoruns list. ExpectAutoruns compares entries by position, so each
 * expected table also fixes the order in which the collector reports its locations. The last test
 * calls RunOnceExCommand, IniCommand and IniValue directly, pinning the text rules the collector
 * applies to RunOnceEx data and INI lines.
 */
#include "core/autoruns/StartupCollector.h"
#include <gtest/gtest.h>
#include "tests/core/autoruns/FakeAutorunSources.h"

using namespace vantora;
using vantora::test::TFakeAutorunSources;

namespace {

// Both are root-relative key paths: the expected Path fields prefix them with "HKLM\\" or
// "HKCU\\", while the removal key _Key keeps them bare.
constexpr wchar_t kCV[] = L"Software\\Microsoft\\Windows\\CurrentVersion";
constexpr wchar_t kWL[] = L"Software\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon";

// Rows built with aggregate initialisation may leave Key and Value out, which leaves them empty;
// ExpectAutoruns reads them only for registry removals.
struct TExpectedAutorun {
    TAutorunLocation Location;
    std::wstring Path, Name, CmdLine, ImageName;
    TAutorunRemoval Removal;
    std::wstring Key, Value;
};

void ExpectAutoruns(const std::vector<TAutorun>& AGot, const std::vector<TExpectedAutorun>& AWant) {
    // ASSERT leaves the helper on a size mismatch, before the loop could index past the end of
    // AGot; only the helper returns, and the test goes on.
    ASSERT_EQ(AGot.size(), AWant.size());
    for (std::size_t i = 0; i < AWant.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "entry " << i);
        const TAutorun& g = AGot[i];
        const TExpectedAutorun& w = AWant[i];
        EXPECT_EQ(g.Location, w.Location);
        EXPECT_EQ(g.Path, w.Path);
        EXPECT_EQ(g.Name, w.Name);
        EXPECT_EQ(g.CmdLine, w.CmdLine);
        EXPECT_EQ(g.ImageName, w.ImageName);
        EXPECT_EQ(g._Removal, w.Removal);
        // Other removal kinds store no registry key or value, so comparing those fields would pin
        // nothing.
        if (w.Removal == armRegValue || w.Removal == armRegKey) {
            EXPECT_EQ(g._Key, w.Key);
            EXPECT_EQ(g._Value, w.Value);
        }
    }
}

} // namespace

TEST(StartupCollector, EveryRegistryLocationOfEveryBase) {
    TFakeAutorunSources s;
    s.Startup.clear();
    const std::wstring cv = kCV, wl = kWL;
    // Only files added here exist. This is why the bare "gina.dll" and "notif.dll" in the registry
    // come back as full system32 paths, while the missing "c.dll" and "%SystemRoot%\\x.exe" stay
    // as written or only expanded.
    s.AddFile(L"C:\\Tools\\a.exe");
    s.AddFile(L"C:\\Windows\\system32\\gina.dll");
    s.AddFile(L"C:\\Windows\\system32\\notif.dll");
    // Browser helpers: one with its DLL, one without (not listed), one without a name (its CLSID shows).
    s.AddKey(rrLocalMachine,
             L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Browser Helper Objects\\{A}");
    // {B} has a class name but no InprocServer32 sub-key, and it is missing from the expected
    // list.
    s.AddKey(rrLocalMachine,
             L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Browser Helper Objects\\{B}");
    // {C} has a DLL but no class name, so its entry is named by the key name "{C}".
    s.AddKey(rrLocalMachine,
             L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Browser Helper Objects\\{C}");
    s.Set(rrLocalMachine, L"Software\\Classes\\CLSID\\{A}", L"", L"Helper A");
    s.Set(rrLocalMachine, L"Software\\Classes\\CLSID\\{A}\\InprocServer32", L"", L"C:\\Tools\\a.exe");
    s.Set(rrLocalMachine, L"Software\\Classes\\CLSID\\{B}", L"", L"Helper B");
    s.Set(rrLocalMachine, L"Software\\Classes\\CLSID\\{C}\\InprocServer32", L"", L"c.dll");
    // Run: strings and expandable strings (unexpanded); other types and blank names are not entries.
    s.Set(rrLocalMachine, cv + L"\\Run", L"A", L"\"C:\\Tools\\a.exe\" /min");
    // A DWORD value and, on the next line, a value whose name is only blanks both produce no
    // entry.
    s.Set(rrLocalMachine, cv + L"\\Run", L"Num", L"x", kRegDword);
    s.Set(rrLocalMachine, cv + L"\\Run", L"  ", L"C:\\Tools\\a.exe");
    // The expected row keeps this text unexpanded in CmdLine, but ImageName is
    // "C:\\Windows\\x.exe": the collector expands %SystemRoot% only to find the image.
    s.Set(rrLocalMachine, cv + L"\\Run", L"Exp", L"%SystemRoot%\\x.exe", kRegExpandSz);
    s.Set(rrLocalMachine, cv + L"\\RunOnce", L"Once", L"C:\\Tools\\a.exe");
    // RunOnceEx: the sub-keys' values, listed under the RunOnceEx key; "Depend" is not one of them.
    s.Set(rrLocalMachine, cv + L"\\RunOnceEx\\0001", L"Step", L"||C:\\Tools\\a.exe|arg");
    // The expected list has no "Dep" entry, while "Step" is listed with Path the RunOnceEx key and
    // _Key its "0001" sub-key.
    s.Set(rrLocalMachine, cv + L"\\RunOnceEx\\Depend", L"Dep", L"C:\\Tools\\a.exe");
    s.Set(rrLocalMachine, cv + L"\\RunServices", L"Svc", L"C:\\Tools\\a.exe");
    s.Set(rrLocalMachine, cv + L"\\RunServicesOnce", L"SvcOnce", L"C:\\Tools\\a.exe");
    // Shell and UserInit are expected with armNone, and UserInit before Shell. GinaDLL gets
    // armRegValue. UserInit keeps its trailing comma in both CmdLine and ImageName.
    s.Set(rrLocalMachine, wl, L"Shell", L"explorer.exe");
    s.Set(rrLocalMachine, wl, L"UserInit", L"C:\\Tools\\a.exe,");
    s.Set(rrLocalMachine, wl, L"GinaDLL", L"gina.dll");
    // Each Notify sub-key with a DLLName becomes one entry named after the sub-key, with armRegKey
    // removing the whole sub-key (empty _Value). Unlike Run, the expandable DLLName is expanded in
    // CmdLine too. NoDll, with no DLLName, is absent, and Exp is expected before Pkg although it
    // is added after it.
    s.Set(rrLocalMachine, wl + L"\\Notify\\Pkg", L"DLLName", L"notif.dll");
    s.Set(rrLocalMachine, wl + L"\\Notify\\Exp", L"DLLName", L"%SystemRoot%\\n2.dll", kRegExpandSz);
    s.AddKey(rrLocalMachine, wl + L"\\Notify\\NoDll");
    // An HKLM AppInit_DLLs of blanks only is not an entry; the HKCU one set below with a real path
    // is.
    s.Set(rrLocalMachine, L"Software\\Microsoft\\Windows NT\\CurrentVersion\\Windows", L"AppInit_DLLs",
          L"  ");
    // The boot check of the "System" base: the first string of a multi-string value.
    TRegValue boot =
        MakeRegString(L"BootExecute", std::wstring(L"autocheck autochk *\0second", 26), kRegMultiSz);
    // The first string "autocheck autochk *" is 19 characters; with its null and "second" that
    // makes the 26 passed above. The two zeros added here end the multi-string. Only the first
    // string is expected as CmdLine, and its first word as ImageName.
    boot.Data.push_back(0), boot.Data.push_back(0);
    s.SetRaw(rrLocalMachine, L"System\\CurrentControlSet\\Control\\Session Manager", boot);
    // The 32-bit view and the user's base.
    s.Set(rrLocalMachine, L"Software\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Run", L"W32",
          L"C:\\Tools\\a.exe");
    s.Set(rrCurrentUser, cv + L"\\Run", L"Mine", L"C:\\Tools\\a.exe -x");
    s.Set(rrCurrentUser, L"Software\\Microsoft\\Windows NT\\CurrentVersion\\Windows", L"AppInit_DLLs",
          L"C:\\Tools\\a.exe");

    TQalix_Startup startup(s);
    startup.RefreshData();
    const std::wstring lm = L"HKLM\\", run = L"HKLM\\" + cv + L"\\Run";
    // Order checked here: the "System" base's BootExecute first, then browser helpers, Run keys,
    // Winlogon values, Notify packages, the Wow6432Node view and the HKCU base, even though
    // BootExecute was set last.
    ExpectAutoruns(
        startup.Autoruns(),
        {
            {arlRegistry, L"HKLM\\System\\CurrentControlSet\\Control\\Session Manager", L"BootExecute",
             L"autocheck autochk *", L"autocheck", armNone, L"", L""},
            {arlBHO, L"Browser Helper Objects", L"Helper A", L"C:\\Tools\\a.exe", L"C:\\Tools\\a.exe",
             armNone},
            {arlBHO, L"Browser Helper Objects", L"{C}", L"c.dll", L"c.dll", armNone},
            {arlRegistry, run, L"A", L"\"C:\\Tools\\a.exe\" /min", L"C:\\Tools\\a.exe", armRegValue,
             cv + L"\\Run", L"A"},
            {arlRegistry, run, L"Exp", L"%SystemRoot%\\x.exe", L"C:\\Windows\\x.exe", armRegValue,
             cv + L"\\Run", L"Exp"},
            {arlRegistry, run + L"Once", L"Once", L"C:\\Tools\\a.exe", L"C:\\Tools\\a.exe", armRegValue,
             cv + L"\\RunOnce", L"Once"},
            {arlRegistry, run + L"OnceEx", L"Step", L"C:\\Tools\\a.exe arg", L"C:\\Tools\\a.exe", armRegValue,
             cv + L"\\RunOnceEx\\0001", L"Step"},
            {arlRegistry, run + L"Services", L"Svc", L"C:\\Tools\\a.exe", L"C:\\Tools\\a.exe", armRegValue,
             cv + L"\\RunServices", L"Svc"},
            {arlRegistry, run + L"ServicesOnce", L"SvcOnce", L"C:\\Tools\\a.exe", L"C:\\Tools\\a.exe",
             armRegValue, cv + L"\\RunServicesOnce", L"SvcOnce"},
            {arlRegistry, lm + wl, L"UserInit", L"C:\\Tools\\a.exe,", L"C:\\Tools\\a.exe,", armNone},
            {arlRegistry, lm + wl, L"Shell", L"explorer.exe", L"explorer.exe", armNone},
            {arlRegistry, lm + wl, L"GinaDLL", L"C:\\Windows\\system32\\gina.dll",
             L"C:\\Windows\\system32\\gina.dll", armRegValue, wl, L"GinaDLL"},
            {arlRegistry, lm + wl + L"\\Notify", L"Exp", L"C:\\Windows\\n2.dll", L"C:\\Windows\\n2.dll",
             armRegKey, wl + L"\\Notify\\Exp", L""},
            {arlRegistry, lm + wl + L"\\Notify", L"Pkg", L"C:\\Windows\\system32\\notif.dll",
             L"C:\\Windows\\system32\\notif.dll", armRegKey, wl + L"\\Notify\\Pkg", L""},
            {arlRegistry, L"HKLM\\Software\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Run", L"W32",
             L"C:\\Tools\\a.exe", L"C:\\Tools\\a.exe", armRegValue,
             L"Software\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Run", L"W32"},
            {arlRegistry, L"HKCU\\" + cv + L"\\Run", L"Mine", L"C:\\Tools\\a.exe -x", L"C:\\Tools\\a.exe",
             armRegValue, cv + L"\\Run", L"Mine"},
            {arlRegistry, L"HKCU\\Software\\Microsoft\\Windows NT\\CurrentVersion\\Windows", L"AppInit_DLLs",
             L"C:\\Tools\\a.exe", L"C:\\Tools\\a.exe", armRegValue,
             L"Software\\Microsoft\\Windows NT\\CurrentVersion\\Windows", L"AppInit_DLLs"},
        });
    // Facts of the image files that exist; none for those that do not.
    const TAutorun& a = startup.GetAutorun(3);
    // Entry 3 is Run "A", whose image exists, so hash, size and description come from the file
    // facts the sources report for that path.
    EXPECT_EQ(a.SHA1, L"SHA1-OF-C:\\Tools\\a.exe");
    EXPECT_EQ(a.Size, 1000);
    EXPECT_EQ(a.VersionInfo.Description, L"Description of C:\\Tools\\a.exe");
    // Entry 4 is Run "Exp", whose expanded image was never added: no hash and size 0, but
    // VersionInfo.FileName still names the image.
    const TAutorun& missing = startup.GetAutorun(4);
    EXPECT_TRUE(missing.SHA1.empty());
    EXPECT_EQ(missing.Size, 0);
    EXPECT_EQ(missing.VersionInfo.FileName, L"C:\\Windows\\x.exe");
}

TEST(StartupCollector, FoldersIniFilesAndTasks) {
    TFakeAutorunSources s;
    s.AddFile(L"C:\\Tools\\b.exe");
    s.AddFile(L"C:\\ProgramData\\Startup\\run.cmd");
    s.AddFile(L"C:\\Windows\\system32\\svc.exe");
    s.AddFile(L"C:\\Windows\\explorer.exe");
    // desktop.ini is skipped here and DESKTOP.INI in the next folder, so the match ignores case. A
    // non-shortcut file like run.cmd keeps its bare name as CmdLine and its full path as
    // ImageName.
    s.Folders[L"C:\\ProgramData\\Startup"] = {L"desktop.ini", L"run.cmd"};
    // B.LNK's target and arguments are joined by one space, and plain.lnk with empty arguments
    // gets no trailing space. broken.lnk has no Links entry, so it is treated like a plain file.
    s.Folders[L"C:\\Users\\me\\Startup"] = {L"B.LNK", L"DESKTOP.INI", L"plain.lnk", L"broken.lnk"};
    s.Links[L"C:\\Users\\me\\Startup\\B.LNK"] = {L"C:\\Tools\\b.exe", L"--tray"};
    s.Links[L"C:\\Users\\me\\Startup\\plain.lnk"] = {L"C:\\Tools\\b.exe", L""};
    // Blanks, no-break spaces and line breaks vanish from INI values; empty values are not entries.
    s.Texts[L"C:\\Windows\\SYSTEM.INI"] =
        L"[drivers]\r\nshell=wrong.exe\r\n[Boot]\r\nSHELL = explorer .exe\u00A0\r\nrun=   \r\n";
    // Only [Boot] shell in SYSTEM.INI counts: the [drivers] one is ignored, the key matches
    // "SHELL", and "explorer .exe" plus a no-break space reduces to the existing
    // C:\Windows\explorer.exe. Empty run= and load= are skipped and the ';' line is ignored.
    s.Texts[L"C:\\Windows\\WIN.INI"] = L"; comment\n[windows]\nload=\nrun=C:\\Tools\\b.exe\n";
    TTSTask logon{.Name = L"Updater",
                  .Path = L"\\Vendor\\Updater",
                  .ImagePath = L"%SystemRoot%\\system32\\svc.exe",
                  .Args = L"/u",
                  .Logon = true,
                  .Enabled = true};
    TTSTask boot{
        .Name = L"Root", .Path = L"\\Root", .ImagePath = L"C:\\Tools\\b.exe", .Boot = true, .Enabled = true};
    // Only enabled tasks with an image that run at logon or boot are listed: the disabled copy,
    // the copy with neither Logon nor Boot, and the imageless copy all produce no entry.
    TTSTask disabled = logon, daily = logon, noImage = logon;
    disabled.Enabled = false;
    daily.Logon = false;
    noImage.ImagePath.clear();
    s.TaskList = {logon, disabled, daily, noImage, boot};

    TQalix_Startup startup(s);
    startup.RefreshData();
    ExpectAutoruns(
        startup.Autoruns(),
        {
            {arlFolder, L"C:\\ProgramData\\Startup", L"run.cmd", L"run.cmd",
             L"C:\\ProgramData\\Startup\\run.cmd", armFile},
            {arlFolder, L"C:\\Users\\me\\Startup", L"B.LNK", L"C:\\Tools\\b.exe --tray", L"C:\\Tools\\b.exe",
             armFile},
            {arlFolder, L"C:\\Users\\me\\Startup", L"plain.lnk", L"C:\\Tools\\b.exe", L"C:\\Tools\\b.exe",
             armFile},
            {arlFolder, L"C:\\Users\\me\\Startup", L"broken.lnk", L"broken.lnk",
             L"C:\\Users\\me\\Startup\\broken.lnk", armFile},
            {arlFile, L"SYSTEM.INI", L"shell", L"explorer.exe", L"C:\\Windows\\explorer.exe", armIniValue},
            {arlFile, L"WIN.INI", L"run", L"C:\\Tools\\b.exe", L"C:\\Tools\\b.exe", armIniValue},
            {arlTaskScheduler, L"\\Vendor", L"Updater", L"C:\\Windows\\system32\\svc.exe /u",
             L"C:\\Windows\\system32\\svc.exe", armTask},
            {arlTaskScheduler, L"\\", L"Root", L"C:\\Tools\\b.exe", L"C:\\Tools\\b.exe", armTask},
        });
    // Path shows only the task's folder ("\\Vendor", or "\\" at the root); _TaskPath keeps the
    // full task path.
    EXPECT_EQ(startup.GetAutorun(6)._TaskPath, L"\\Vendor\\Updater");
    EXPECT_EQ(startup.GetAutorun(7)._TaskPath, L"\\Root");
}

TEST(StartupCollector, CommandLineToImage) {
    TFakeAutorunSources s;
    s.Startup.clear();
    s.AddFile(L"C:\\Program Files\\My App\\app.exe");
    s.AddFile(L"C:\\Windows\\system32\\rundll32.exe");
    s.AddFile(L"C:\\Windows\\notepad.exe");
    // The cases show how ImageName is found. A quoted path is taken whole. An unquoted path with
    // spaces is matched against existing files. Variables are expanded. A bare name is found in
    // system32 or the Windows folder. For a path that does not exist, the text before the first
    // blank is used. An empty command gives an empty image.
    struct TCase {
        const wchar_t *CmdLine, *Image;
    } cases[] = {
        {L"\"C:\\Program Files\\My App\\app.exe\" -a \"b c\"", L"C:\\Program Files\\My App\\app.exe"},
        {L"C:\\Program Files\\My App\\app.exe -a", L"C:\\Program Files\\My App\\app.exe"},
        {L"%ProgramFiles%\\My App\\app.exe", L"C:\\Program Files\\My App\\app.exe"},
        {L"rundll32.exe shell32.dll,Control_RunDLL", L"C:\\Windows\\system32\\rundll32.exe"},
        {L"notepad.exe", L"C:\\Windows\\notepad.exe"},
        {L"C:\\Gone\\x.exe /q", L"C:\\Gone\\x.exe"},
        {L"", L""},
    };
    const std::wstring cv = kCV;
    // Each value is named by its own command line, so names never collide; the empty case gets the
    // name "empty" because a blank name produces no entry.
    for (const TCase& c : cases)
        s.Set(rrCurrentUser, cv + L"\\Run", c.CmdLine[0] ? c.CmdLine : L"empty", c.CmdLine);
    TQalix_Startup startup(s);
    startup.RefreshData();
    // The loop pairs entries with cases by index, so it needs one entry per case, in the order the
    // values were set.
    ASSERT_EQ(startup.Count(), static_cast<int>(std::size(cases)));
    for (int i = 0; i < startup.Count(); ++i)
        EXPECT_EQ(startup.GetAutorun(i).ImageName, cases[i].Image) << startup.GetAutorun(i).CmdLine;
}

TEST(StartupCollector, RunOnceExAndIniTextRules) {
    struct TRewrite {
        const wchar_t *Data, *Command;
    } rewrites[] = {
        {L"||C:\\a.exe|arg", L"C:\\a.exe arg"},
        {L"C:\\a.dll|Entry", L"C:\\a.dll Entry"},
        {L"x||y||z|w|v", L"xy |z|w|v"},
        {L"plain", L"plain"},
    };
    // A leading "||" is dropped and the first single bar becomes a blank; "x||y||z|w|v" shows the
    // rewrite is no simple replace-all.
    for (const TRewrite& r : rewrites)
        EXPECT_EQ(RunOnceExCommand(r.Data), r.Command) << r.Data;

    // Spaces, no-break spaces, CR and LF go, but a tab stays.
    EXPECT_EQ(IniCommand(L" a b\u00A0c\r\nd\t"), L"abcd\t");
    // Section and key names match ignoring case and outer blanks ("[ Two ]", " KEY "), and values
    // are trimmed. A ';' line is a comment. "other" has no '=' and is no key. The last section
    // needs no trailing line break.
    const std::wstring ini = L"[one]\nkey=1\n[ Two ]\n ; key=commented\n KEY = 2 \nother\n[three]\nkey=3";
    EXPECT_EQ(IniValue(ini, L"two", L"key"), std::optional<std::wstring>(L"2"));
    EXPECT_EQ(IniValue(ini, L"ONE", L"Key"), std::optional<std::wstring>(L"1"));
    EXPECT_EQ(IniValue(ini, L"three", L"key"), std::optional<std::wstring>(L"3"));
    EXPECT_EQ(IniValue(ini, L"two", L"other"), std::nullopt);
    EXPECT_EQ(IniValue(ini, L"four", L"key"), std::nullopt);
}
