// The service list monitor driven by a service source of the test's own: change detection, forced refresh,
// the sweep, and what a failing service manager leaves.
#include "engine/SvcListMon.h"
#include "tests/support/TestSynchronizer.h"
#include <gtest/gtest.h>
#include <atomic>
#include <map>
#include <set>

using namespace vantora;

namespace {

// One fake service: its enumeration data (display name and state) and the details QueryDetails
// returns for it.
struct TFakeService {
    std::wstring DisplayName;
    DWORD State = SERVICE_STOPPED;
    TServiceDetails Details;
};

// Every answer is read from the shared TState at call time, so the test's edits between
// RefreshData calls show in the next pass; it records the requested type mask and counts detail
// queries per name.
class TFakeServiceSource : public IServiceSource {
public:
    // Shared with the test, which keeps changing it while the monitor owns the source.
    struct TState {
        // The monitor's GetList follows this order, as Names() checks.
        std::vector<std::pair<std::wstring, TFakeService>> Services; // enumeration order
        std::set<std::wstring> Files;
        // OpenFails makes Open return false; EnumerateFails makes Enumerate return nullopt after
        // the mask is recorded.
        bool OpenFails = false, EnumerateFails = false;
        // Names listed here still enumerate but make QueryDetails fail.
        std::set<std::wstring> Unopenable;
        // Counted on every QueryDetails call, including failing ones, so a test can prove which
        // services were re-read in a pass.
        std::map<std::wstring, int> DetailQueries;
        std::uint32_t LastMask = 0;
    };
    explicit TFakeServiceSource(std::shared_ptr<TState> AState) : FState(std::move(AState)) {}

    bool Open() override { return !FState->OpenFails; }
    void Close() override {}
    std::optional<std::vector<TServiceEntry>> Enumerate(std::uint32_t ATypeMask) override {
        FState->LastMask = ATypeMask;
        if (FState->EnumerateFails) return std::nullopt;
        std::vector<TServiceEntry> list;
        for (const auto& [name, s] : FState->Services)
            list.push_back({name, s.DisplayName, s.State});
        return list;
    }
    std::optional<TServiceDetails> QueryDetails(const std::wstring& AName) override {
        ++FState->DetailQueries[AName];
        if (FState->Unopenable.count(AName)) return std::nullopt;
        for (const auto& [name, s] : FState->Services)
            if (name == AName) return s.Details;
        return std::nullopt;
    }
    std::optional<TDateTime> InstalledTime(const std::wstring& AName) override {
        // Only "NoKey" has no installed time; every other name gets 45000.5.
        if (AName == L"NoKey") return std::nullopt;
        return 45000.5;
    }
    bool IsFile(const std::wstring& APath) override { return FState->Files.count(APath) > 0; }
    // The size is the path length, so "C:\Program Files\A\a.exe" gives 24, and ImageIndex 7 tells
    // a found image apart from the default index 3.
    TServiceImageFacts ReadImageFacts(const std::wstring& APath) override {
        TServiceImageFacts f;
        f.Size = std::int64_t(APath.size());
        f.ImageIndex = 7;
        TVersionInfo v;
        v.FileName = APath;
        f.VersionInfo = v;
        return f;
    }
    // B's "\SystemRoot\system32\drivers\b.sys" must come out as
    // "C:\Windows\system32\drivers\b.sys" with this directory.
    std::wstring WindowsDirectory() override { return L"C:\\Windows\\"; }
    // Used when a service has no image file, as for NoKey.
    std::int32_t DefaultImageIndex() override { return 3; }

private:
    std::shared_ptr<TState> FState;
};

// Builds a demand-start, own-process service whose description is "About " plus its display name;
// ControlsAccepted is SERVICE_ACCEPT_STOP only when a non-zero PID is given, otherwise 0.
TFakeService Service(const wchar_t* ADisplay, DWORD AState, const wchar_t* ACmdLine,
                     std::vector<std::wstring> ADeps = {}, DWORD APid = 0) {
    TFakeService s;
    s.DisplayName = ADisplay;
    s.State = AState;
    TServiceConfig c;
    c.Type = SERVICE_WIN32_OWN_PROCESS;
    c.StartType = SERVICE_DEMAND_START;
    c.BinaryPath = ACmdLine;
    c.Dependencies = std::move(ADeps);
    s.Details.Config = c;
    s.Details.Description = std::wstring(L"About ") + ADisplay;
    s.Details.PID = APid;
    s.Details.ControlsAccepted = APid ? SERVICE_ACCEPT_STOP : 0;
    return s;
}

struct SvcListMon : testing::Test {
    // Declared before FMon so it is initialized first, since FMon's initializer creates the source
    // from it.
    std::shared_ptr<TFakeServiceSource::TState> FState = std::make_shared<TFakeServiceSource::TState>();
    // With a null synchronizer the tests call RefreshData directly; the monitor owns the source,
    // while the fixture keeps changing the same state through FState.
    TSvcListMonThread FMon{nullptr, std::make_unique<TFakeServiceSource>(FState)};

    // Returns a reference so the test can edit a service in place; an unknown name throws
    // out_of_range.
    TFakeService& Svc(const std::wstring& AName) {
        for (auto& [n, s] : FState->Services)
            if (n == AName) return s;
        throw std::out_of_range("no such fake service");
    }
    std::vector<std::wstring> Names() {
        std::vector<std::wstring> names;
        for (const auto& r : FMon.GetList())
            names.push_back(r.Name);
        return names;
    }
};

} // namespace

TEST_F(SvcListMon, NewChangedAndVanishedServices) {
    FState->Files = {L"C:\\Program Files\\A\\a.exe", L"C:\\Windows\\system32\\drivers\\b.sys"};
    FState->Services = {
        {L"A", Service(L"Alpha", SERVICE_STOPPED, L"C:\\Program Files\\A\\a.exe -service")},
        {L"B", Service(L"Beta", SERVICE_RUNNING, L"\\SystemRoot\\system32\\drivers\\b.sys")},
        {L"NoKey", Service(L"No key", SERVICE_STOPPED, L"")},
    };
    // Making B a kernel driver lets the type and the count per type tell it apart from A.
    Svc(L"B").Details.Config->Type = SERVICE_KERNEL_DRIVER;
    FMon.RefreshData();
    EXPECT_EQ(FState->LastMask, 0x13Fu);
    ASSERT_EQ(Names(), (std::vector<std::wstring>{L"A", L"B", L"NoKey"}));
    TServiceRecord a = FMon.GetRecord(0);
    EXPECT_TRUE(a.New);
    EXPECT_EQ(a.DisplayName, L"Alpha");
    EXPECT_EQ(a.Description, L"About Alpha");
    EXPECT_EQ(a.Typ, TServiceType::svcOwnProcess);
    EXPECT_EQ(a.StartUp, 3);
    EXPECT_EQ(a.CmdLine, L"C:\\Program Files\\A\\a.exe -service");
    EXPECT_EQ(a.ImageName, L"C:\\Program Files\\A\\a.exe");
    EXPECT_EQ(a.VersionInfo.FileName, L"C:\\Program Files\\A\\a.exe");
    EXPECT_EQ(a.Size, 24); // the fake reports the path length as size
    EXPECT_EQ(a._ImageIndex, 7);
    EXPECT_EQ(a.Installed, 45000.5);
    // Looking up "b" finds B, so name lookup ignores case.
    TServiceRecord b = FMon.GetRecordByName(L"b");
    EXPECT_EQ(b.Typ, TServiceType::svcKernelDriver);
    EXPECT_EQ(b.ImageName, L"C:\\Windows\\system32\\drivers\\b.sys");
    TServiceRecord none = FMon.GetRecordByDisplayName(L"No key");
    // With no file and no installed time, NoKey gets a single-space image name, size 0, the
    // default index 3 and Installed 0.
    EXPECT_EQ(none.ImageName, L" ");
    EXPECT_EQ(none.Size, 0);
    EXPECT_EQ(none._ImageIndex, 3); // the default icon
    EXPECT_EQ(none.Installed, 0);
    EXPECT_EQ(FMon.GetRecordCount(TServiceTypes().Include(TServiceType::svcKernelDriver)), 1u);

    // Unchanged services cost no detail query; a changed state re-reads PID and controls in the same pass.
    FState->DetailQueries.clear();
    // C is added, A changes state and gains PID 1234, B is deleted and NoKey stays as it was; only
    // A and C may be queried.
    FState->Services.emplace_back(L"C", Service(L"Gamma", SERVICE_STOPPED, L""));
    Svc(L"A") = Service(L"Alpha", SERVICE_RUNNING, L"C:\\Program Files\\A\\a.exe -service", {}, 1234);
    FState->Services.erase(FState->Services.begin() + 1); // B is deleted
    FMon.RefreshData();
    // Survivors keep enumeration order and the new service comes last.
    EXPECT_EQ(Names(), (std::vector<std::wstring>{L"A", L"NoKey", L"C"}));
    EXPECT_EQ(FState->DetailQueries, (std::map<std::wstring, int>{{L"A", 1}, {L"C", 1}}));
    a = FMon.GetRecord(0);
    EXPECT_FALSE(a.New);
    EXPECT_EQ(a.Status, ssRunning);
    EXPECT_EQ(a.PID, 1234u);
    EXPECT_EQ(a.ControlsAccepted, DWORD(SERVICE_ACCEPT_STOP));
    EXPECT_TRUE(FMon.GetRecord(2).New);
    EXPECT_EQ(FMon.GetServicesByPID(1234), (TServiceNameList{{L"A", L"Alpha"}}));

    // A configuration change under the same state shows only after a forced refresh of that service.
    Svc(L"A").Details.Description = L"Changed";
    FMon.RefreshData();
    // The state is unchanged, so no details are re-read and the old description stays.
    EXPECT_EQ(FMon.GetRecord(0).Description, L"About Alpha");
    FMon.SetServiceRefresh(0);
    // An index past the end of the list is ignored, without affecting index 0.
    FMon.SetServiceRefresh(99); // ignored
    FMon.RefreshData();
    EXPECT_EQ(FMon.GetRecord(0).Description, L"Changed");
    // The force flag is cleared by the pass that honoured it.
    EXPECT_FALSE(FMon.GetRecord(0)._ForceRefresh);

    EXPECT_EQ(FMon.GetRecordByName(L"nothing").Name, L"");
    // Index 3 is one past the three records and yields an empty record.
    EXPECT_EQ(FMon.GetRecord(3).Name, L"");
}

TEST_F(SvcListMon, AFailingServiceManagerKeepsTheLastList) {
    FState->Services = {{L"A", Service(L"Alpha", SERVICE_RUNNING, L"")},
                        {L"B", Service(L"Beta", SERVICE_STOPPED, L"")}};
    FMon.RefreshData();
    ASSERT_EQ(FMon.RecordCount(), 2u);
    const auto before = FMon.GetList();

    FState->OpenFails = true;
    FMon.RefreshData();
    // A failed Open keeps the previous list.
    EXPECT_EQ(FMon.RecordCount(), 2u);
    FState->OpenFails = false;
    FState->EnumerateFails = true;
    FMon.RefreshData();
    ASSERT_EQ(FMon.RecordCount(), 2u);
    // After a failed Enumerate the records are neither marked New again nor stripped of their
    // details.
    EXPECT_FALSE(FMon.GetRecord(0).New);
    EXPECT_EQ(FMon.GetRecord(0).Description, before[0].Description);

    // A service that cannot be opened keeps its enumeration data and its old details.
    FState->EnumerateFails = false;
    // The state and display name come from enumeration and must update even though QueryDetails
    // fails for A.
    Svc(L"A").State = SERVICE_STOPPED;
    Svc(L"A").DisplayName = L"Alpha 2";
    FState->Unopenable = {L"A"};
    FMon.RefreshData();
    const TServiceRecord a = FMon.GetRecord(0);
    EXPECT_EQ(a.Status, ssStopped);
    EXPECT_EQ(a.DisplayName, L"Alpha 2");
    // The description stays at the value read before A became unopenable.
    EXPECT_EQ(a.Description, L"About Alpha");
}

TEST_F(SvcListMon, DependantsAreFoundByExactName) {
    FState->Services = {
        {L"Net", Service(L"Net", SERVICE_RUNNING, L"")},
        {L"NetLogonUser", Service(L"Uses NetLogon", SERVICE_RUNNING, L"", {L"NetLogon"})},
        {L"NetUser", Service(L"Uses Net", SERVICE_RUNNING, L"", {L"RpcSs", L"NET"})},
        {L"GroupUser", Service(L"Uses group Net", SERVICE_RUNNING, L"", {L"+Net"})},
    };
    FMon.RefreshData();
    // Several dependencies are joined with commas in configuration order.
    EXPECT_EQ(FMon.GetRecord(2).DependOnService, L"RpcSs,NET");
    // "NetLogon" does not count as a dependency on Net, "NET" does despite the case, and the group
    // entry "+Net" is not counted.
    EXPECT_EQ(FMon.GetServiceDependants(L"Net"), (TServiceNameList{{L"NetUser", L"Uses Net"}}));
    // A prefix of a service name matches nothing.
    EXPECT_TRUE(FMon.GetServiceDependants(L"Ne").empty());
}

TEST_F(SvcListMon, TheThreadRaisesOnIntervalThroughTheHandOverAfterEveryPass) {
    test::TTestUiThread ui;
    FState->Services = {{L"A", Service(L"Alpha", SERVICE_RUNNING, L"")}};
    // A separate monitor wired to the UI synchronizer; the fixture's FMon stays unused here.
    TSvcListMonThread mon(&ui, std::make_unique<TFakeServiceSource>(FState));
    std::atomic<int> events{0};
    std::atomic<bool> onUiThread{true};
    std::atomic<std::size_t> seen{0};
    mon.SetOnInterval([&](TSvcListMonThread& ASender) {
        // Once any call is seen off the UI thread, the flag stays false.
        onUiThread = onUiThread && std::this_thread::get_id() == ui.Id();
        seen = ASender.RecordCount();
        ++events;
    });
    mon.SetAutoSuspend(true);
    mon.Resume();
    ASSERT_TRUE(test::Eventually([&] { return events == 1; }));
    EXPECT_EQ(seen, 1u);
    // Added between passes, so the second event has to see both records.
    FState->Services.emplace_back(L"B", Service(L"Beta", SERVICE_STOPPED, L""));
    mon.Resume();
    ASSERT_TRUE(test::Eventually([&] { return events == 2; }));
    EXPECT_EQ(seen, 2u);
    EXPECT_TRUE(onUiThread);
}

TEST_F(SvcListMon, DestroyedOnTheUiThreadWhileItsEventWaitsThere) {
    test::TTestUiThread ui;
    FState->Services = {{L"A", Service(L"Alpha", SERVICE_RUNNING, L"")}};
    // Held in a unique_ptr so it can be destroyed inside ui.Run while its event is still queued
    // there.
    auto mon = std::make_unique<TSvcListMonThread>(&ui, std::make_unique<TFakeServiceSource>(FState));
    std::atomic<int> events{0};
    mon->SetOnInterval([&](TSvcListMonThread&) { ++events; });
    ui.Run([&] {
        mon->Resume();
        // The window closes while the monitor's OnInterval waits for this very UI thread.
        ASSERT_TRUE(test::Eventually([&] { return ui.Queued() == 2; }));
        // Destroying the monitor here must return, and the queued OnInterval must never reach the
        // handler, as the zero count below checks.
        mon.reset();
    });
    EXPECT_EQ(events, 0);
}
