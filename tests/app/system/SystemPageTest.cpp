// The System page of a running main window: the inventory of the machine Wine emulates (its processor from
// the registry, its memory), the two copy commands, the wait while loading and the device-change reload.
#include <gtest/gtest.h>
#include <windows.h>
#include <dbt.h>
#include "app/performance/CounterChartPage.h"
#include "app/performance/PerformancePage.h"
#include "app/system/SystemPage.h"
#include "core/text/Utf8.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/support/ClipboardText.h"
#include "tests/support/Screenshot.h"
#include "tests/ui/UiTestUtil.h"

using namespace vantora;
using namespace vantora::test;

namespace {

std::wstring RegistryProcessorName() {
    wchar_t name[256] = {};
    DWORD size = sizeof name;
    RegGetValueW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0",
                 L"ProcessorNameString", RRF_RT_REG_SZ, nullptr, name, &size);
    std::wstring text = name;
    while (!text.empty() && text.back() == L' ')
        text.pop_back();
    while (!text.empty() && text.front() == L' ')
        text.erase(0, 1);
    return text;
}

const TSIRow* SystemRow(const TSystemPage& APage, const std::wstring& AName) {
    for (const TSIRow& r : APage.Rows())
        if (r.Name == AName && r.Level == 1) return &r;
    return nullptr;
}

// Sources that count their passes and answer at once: the device-change rules without the real gathering.
class TCountingSources : public ISystemInfoSources {
public:
    explicit TCountingSources(int& APasses) : FPasses(APasses) {}
    std::vector<std::uint8_t> SmbiosTable() override {
        ++FPasses;
        Sleep(200); // long enough for a second device change to arrive while it runs
        return {};
    }
    TSIFirmwareStrings FirmwareStrings() override { return {}; }
    TSIProcessor Processor() override { return {.Packages = 1, .Name = L"Test CPU"}; }
    std::uint64_t InstalledMemory() override { return 1ull << 30; }
    std::vector<TSIDisplayAdapter> Graphics() override { return {}; }
    std::vector<TSIDisk> Disks() override { return {}; }
    std::vector<TSIMediaDrive> MediaDrives() override { return {}; }
    TSITpm Tpm() override { return {}; }
    void NetworkAdapter(std::wstring&, std::wstring&) override {}
    std::wstring SoundCard() override { return {}; }
    std::vector<TSIMonitor> Monitors() override { return {}; }
    TSIMachine Machine() override { return {}; }
    TSIOperatingSystem OperatingSystem() override { return {}; }
    void UserCounts(std::wstring&, std::wstring&) override {}
    std::wstring SignedInAccount() override { return {}; }
    TSITimeZone TimeZone() override { return {}; }
    std::vector<TSISecurityProduct> SecurityProducts() override {
        ++SecurityAsked;
        return {};
    }
    std::optional<bool> UserAccountControl() override { return std::nullopt; }
    std::optional<bool> Virtualization() override { return std::nullopt; }

    static inline int SecurityAsked = 0;

private:
    int& FPasses;
};

} // namespace

TEST(SystemPage, ListsTheProcessorAndMemoryWineReportsAndCopiesThem) {
    TMainWindowFixture wfx({}, L"vantora_system_page_test");
    std::unique_ptr<Twnd_kq_Main, TWindowDestroyer> wnd(new Twnd_kq_Main(wfx.Args));
    TSystemPage& page = *wnd->FindPage<TSystemPage>();
    int loads = 0;
    TSystemInventory loaded;
    // The window's own handler (the other pages' captions) runs as well.
    page.OnLoaded = [&, captions = page.OnLoaded](const TSystemInventory& AInventory) {
        if (captions) captions(AInventory);
        loaded = AInventory;
        ++loads;
    };
    wnd->Start();
    wnd->SelectPage(mpSys);
    ASSERT_TRUE(PumpUntil([&] { return loads == 1; }, 20000));
    EXPECT_TRUE(page.SITree.Visible());
    EXPECT_FALSE(page.pSIWait.Visible());
    EXPECT_TRUE(wnd->acRefresh->Enabled());

    // The processor as the registry names it, with the system's count of logical processors.
    SYSTEM_INFO si;
    GetSystemInfo(&si);
    const TSIRow* cpu = SystemRow(page, L"CPU");
    ASSERT_NE(cpu, nullptr);
    const std::wstring name = RegistryProcessorName();
    ASSERT_FALSE(name.empty());
    EXPECT_NE(cpu->Value.find(L" x " + name + L" - "), std::wstring::npos) << cpu->Value;
    EXPECT_NE(cpu->Value.find(L", " + std::to_wstring(si.dwNumberOfProcessors) + L" threads)"),
              std::wstring::npos)
        << cpu->Value;
    // The memory: the firmware's modules or the installed size, in MB, never 0.
    const TSIRow* memory = SystemRow(page, L"Memory");
    ASSERT_NE(memory, nullptr);
    EXPECT_GT(std::wcstoull(memory->Value.c_str(), nullptr, 10), 0ull) << memory->Value;
    EXPECT_NE(memory->Value.find(L" MB"), std::wstring::npos) << memory->Value;
    // What Wine lacks is left out or empty, never an error: no TPM, no Microsoft account, and no disk
    // health (SMART is access denied there).
    EXPECT_TRUE(loaded.Tpm.Version.empty());
    EXPECT_EQ(SystemRow(page, L"LiveID"), nullptr);
    for (const TSIRow& r : page.Rows()) {
        EXPECT_EQ(r.Name.find(L"Trusted Platform Module"), std::wstring::npos);
        EXPECT_FALSE(r.Level == 2 && (r.Name == L"Temperature" || r.Name == L"Power-on Hours")) << r.Name;
    }
    for (const std::wstring& error : loaded.Errors)
        ADD_FAILURE() << "source failed: " << Utf8FromWide(error);

    // The captions the inventory feeds: the CPU chart's title, the memory panel and the GPU page.
    const TPerformancePage& performance = *wnd->FindPage<TPerformancePage>();
    EXPECT_EQ(performance.lCPUChart.Caption(), cpu->Value);
    const std::wstring composition = MemoryCompositionCaption(loaded.Smbios);
    EXPECT_EQ(performance.lMemChart.Caption(), composition.empty() ? L"Memory Utilization" : composition);
    const TGPUPage& gpu = *wnd->FindPage<TGPUPage>();
    std::wstring adapters;
    for (const TSIRow& r : page.Rows())
        if (r.Name == L"Graphics") adapters += (adapters.empty() ? L"" : L"\r\n") + r.Value;
    EXPECT_EQ(gpu.lGPUName.Caption(), adapters);
    EXPECT_EQ(gpu.lGPUName.Visible(), !adapters.empty());

    // Every group is in the tree, expanded, with the page's rows in order.
    ASSERT_EQ(static_cast<std::size_t>(page.SITree.Nodes().Count()), page.Rows().size());
    EXPECT_EQ(page.SITree.Nodes().Children(kNoNode).size(), 7u);
    EXPECT_EQ(page.SITree.CellText(page.SITree.Nodes().Children(kNoNode)[1], 0), L"Components");

    // "Copy to Clipboard": the focused row's value; "Copy All": one line per item.
    const int cpuNode = static_cast<int>(cpu - page.Rows().data());
    page.SITree.SetFocusedNode(cpuNode);
    page.acSICopy->Execute();
    EXPECT_EQ(ClipboardText(), cpu->Value);
    page.acSICopyAll->Execute();
    const std::optional<std::wstring> all = ClipboardText();
    ASSERT_TRUE(all);
    EXPECT_EQ(*all, SystemInfoCopyAllText(page.Rows()));
    EXPECT_NE(all->find(L"\r\nMemory=" + memory->Value + L"\r\n"), std::wstring::npos);

    PumpUntilIdle();
    SaveScreenshot(wnd->Handle(), L"system_page");
    {
        TLightThemeAfter light;
        wnd->SwitchStyle(true);
        PumpUntilIdle();
        SaveScreenshot(wnd->Handle(), L"system_page_dark");
        wnd->SwitchStyle(false);
    }
    wnd->ExitProgram();
    DrainQuit();
}

TEST(SystemPage, ADeviceChangeReloadsOnlyWithAutoSIAndNeverQueues) {
    TMainWindowFixture wfx({}, L"vantora_system_page_devices");
    std::unique_ptr<Twnd_kq_Main, TWindowDestroyer> wnd(new Twnd_kq_Main(wfx.Args));
    TSystemPage& page = *wnd->FindPage<TSystemPage>();
    int passes = 0, loads = 0;
    page.SourcesFactory = [&] { return std::make_unique<TCountingSources>(passes); };
    page.OnLoaded = [&](const TSystemInventory&) { ++loads; };
    wnd->Start();
    wnd->SelectPage(mpSys);
    ASSERT_TRUE(PumpUntil([&] { return loads == 1; }, 10000));
    EXPECT_EQ(SystemRow(page, L"CPU")->Value, L"1 x Test CPU - 0 MHz (0 cores, 0 threads)");

    SendMessageW(wnd->Handle(), WM_DEVICECHANGE, DBT_DEVNODES_CHANGED, 0);
    PumpFor(300);
    EXPECT_EQ(passes, 1); // AutoSI off

    // On: a change starts a load; the Refresh command waits for it; a second change meanwhile is dropped.
    wnd->LayoutManager().StoredValues().SetValueByName(L"AutoSI", true);
    SendMessageW(wnd->Handle(), WM_DEVICECHANGE, DBT_DEVNODES_CHANGED, 0);
    EXPECT_TRUE(page.Busy());
    EXPECT_FALSE(wnd->acRefresh->Enabled());
    EXPECT_FALSE(page.SITree.Visible());
    EXPECT_TRUE(page.pSIWait.Visible());
    SendMessageW(wnd->Handle(), WM_DEVICECHANGE, DBT_DEVNODES_CHANGED, 0);
    ASSERT_TRUE(PumpUntil([&] { return loads == 2; }, 10000));
    PumpFor(400);
    EXPECT_EQ(passes, 2);
    EXPECT_EQ(loads, 2);
    EXPECT_TRUE(wnd->acRefresh->Enabled());
    wnd->ExitProgram();
    DrainQuit();
}

TEST(SystemPage, TheStartUpPassIsQuickAndTheFirstShowGathersTheRest) {
    TMainWindowFixture wfx({}, L"vantora_system_page_scope");
    std::unique_ptr<Twnd_kq_Main, TWindowDestroyer> wnd(new Twnd_kq_Main(wfx.Args));
    TSystemPage& page = *wnd->FindPage<TSystemPage>();
    int passes = 0;
    std::vector<TInventoryScope> loads;
    TCountingSources::SecurityAsked = 0;
    page.SourcesFactory = [&] { return std::make_unique<TCountingSources>(passes); };
    page.OnLoaded = [&](const TSystemInventory& AInventory) { loads.push_back(AInventory.Scope); };
    wnd->Start();
    ASSERT_TRUE(PumpUntil([&] { return loads.size() == 1; }, 10000));
    EXPECT_EQ(loads[0], TInventoryScope::Quick);
    EXPECT_EQ(TCountingSources::SecurityAsked, 0);
    EXPECT_FALSE(page.Rows().empty()); // the header's processor line came from it

    wnd->SelectPage(mpSys);
    ASSERT_TRUE(PumpUntil([&] { return loads.size() == 2 && !page.Busy(); }, 10000));
    EXPECT_EQ(loads[1], TInventoryScope::Full);
    EXPECT_EQ(TCountingSources::SecurityAsked, 1);
    // Once full, showing the page again loads nothing.
    wnd->SelectPage(mpProc);
    wnd->SelectPage(mpSys);
    PumpFor(300);
    EXPECT_EQ(loads.size(), 2u);
    wnd->ExitProgram();
    DrainQuit();
}
