#include "platform/performance/PdhQuery.h"
#include "platform/base/SystemLibrary.h"
#include <windows.h>
#include <pdh.h>
#include <pdhmsg.h>
#include <winperf.h>
#include <vector>

namespace vantora {

namespace {

// The functions bound once per process; every one may be missing.
struct TPdh {
    decltype(&::PdhOpenQueryW) OpenQuery = nullptr;
    decltype(&::PdhCloseQuery) CloseQuery = nullptr;
    decltype(&::PdhAddCounterW) AddCounter = nullptr;
    decltype(&::PdhAddEnglishCounterW) AddEnglishCounter = nullptr;
    decltype(&::PdhRemoveCounter) RemoveCounter = nullptr;
    decltype(&::PdhCollectQueryData) CollectQueryData = nullptr;
    decltype(&::PdhGetFormattedCounterValue) GetFormattedCounterValue = nullptr;
    decltype(&::PdhExpandWildCardPathW) ExpandWildCardPath = nullptr;
    decltype(&::PdhEnumObjectItemsW) EnumObjectItems = nullptr;
};

const TPdh& Pdh() {
    static const TPdh pdh = [] {
        TPdh p;
        if (IsRunningUnderWine()) return p;
        auto bind = [](auto& fn, const char* name) {
            fn = BindSystemFunction<std::remove_reference_t<decltype(fn)>>(L"pdh.dll", name);
        };
        bind(p.OpenQuery, "PdhOpenQueryW");
        bind(p.CloseQuery, "PdhCloseQuery");
        bind(p.AddCounter, "PdhAddCounterW");
        bind(p.AddEnglishCounter, "PdhAddEnglishCounterW");
        bind(p.RemoveCounter, "PdhRemoveCounter");
        bind(p.CollectQueryData, "PdhCollectQueryData");
        bind(p.GetFormattedCounterValue, "PdhGetFormattedCounterValue");
        bind(p.ExpandWildCardPath, "PdhExpandWildCardPathW");
        bind(p.EnumObjectItems, "PdhEnumObjectItemsW");
        return p;
    }();
    return pdh;
}

std::vector<std::wstring> SplitList(const std::vector<wchar_t>& ABuffer) {
    std::vector<std::wstring> items;
    for (std::size_t i = 0; i < ABuffer.size() && ABuffer[i];) {
        std::wstring item(&ABuffer[i]);
        i += item.size() + 1;
        items.push_back(std::move(item));
    }
    return items;
}

class TPdhQuery final : public IPerfQuery {
public:
    TPdhQuery() {
        const TPdh& p = Pdh();
        if (p.OpenQuery && p.OpenQuery(nullptr, 0, &FQuery) != ERROR_SUCCESS) FQuery = nullptr;
    }
    ~TPdhQuery() override {
        if (FQuery && Pdh().CloseQuery) Pdh().CloseQuery(FQuery);
    }

    bool CanCollect() const override {
        return FQuery && Pdh().CollectQueryData && Pdh().GetFormattedCounterValue;
    }
    bool CanAdd() const override { return FQuery && Pdh().AddCounter && Pdh().ExpandWildCardPath; }
    bool CanAddEnglish() const override { return Pdh().AddEnglishCounter != nullptr; }

    TPdhStatus AddCounter(const std::wstring& APath, bool AEnglish, std::uintptr_t& AHandle) override {
        const TPdh& p = Pdh();
        auto add = AEnglish && p.AddEnglishCounter ? p.AddEnglishCounter : p.AddCounter;
        if (!FQuery || !add) return TPdhStatus(PDH_CSTATUS_NO_OBJECT);
        PDH_HCOUNTER counter = nullptr;
        const PDH_STATUS status = add(FQuery, APath.c_str(), 0, &counter);
        if (status == ERROR_SUCCESS) AHandle = reinterpret_cast<std::uintptr_t>(counter);
        return TPdhStatus(status);
    }

    void RemoveCounter(std::uintptr_t AHandle) override {
        if (Pdh().RemoveCounter) Pdh().RemoveCounter(reinterpret_cast<PDH_HCOUNTER>(AHandle));
    }

    bool Collect() override { return CanCollect() && Pdh().CollectQueryData(FQuery) == ERROR_SUCCESS; }

    std::optional<double> ReadValue(std::uintptr_t AHandle) override {
        if (!Pdh().GetFormattedCounterValue) return std::nullopt;
        PDH_FMT_COUNTERVALUE value{};
        if (Pdh().GetFormattedCounterValue(reinterpret_cast<PDH_HCOUNTER>(AHandle), PDH_FMT_DOUBLE, nullptr,
                                           &value) != ERROR_SUCCESS ||
            value.CStatus == PDH_CSTATUS_INVALID_DATA)
            return std::nullopt;
        return value.doubleValue;
    }

    std::optional<std::vector<std::wstring>> ExpandWildCard(const std::wstring& APath) override {
        auto expand = Pdh().ExpandWildCardPath;
        if (!expand) return std::nullopt;
        DWORD length = 0;
        if (expand(nullptr, APath.c_str(), nullptr, &length, 0) != LONG(PDH_MORE_DATA) || length == 0)
            return std::nullopt;
        std::vector<wchar_t> buffer(length + 2, L'\0');
        length += 1;
        if (expand(nullptr, APath.c_str(), buffer.data(), &length, 0) != ERROR_SUCCESS) return std::nullopt;
        return SplitList(buffer);
    }

    std::optional<std::vector<std::wstring>> ObjectInstances(const std::wstring& AObject) override {
        auto enumerate = Pdh().EnumObjectItems;
        if (!enumerate) return std::nullopt;
        DWORD counters = 0, instances = 0;
        const PDH_STATUS first = enumerate(nullptr, nullptr, AObject.c_str(), nullptr, &counters, nullptr,
                                           &instances, PERF_DETAIL_WIZARD, 0);
        if (first != ERROR_SUCCESS && first != LONG(PDH_MORE_DATA)) return std::nullopt;
        std::vector<wchar_t> counterList(counters + 2, L'\0'), instanceList(instances + 2, L'\0');
        if (enumerate(nullptr, nullptr, AObject.c_str(), counters ? counterList.data() : nullptr, &counters,
                      instances ? instanceList.data() : nullptr, &instances, PERF_DETAIL_WIZARD,
                      0) != ERROR_SUCCESS)
            return std::nullopt;
        return SplitList(instanceList);
    }

private:
    PDH_HQUERY FQuery = nullptr;
};

} // namespace

bool PerformanceDataAvailable() {
    const TPdh& p = Pdh();
    return p.OpenQuery && p.CloseQuery && p.AddCounter && p.CollectQueryData && p.GetFormattedCounterValue;
}

std::unique_ptr<IPerfQuery> CreatePdhQuery() {
    return std::make_unique<TPdhQuery>();
}

} // namespace vantora
