/*
 * Checks the functions behind the service list and its commands. These cover the cell text per
 * column; the status, startup, account and error-control names; the type and name filter; row
 * colours; which commands a record enables; the startup menu items; and column ordering. Each test
 * builds TServiceRecord values by hand. CPU figures come from a separate THostFacts passed by
 * pointer, where null stands for an unknown host.
 */
#include "core/services/ServiceColumns.h"
#include "core/services/ServiceCommands.h"
#include <gtest/gtest.h>

using namespace vantora;

namespace {

// A running, automatic own-process service with a PID, a lower-case account name and a file
// description. Tests copy it and change single fields.
TServiceRecord SvcColumnsRecord() {
    TServiceRecord r;
    r.Name = L"Spooler";
    r.DisplayName = L"Print Spooler";
    r.Typ = TServiceType::svcOwnProcess;
    r.Status = ssRunning;
    r.StartUp = 2;
    r.PID = 1234;
    r.ObjectName = L"NT AUTHORITY\\localService";
    r.ErrCtrl = 1;
    r.ControlsAccepted = 1;
    r.VersionInfo.Description = L"Spooler SubSystem App";
    return r;
}

} // namespace

TEST(ServiceColumns, CellTexts) {
    TServiceRecord r = SvcColumnsRecord();
    // The first THostFacts field feeds the CPU column, so 12.345 shows as "12.35".
    const THostFacts host{12.345, 0};
    struct TCase {
        int Column;
        const wchar_t* Text;
    };
    // The log-on column drops the domain and capitalises the account, so "NT
    // AUTHORITY\\localService" becomes "LocalService". This record has no install or reputation
    // text.
    for (const TCase& c : {TCase{scPID, L"1234"},
                           {scType, L"Own Process"},
                           {scStatus, L"Started"},
                           {scStartup, L"Automatic"},
                           {scLogOnAs, L"LocalService"},
                           {scCPU, L"12.35"},
                           {scErrorControl, L"Normal"},
                           {scInstalled, L""},
                           {scVirusTotal, L""}})
        EXPECT_EQ(ServiceColumnText(r, c.Column, &host), c.Text) << c.Column;
    // Idle hosts, stopped services and unknown hosts show no CPU; a stopped service no PID.
    const THostFacts idle{0.01, 0};
    // A host at 0.01 shows no CPU text, and neither does a null host.
    EXPECT_EQ(ServiceColumnText(r, scCPU, &idle), L"");
    EXPECT_EQ(ServiceColumnText(r, scCPU, nullptr), L"");
    // PID 0 marks the service as stopped, which blanks both the PID and CPU columns.
    r.PID = 0;
    EXPECT_EQ(ServiceColumnText(r, scPID, &host), L"");
    EXPECT_EQ(ServiceColumnText(r, scCPU, &host), L"");
    // A record without a name shows nothing at all.
    r.Name.clear();
    // Even the display-name column, whose field is still set, is blank once the name is empty.
    EXPECT_EQ(ServiceColumnText(r, scDisplayName, &host), L"");
}

// Status text and status name differ (Started against Running), and codes 0 and 8 give empty text.
// Startup text appends the delayed and trigger flags in brackets, joined by a comma; start type 9
// gives empty text. An error-control code without a name shows as its number.
TEST(ServiceColumns, StatusStartupAndAccountTexts) {
    EXPECT_EQ(ServiceStatusText(ssRunning), L"Started");
    EXPECT_EQ(ServiceStatusName(ssRunning), L"Running");
    EXPECT_EQ(ServiceStatusName(ssPausePending), L"Pause/Pending");
    EXPECT_EQ(ServiceStatusText(0), L"");
    EXPECT_EQ(ServiceStatusText(8), L"");
    EXPECT_EQ(ServiceStartupText(2, true, true), L"Automatic (Delayed Start,Trigger Start)");
    EXPECT_EQ(ServiceStartupText(3, false, true), L"Manual (Trigger Start)");
    EXPECT_EQ(ServiceStartupText(2, true, false), L"Automatic (Delayed Start)");
    EXPECT_EQ(ServiceStartupText(9, false, false), L"");
    EXPECT_EQ(ServiceLogOnAs(L"LocalSystem"), L"LocalSystem");
    EXPECT_EQ(ServiceLogOnAs(L"\\Driver\\disk"), L"Disk");
    EXPECT_EQ(ServiceLogOnAs(L""), L"");
    EXPECT_EQ(ServiceErrorControlName(0), L"Ignore");
    EXPECT_EQ(ServiceErrorControlName(7), L"7");
}

// ServiceFilterTypes picks a type set by index: 0 for services, 1 for drivers and 2 for all. With
// an empty name, a record passes only if its type is in the set, so the unknown and
// desktop-interactive types appear only under all.
TEST(ServiceColumns, TypeAndNameFilter) {
    TServiceRecord svc = SvcColumnsRecord();
    TServiceRecord driver = svc;
    driver.Name = L"Disk";
    driver.DisplayName = L"Disk Driver";
    driver.Typ = TServiceType::svcKernelDriver;
    driver.VersionInfo.Description = L"PnP Disk Driver";
    TServiceRecord perUser = svc;
    perUser.Typ = TServiceType::svcUnknown;
    TServiceRecord interactive = svc;
    interactive.Typ = TServiceType::svcDesktopInteractiveProcess;

    const TServiceTypes services = ServiceFilterTypes(0), drivers = ServiceFilterTypes(1),
                        all = ServiceFilterTypes(2);
    EXPECT_EQ(services.Mask(), 864);
    EXPECT_EQ(drivers.Mask(), 30);
    EXPECT_EQ(all.Mask(), 1023);
    EXPECT_TRUE(PassesServiceFilter(svc, services, L""));
    EXPECT_FALSE(PassesServiceFilter(driver, services, L""));
    EXPECT_TRUE(PassesServiceFilter(driver, drivers, L""));
    EXPECT_FALSE(PassesServiceFilter(perUser, services, L""));
    EXPECT_FALSE(PassesServiceFilter(interactive, services, L""));
    EXPECT_TRUE(PassesServiceFilter(perUser, all, L""));
    EXPECT_TRUE(PassesServiceFilter(interactive, all, L""));
    // A name filter searches every type: display name, name and file description, without regard to case.
    EXPECT_TRUE(PassesServiceFilter(driver, services, L"pnp disk"));
    EXPECT_TRUE(PassesServiceFilter(driver, services, L"DISK"));
    EXPECT_TRUE(PassesServiceFilter(svc, drivers, L"spooler"));
    // No field of svc contains "disk", so the name rejects it even under all types.
    EXPECT_FALSE(PassesServiceFilter(svc, all, L"disk"));
}

// Selection wins over everything. Otherwise disabled startup (4) wins over running, a running
// record takes the light or dark running colour depending on the third argument, and any other
// record keeps the normal colour.
TEST(ServiceColumns, RowColours) {
    TServiceRecord r = SvcColumnsRecord();
    const TColorRef normal = MakeColorRef(1, 2, 3), selection = MakeColorRef(4, 5, 6);
    EXPECT_EQ(ServiceRowTextColor(r, false, false, normal, selection), kServiceRunningLight);
    EXPECT_EQ(ServiceRowTextColor(r, false, true, normal, selection), kServiceRunningDark);
    EXPECT_EQ(ServiceRowTextColor(r, true, false, normal, selection), selection);
    r.StartUp = 4; // disabled wins over running
    EXPECT_EQ(ServiceRowTextColor(r, false, false, normal, selection), kServiceDisabledColor);
    r.StartUp = 3;
    r.Status = ssStopped;
    EXPECT_EQ(ServiceRowTextColor(r, false, true, normal, selection), normal);
}

// The control caption is Stop for running and paused services and Start for stopped and
// start-pending ones. Control needs a stopped service that is not disabled, or a running or paused
// one accepting stop. Pause/resume needs that acceptance, a start type other than disabled, and a
// running or paused state; it reads Resume when paused. Restart needs a running or paused service
// accepting stop, even when disabled. Only stopped services can be uninstalled.
TEST(ServiceCommands, StateFollowsStatusStartTypeAndAcceptedControls) {
    struct TCase {
        std::uint32_t Status;
        std::int32_t StartUp;
        std::uint32_t Accepted;
        bool Control, Pause, Restart, Uninstall;
        const wchar_t *ControlCaption, *PauseCaption;
    };
    const TCase cases[] = {
        {ssStopped, 3, 0, true, false, false, true, L"Start", L"Pause"},
        {ssRunning, 3, 1, true, true, true, false, L"Stop", L"Pause"},
        {ssPaused, 3, 1, true, true, true, false, L"Stop", L"Resume"},
        // Running without accepting stop: nothing to control.
        {ssRunning, 2, 0, false, false, false, false, L"Stop", L"Pause"},
        // Disabled: neither start nor pause, but a running one may still be restarted.
        {ssStopped, 4, 0, false, false, false, true, L"Start", L"Pause"},
        {ssRunning, 4, 1, false, false, true, false, L"Stop", L"Pause"},
        // Pending states take no command.
        {ssStartPending, 3, 1, false, false, false, false, L"Start", L"Pause"},
    };
    for (const TCase& c : cases) {
        TServiceRecord r;
        r.Status = c.Status;
        r.StartUp = c.StartUp;
        r.ControlsAccepted = c.Accepted;
        const TServiceCommandState s = ServiceCommandState(r);
        SCOPED_TRACE(testing::Message() << "status " << c.Status << " start " << c.StartUp);
        EXPECT_EQ(s.Control, c.Control);
        EXPECT_EQ(s.PauseResume, c.Pause);
        EXPECT_EQ(s.Restart, c.Restart);
        EXPECT_EQ(s.Uninstall, c.Uninstall);
        EXPECT_EQ(s.ControlCaption, c.ControlCaption);
        EXPECT_EQ(s.PauseCaption, c.PauseCaption);
    }
}

// StartupItem indexes kServiceStartupItems, and automatic start with the delay flag selects the
// delayed item. Each item's tag is its start type, except tag -2, which maps to type 2. Only the
// Automatic (Delayed) item sets the delay.
TEST(ServiceCommands, StartupItems) {
    TServiceRecord r;
    r.StartUp = 2;
    r.Delayed = true;
    EXPECT_STREQ(kServiceStartupItems[ServiceCommandState(r).StartupItem].Caption, L"Automatic (Delayed)");
    r.Delayed = false;
    EXPECT_STREQ(kServiceStartupItems[ServiceCommandState(r).StartupItem].Caption, L"Automatic");
    r.StartUp = 4;
    EXPECT_STREQ(kServiceStartupItems[ServiceCommandState(r).StartupItem].Caption, L"Disabled");
    // "Automatic (Delayed)" sets automatic with the delay; every other item clears the delay.
    for (const TServiceStartupItem& item : kServiceStartupItems) {
        EXPECT_EQ(StartupItemDelayed(item.Tag), std::wstring(item.Caption) == L"Automatic (Delayed)");
        EXPECT_EQ(StartupItemType(item.Tag), item.Tag == -2 ? 2 : item.Tag);
    }
}

// Columns compare underlying values: PID and install value as numbers, and display names without
// regard to case (alpha before Beta, which ordinal comparison would reverse). CPU uses each
// record's own host facts.
TEST(ServiceColumns, OrderByColumnOnTheRecords) {
    TServiceRecord a = SvcColumnsRecord(), b = SvcColumnsRecord();
    a.PID = 9;
    b.PID = 10;
    a.DisplayName = L"alpha";
    b.DisplayName = L"Beta";
    a.Installed = 45001;
    b.Installed = 45000;
    const THostFacts busy{50, 0}, idle{1, 0};
    EXPECT_LT(CompareServiceColumn(a, b, scPID, nullptr, nullptr), 0); // as numbers, not as "9" > "10"
    EXPECT_LT(CompareServiceColumn(a, b, scDisplayName, nullptr, nullptr), 0);
    EXPECT_GT(CompareServiceColumn(a, b, scInstalled, nullptr, nullptr), 0);
    // a on the busy host sorts above b on the idle one.
    EXPECT_GT(CompareServiceColumn(a, b, scCPU, &busy, &idle), 0);
    b.PID = 0; // a stopped service has no CPU, whatever its old host did
    EXPECT_GT(CompareServiceColumn(a, b, scCPU, &idle, &busy), 0);
    // Equal records compare as 0.
    EXPECT_EQ(CompareServiceColumn(a, a, scStartup, nullptr, nullptr), 0);
}
