#include "core/reputation/VTQueryThread.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "core/base/ExceptionHook.h"
#include "core/reputation/VirusTotalAPI.h"

namespace vantora {

namespace {

std::atomic<int> GRunning{0};

} // namespace

int VTQueryThreadsRunning() {
    return GRunning.load();
}

bool VTQueryAllowed(std::wstring_view AVTAPIKey) {
    return !AVTAPIKey.empty();
}

bool VTQueryNeedsBackOff(const TvtFileReports& AResult, std::size_t AHashCount) {
    if (AResult.size() < AHashCount) return true;
    for (const TvtFileReport& report : AResult)
        if (report.resource.empty() && report.sha1.empty()) return true;
    return AResult.empty();
}

// Shared by the owner and its threads, so that a thread left inside its request at shutdown still has valid
// state to look at when it ends.
struct TVTQueries::TState {
    ISynchronizer* Sync = nullptr;
    TvtFileReportCache* Cache = nullptr;
    THttpTransportFactory Transport;
    std::wstring ServiceAddress{TVirusTotalAPI::DefaultServiceAddress};
    TVTQueryHooks Hooks;
    TVTBackOffWait Wait;

    std::mutex Lock;
    std::condition_variable Changed;
    std::stop_source Stop;
    bool Stopped = false;
    int Users = 0;   // threads using the owner's objects (hand-over, cache, hooks) right now
    int Running = 0; // threads started here that have not ended

    // Runs AProc as a user of the owner's objects unless shutdown has begun; Shutdown waits for users.
    template <typename F> void Use(F&& AProc) {
        {
            std::lock_guard lock(Lock);
            if (Stopped) return;
            ++Users;
        }
        struct TLeave {
            TState& S;
            ~TLeave() {
                std::lock_guard lock(S.Lock);
                --S.Users;
                S.Changed.notify_all();
            }
        } leave{*this};
        AProc();
    }
};

namespace {

// One query thread's work (the thread's own copies of its settings and batch).
class TVTQueryThread {
public:
    // Called with AState->Lock held.
    TVTQueryThread(std::shared_ptr<TVTQueries::TState> AState, std::wstring AVTAPIKey,
                   std::vector<std::wstring> ASHA1)
        : FState(std::move(AState)), FVTAPIKey(std::move(AVTAPIKey)), FSHA1(std::move(ASHA1)) {
        FTransport = FState->Transport;
        FServiceAddress = FState->ServiceAddress;
        FHooks = FState->Hooks;
        FWait = FState->Wait;
    }

    void Execute() {
        RunGuarded(L"TVTQueryThread", [this] {
            Describe();
            Query();
            Deliver();
            if (VTQueryNeedsBackOff(FResult, FSHA1.size())) BackOff();
        });
        RunGuarded(L"TVTQueryThread", [this] {
            if (FHooks.Forget) FState->Use(FHooks.Forget);
        });
        {
            std::lock_guard lock(FState->Lock);
            --FState->Running;
            FState->Changed.notify_all();
        }
        --GRunning;
    }

private:
    void Describe() {
        if (!FHooks.Describe) return;
        FState->Use([this] { FHooks.Describe(L"TVTQueryThread(" + std::to_wstring(FSHA1.size()) + L")"); });
    }

    void Query() {
        std::shared_ptr<IHttpTransport> transport = FTransport ? FTransport() : nullptr;
        if (!transport) return; // no answer: the batch backs off
        TVirusTotalAPI api(std::move(transport));
        api.SetApiKey(FVTAPIKey);
        api.SetServiceAddress(FServiceAddress);
        FResult = api.reportFile(FSHA1);
    }

    void Deliver() {
        FState->Use([this] {
            TvtFileReportCache* cache = FState->Cache;
            FState->Sync->Synchronize([this, cache] { cache->SetReports(FResult); },
                                      FState->Stop.get_token());
        });
    }

    // No other query starts while this thread waits: the counter still counts it.
    void BackOff() {
        if (FWait) {
            FWait(TVTQueries::BackOff, FState->Stop.get_token());
            return;
        }
        std::unique_lock lock(FState->Lock);
        FState->Changed.wait_for(lock, TVTQueries::BackOff, [this] { return FState->Stopped; });
    }

    std::shared_ptr<TVTQueries::TState> FState;
    THttpTransportFactory FTransport;
    std::wstring FServiceAddress;
    TVTQueryHooks FHooks;
    TVTBackOffWait FWait;
    std::wstring FVTAPIKey;
    std::vector<std::wstring> FSHA1;
    TvtFileReports FResult;
};

} // namespace

TVTQueries::TVTQueries(ISynchronizer* ASync, TvtFileReportCache* ACache, THttpTransportFactory ATransport)
    : FState(std::make_shared<TState>()) {
    FState->Sync = ASync;
    FState->Cache = ACache;
    FState->Transport = std::move(ATransport);
}

TVTQueries::~TVTQueries() {
    Shutdown();
}

void TVTQueries::SetServiceAddress(std::wstring_view AValue) {
    std::lock_guard lock(FState->Lock);
    FState->ServiceAddress = AValue;
}

void TVTQueries::SetHooks(TVTQueryHooks AHooks) {
    std::lock_guard lock(FState->Lock);
    FState->Hooks = std::move(AHooks);
}

void TVTQueries::SetBackOffWait(TVTBackOffWait AWait) {
    std::lock_guard lock(FState->Lock);
    FState->Wait = std::move(AWait);
}

bool TVTQueries::StartQuery(std::wstring_view AVTAPIKey, std::vector<std::wstring> ASHA1) {
    if (!VTQueryAllowed(AVTAPIKey) || ASHA1.empty()) return false;
    std::lock_guard lock(FState->Lock);
    if (FState->Stopped) return false;
    int idle = 0;
    if (!GRunning.compare_exchange_strong(idle, 1)) return false;
    ++FState->Running;
    try {
        auto thread = std::make_unique<TVTQueryThread>(FState, std::wstring(AVTAPIKey), std::move(ASHA1));
        // The thread owns its object and frees it when it ends.
        std::thread([t = std::move(thread)] { t->Execute(); }).detach();
    } catch (...) {
        --FState->Running;
        --GRunning;
        ReportCurrentException(L"TVTQueryThread");
        return false;
    }
    return true;
}

void TVTQueries::Shutdown(std::chrono::milliseconds ATimeout) {
    std::unique_lock lock(FState->Lock);
    FState->Stopped = true;
    FState->Stop.request_stop();
    FState->Changed.notify_all();
    // Hand-overs not yet started are abandoned by the stop request, so this wait is short.
    FState->Changed.wait(lock, [this] { return FState->Users == 0; });
    FState->Changed.wait_for(lock, ATimeout, [this] { return FState->Running == 0; });
}

int TVTQueries::Running() const {
    std::lock_guard lock(FState->Lock);
    return FState->Running;
}

} // namespace vantora
