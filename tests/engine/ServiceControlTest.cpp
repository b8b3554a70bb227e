// Our own test service installed under wine64: listed by the monitor with its configuration, then started,
// paused, continued, stopped with a dependant of its own and deleted, each change seen within one pass.
#include "core/services/ServiceDependants.h"
#include "engine/ServiceControl.h"
#include "engine/SvcListMon.h"
#include "platform/services/ServiceManager.h"
#include "tests/support/InstalledService.h"
#include "tests/support/TestSynchronizer.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <atomic>

using namespace vantora;

namespace {

// Every test service is named with this prefix, and so is the missing-service name in
// FailuresLeaveTheSystemError, so that name cannot match a real service.
const std::wstring kPrefix = L"VantoraTestSvc";

// The test service installed under kPrefix, the process id and ASuffix.
class TEngineTestService : public test::TInstalledService {
public:
    // A non-empty ADependsOn is passed on as the service this one depends on; the tree test passes
    // another test service's Name(), and the monitor's DependOnService then reports exactly that
    // name.
    explicit TEngineTestService(const std::wstring& ASuffix, const std::wstring& ADependsOn = {})
        : test::TInstalledService(kPrefix, ASuffix, ADependsOn) {}
};

// The monitor in auto-suspend mode: every Pass() is one pass of its thread, finished with OnInterval.
struct ServiceControl : testing::Test {
    // Runs once for the whole suite and removes any service still present under kPrefix, so
    // Installed() and the listing checks do not meet stale entries.
    static void SetUpTestSuite() { test::RemoveServicesOf(kPrefix); }

    test::TDirectSynchronizer FSync;
    TSvcListMonThread FMon{&FSync};
    // Atomic because the OnInterval callback increments it while the test thread reads it inside
    // Eventually.
    std::atomic<int> FPasses{0};

    void SetUp() override {
        // Set before the first Resume, so the monitor waits between the passes the test asks for.
        FMon.SetAutoSuspend(true);
        FMon.SetOnInterval([this](TSvcListMonThread&) { ++FPasses; });
    }
    void Pass() {
        // Taking the count before Resume and waiting for any increase means a pass that ends
        // before Eventually starts polling is still noticed.
        const int before = FPasses;
        FMon.Resume();
        // A failed ASSERT here returns only from Pass, not from the calling test, which then goes
        // on reading the monitor's previous list.
        ASSERT_TRUE(test::Eventually([&] { return FPasses > before; }));
    }
    // Runs a fresh pass before reading, so the status reflects the service manager after the
    // preceding control call; the "within one pass" checks depend on this.
    std::uint32_t StateSeen(const std::wstring& AName) {
        Pass();
        return FMon.GetRecordByName(AName).Status;
    }
};

} // namespace

TEST_F(ServiceControl, InstalledServiceIsListedWithItsConfiguration) {
    TEngineTestService svc(L"Cfg");
    ASSERT_TRUE(svc.Installed());
    Pass();
    const TServiceRecord r = FMon.GetRecordByName(svc.Name());
    ASSERT_EQ(r.Name, svc.Name());
    EXPECT_EQ(r.DisplayName, L"Vantora test Cfg");
    EXPECT_EQ(r.Typ, TServiceType::svcOwnProcess);
    EXPECT_EQ(r._Typ, DWORD(SERVICE_WIN32_OWN_PROCESS));
    EXPECT_EQ(r.StartUp, SERVICE_DEMAND_START);
    EXPECT_EQ(r.Status, ssStopped);
    EXPECT_EQ(r.PID, 0u);
    // The command line keeps the quotes and the -service argument, while ImageName below must be
    // the bare executable path.
    EXPECT_EQ(r.CmdLine, L"\"" + test::TestServiceExe() + L"\" -service");
    // PrintToString puts the actual image name in the failure message.
    EXPECT_TRUE(r.ImageName == test::TestServiceExe()) << "image " << testing::PrintToString(r.ImageName);
    EXPECT_GT(r.Size, 0);
    EXPECT_EQ(r.VersionInfo.Description, L"Vantora test service");
    EXPECT_EQ(r.VersionInfo.CompanyName, L"Vantora Test Makers");
    EXPECT_EQ(r.Description, L"Test service Cfg of the Vantora tests");
    EXPECT_GT(r.Installed, 0);
    // New is true only in the first pass that sees the service; the second Pass below clears it.
    EXPECT_TRUE(r.New);
    Pass();
    EXPECT_FALSE(FMon.GetRecordByName(svc.Name()).New);
}

TEST_F(ServiceControl, StartPauseContinueStopAndDeleteAreSeenWithinOnePass) {
    TEngineTestService svc(L"Life");
    ASSERT_TRUE(svc.Installed());
    Pass();
    ASSERT_EQ(FMon.GetRecordByName(svc.Name()).Status, ssStopped);

    ASSERT_TRUE(SvcStart(svc.Name(), true));
    EXPECT_EQ(StateSeen(svc.Name()), ssRunning);
    const TServiceRecord running = FMon.GetRecordByName(svc.Name());
    EXPECT_NE(running.PID, 0u);
    // Both control flags must be reported while the service runs, before SvcPause is tried.
    EXPECT_TRUE(running.ControlsAccepted & SERVICE_ACCEPT_STOP);
    EXPECT_TRUE(running.ControlsAccepted & SERVICE_ACCEPT_PAUSE_CONTINUE);
    // For an own-process service, the process hosts only this one service, listed by name and
    // display name.
    const TServiceNameList hosted = FMon.GetServicesByPID(running.PID);
    EXPECT_EQ(hosted, (TServiceNameList{{svc.Name(), L"Vantora test Life"}}));

    EXPECT_TRUE(SvcPause(svc.Name(), true));
    EXPECT_EQ(StateSeen(svc.Name()), ssPaused);
    EXPECT_TRUE(SvcContinue(svc.Name(), true));
    EXPECT_EQ(StateSeen(svc.Name()), ssRunning);
    EXPECT_TRUE(SvcStop(svc.Name(), true));
    EXPECT_EQ(StateSeen(svc.Name()), ssStopped);
    // The PID goes back to 0 once the service has stopped.
    EXPECT_EQ(FMon.GetRecordByName(svc.Name()).PID, 0u);

    EXPECT_TRUE(SvcUninstall(svc.Name()));
    // The manager removes it once the service's process has ended, which a loaded machine takes a while for.
    ASSERT_TRUE(test::Eventually([&] { return !test::ServiceListed(svc.Name()); }));
    Pass();
    // An empty Name is how a lookup reports that no record exists.
    EXPECT_EQ(FMon.GetRecordByName(svc.Name()).Name, L"");
}

TEST_F(ServiceControl, StopAndRestartATreeWithItsDependant) {
    TEngineTestService base(L"Base");
    TEngineTestService dependant(L"Dep", base.Name());
    // A service whose dependency merely starts with the base's name must never be taken for a dependant.
    TEngineTestService lookalike(L"BaseX");
    TEngineTestService lookalikeDependant(L"DepX", lookalike.Name());
    ASSERT_TRUE(base.Installed() && dependant.Installed() && lookalike.Installed() &&
                lookalikeDependant.Installed());

    // All four are started so that the states after SvcStopTree show which services the tree stop
    // took with it.
    for (const auto* s : {&base, &dependant, &lookalike, &lookalikeDependant})
        ASSERT_TRUE(SvcStart(s->Name(), true));
    Pass();
    EXPECT_EQ(FMon.GetRecordByName(dependant.Name()).DependOnService, base.Name());
    EXPECT_EQ(FMon.GetServiceDependants(base.Name()),
              (TServiceNameList{{dependant.Name(), L"Vantora test Dep"}}));

    // With the third argument true, the same dependant comes back by its display name instead of
    // its service name.
    EXPECT_EQ(SvcCollectDependants(base.Name(), true, false), std::vector<std::wstring>{dependant.Name()});
    EXPECT_EQ(SvcCollectDependants(base.Name(), true, true), std::vector<std::wstring>{L"Vantora test Dep"});

    std::vector<std::wstring> list = SvcCollectDependants(base.Name(), true, false);
    // The list is collected while the dependant still runs and is handed to SvcStopTree together
    // with the base.
    EXPECT_TRUE(SvcStopTree(base.Name(), list, true));
    EXPECT_EQ(StateSeen(base.Name()), ssStopped);
    EXPECT_EQ(FMon.GetRecordByName(dependant.Name()).Status, ssStopped);
    EXPECT_EQ(FMon.GetRecordByName(lookalike.Name()).Status, ssRunning);
    EXPECT_EQ(FMon.GetRecordByName(lookalikeDependant.Name()).Status, ssRunning);
    // Stopped dependants are left out when only running ones are asked for.
    EXPECT_TRUE(SvcCollectDependants(base.Name(), true, false).empty());
    // After the stop, only the false first argument still finds the dependant, so the restart list
    // has to be collected this way.
    EXPECT_EQ(SvcCollectDependants(base.Name(), false, false), std::vector<std::wstring>{dependant.Name()});

    list = SvcCollectDependants(base.Name(), false, false);
    EXPECT_TRUE(SvcRestartTree(base.Name(), list));
    EXPECT_EQ(StateSeen(base.Name()), ssRunning);
    EXPECT_EQ(FMon.GetRecordByName(dependant.Name()).Status, ssRunning);
}

TEST_F(ServiceControl, FailuresLeaveTheSystemError) {
    const std::wstring missing = kPrefix + L"_does_not_exist";
    // The unary plus turns each captureless lambda into a plain function pointer, so the
    // initializer list has a single element type.
    for (auto op : {+[](const std::wstring& n) { return SvcStart(n, true); },
                    +[](const std::wstring& n) { return SvcStop(n, false); },
                    +[](const std::wstring& n) { return SvcPause(n, true); },
                    +[](const std::wstring& n) { return SvcUninstall(n); }}) {
        ::SetLastError(0);
        // SetLastError(0) just before each call shows that the error code comes from that failing
        // call.
        EXPECT_FALSE(op(missing));
        EXPECT_EQ(::GetLastError(), DWORD(ERROR_SERVICE_DOES_NOT_EXIST));
    }
    TEngineTestService svc(L"Err");
    ASSERT_TRUE(svc.Installed());
    // The service is installed but never started, so stopping it fails with not-active rather than
    // not-exist.
    EXPECT_FALSE(SvcStop(svc.Name(), true)); // not running
    EXPECT_EQ(::GetLastError(), DWORD(ERROR_SERVICE_NOT_ACTIVE));
    // An unknown base yields an empty list rather than an error.
    EXPECT_TRUE(SvcCollectDependants(missing, false, false).empty());
}
