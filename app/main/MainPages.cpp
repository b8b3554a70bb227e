// The pages of the main window, in tab order: adding a page adds its files and its line here.
#include "app/autoruns/AutorunsPage.h"
#include "app/main/MainWindow.h"
#include "app/network/NetworkPage.h"
#include "app/performance/CounterChartPage.h"
#include "app/performance/PerformancePage.h"
#include "app/processes/ProcessesPage.h"
#include "app/services/ServicesPage.h"
#include "app/sessions/SessionsPage.h"
#include "app/system/SystemPage.h"
#include <stdexcept>

namespace vantora {

namespace {

// A page without a list filter and without "Refresh" (the debug journal).
constexpr TPageTraits kPlainPage{};

} // namespace

void Twnd_kq_Main::CreatePages() {
    auto add = [this](std::unique_ptr<TMainPage> APage) -> TMainPage& {
        // The table is indexed by page: a page out of its place would take another's card and tab.
        if (APage->Index() != static_cast<int>(FPages.size())) throw std::logic_error("page out of order");
        FPages.push_back(std::move(APage));
        return *FPages.back();
    };
    auto& processes = static_cast<TProcessesPage&>(add(std::make_unique<TProcessesPage>(*this)));
    add(std::make_unique<TServicesPage>(*this));
    add(std::make_unique<TSessionsPage>(*this));
    add(std::make_unique<TAutorunsPage>(*this));
    add(std::make_unique<TNetworkPage>(*this));
    add(std::make_unique<TDiskIOPage>(*this));
    add(std::make_unique<TGPUPage>(*this));
    auto& performance = static_cast<TPerformancePage&>(add(std::make_unique<TPerformancePage>(*this)));
    auto& system = static_cast<TSystemPage&>(add(std::make_unique<TSystemPage>(*this)));
    add(std::make_unique<TMainPage>(*this, mpDebug, kPlainPage));
    // "Process memory cleanup" on the Performance page cleans up what the process list shows.
    performance.OnMemoryCleanup = [&processes] { processes.MemoryCleanup(); };
    // Each load of the inventory names the processor, the memory modules and the display adapters on the
    // Performance and GPU pages (looked up then: a page may have been replaced since).
    system.OnLoaded = [this](const TSystemInventory& AInventory) {
        if (auto* performance = FindPage<TPerformancePage>())
            performance->SetInventoryCaptions(ProcessorText(AInventory.Processor),
                                              MemoryCompositionCaption(AInventory.Smbios));
        if (auto* gpu = FindPage<TGPUPage>()) gpu->SetAdapterCaption(GraphicsCaption(AInventory.Graphics));
    };
}

void Twnd_kq_Main::ReplacePage(std::unique_ptr<TMainPage> APage) {
    const int index = APage->Index();
    if (index < 0 || index >= static_cast<int>(FPages.size())) throw std::out_of_range("no such page");
    const bool shown = FShownPage == index;
    if (shown) FPages[static_cast<std::size_t>(index)]->Hidden();
    FPages[static_cast<std::size_t>(index)] = std::move(APage);
    if (shown) pcCardChange(index);
}

} // namespace vantora
