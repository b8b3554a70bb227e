/*
 * Checks registration and validation of settings in a TLayoutManagerValues store. Also checks the
 * sample-file helpers that name the sample file, filter processes by name, and format each sample
 * row with the same quoting rule as the journal.
 */
#include <gtest/gtest.h>
#include "core/settings/AppSettings.h"
#include "core/process/SampleFile.h"

using namespace vantora;

// 500 and 10000 are kept. 499, 100, 20000 and a text are replaced by 1000, and only then does
// ValidateRefreshInterval return true. Setting "refreshinterval" and reading "RefreshInterval"
// also shows that names ignore case.
TEST(AppSettings, RefreshIntervalOutsideRangeBecomesDefault) {
    struct Case {
        TLayoutManagerVariant Stored;
        std::int64_t Expected;
        bool Changed;
    } cases[] = {
        {std::int64_t{100}, 1000, true},     {std::int64_t{20000}, 1000, true},
        {std::int64_t{499}, 1000, true},     {std::int64_t{500}, 500, false},
        {std::int64_t{10000}, 10000, false}, {std::wstring(L"fast"), 1000, true},
    };
    for (const Case& c : cases) {
        TLayoutManagerValues values;
        RegisterAppSettings(values);
        values.SetValueByName(L"refreshinterval", c.Stored);
        EXPECT_EQ(ValidateRefreshInterval(values), c.Changed);
        EXPECT_EQ(SettingInt(values, L"RefreshInterval", -1), c.Expected);
    }
}

// A value stored before registration survives it, so registration only adds names not yet present.
// The hotkey default packs three modifier flags ORed with a key code. The sample file name comes
// from ComputerName, and the viewer path from ExeFolder.
TEST(AppSettings, RegistrationKeepsExistingValuesAndNamesAreCaseInsensitive) {
    TLayoutManagerValues values;
    values.SetValueByName(L"procMonHotKey", std::int64_t{42});
    RegisterMainSettings(values, {.ComputerName = L"BOX", .ExeFolder = L"C:\\p\\", .SystemDisk = L"C:"});
    EXPECT_EQ(SettingInt(values, L"ProcMonHotkey", 0), 42);
    EXPECT_EQ(SettingInt(values, L"WinExpHotkey", 0), 0x2000 | 0x4000 | 0x8000 | 0x7B); // Ctrl+Alt+Shift+F12
    EXPECT_EQ(SettingText(values, L"SampleFilename"), L"BOX.csv");
    EXPECT_EQ(SettingText(values, L"PEViewer"), L"C:\\p\\ZQV.exe");
    EXPECT_TRUE(SettingBool(values, L"SvcConfirm", false));
    EXPECT_EQ(values.GetValue(L"VTApiKey")->Key().size(), 12u);
    TLayoutManagerValues app;
    RegisterAppSettings(app);
    EXPECT_TRUE(SettingBool(app, L"MUSOnline", false));
    EXPECT_TRUE(SettingBool(app, L"InternetCheck", false));
    // Nothing is contacted by the update check until an address is set.
    EXPECT_EQ(SettingText(app, L"UpdateCheckURL"), L"");
    // RegisterAppSettings adds eight names to an empty store.
    EXPECT_EQ(app.Count(), 8u);
}

// With the per-day flag, an underscore and eight date digits go before the extension. A name
// without an extension just gets them at the end, and a dot in a folder name is not taken for an
// extension.
TEST(SampleFile, DayFileNameAndFilter) {
    const TDateTime jan31 = *TryEncodeDate(2024, 1, 31);
    EXPECT_EQ(SampleFilePath(L"C:\\x\\pc.csv", true, jan31), L"C:\\x\\pc_20240131.csv");
    EXPECT_EQ(SampleFilePath(L"C:\\x.d\\pc", true, jan31), L"C:\\x.d\\pc_20240131");
    EXPECT_EQ(SampleFilePath(L"C:\\x\\pc.csv", false, jan31), L"C:\\x\\pc.csv");

    // The filter list drops empty items between commas and compares names ignoring case. A process
    // with ID 0 passes although its name is not listed, and an empty filter passes everything.
    TSampleSettings s;
    s.ProcFilter = ParseSampleProcFilter(L"notepad.exe,,CMD.EXE");
    ASSERT_EQ(s.ProcFilter.size(), 2u);
    EXPECT_TRUE(SampleIncluded(s, {.ID = 7, .Name = L"cmd.exe"}));
    EXPECT_FALSE(SampleIncluded(s, {.ID = 8, .Name = L"explorer.exe"}));
    EXPECT_TRUE(SampleIncluded(s, {.ID = 0, .Name = L"System Idle"}));
    EXPECT_TRUE(SampleIncluded(TSampleSettings{}, {.ID = 8, .Name = L"explorer.exe"}));
}

TEST(SampleFile, FieldsThatWouldBreakARowAreQuoted) {
    EXPECT_EQ(SampleField(L"plain text"), L"plain text");
    EXPECT_EQ(SampleField(L"a;b"), L"\"a;b\"");
    EXPECT_EQ(SampleField(L"say \"hi\""), L"\"say \"\"hi\"\"\"");
    EXPECT_EQ(SampleField(L"two\r\nlines"), L"\"two\r\nlines\"");

    TSampleRecord r{.ID = 12,
                    .SessionID = 1,
                    .Name = L"cmd.exe",
                    .CPUUsage = 1.5,
                    .MemUsage = 4096,
                    .CreateTime = *TryEncodeDate(2024, 1, 31),
                    .CommandLine = L"cmd /c \"echo a;b\""};
    // Row order is sample time, session id, process id, name, CPU, memory, creation time and
    // command line. Times are written as year-month-day and hours:minutes:seconds. Only the
    // command line needs quoting here.
    EXPECT_EQ(FormatSampleLine(*TryEncodeDate(2024, 2, 1), r),
              L"2024-02-01 00:00:00;1;12;cmd.exe;1.5;4096;2024-01-31 00:00:00;\"cmd /c \"\"echo a;b\"\"\"");
}
