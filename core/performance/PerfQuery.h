#pragma once
// The performance-data library as the counter monitor uses it: one query, counters added by path, collected
// together. The platform implements it over pdh.dll; tests use a fake.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vantora {

// A status of the performance-data library: 0 is success, failures are 0xC0000Bxx / 0x800007xx codes.
using TPdhStatus = std::uint32_t;

inline constexpr TPdhStatus PdhCStatusNoObject = 0xC0000BB8;

class IPerfQuery {
public:
    virtual ~IPerfQuery() = default;

    // The query is open and can be collected and read.
    virtual bool CanCollect() const = 0;
    // Counters can be added (the add and wildcard-expansion functions exist).
    virtual bool CanAdd() const = 0;
    // The add call that takes English names exists.
    virtual bool CanAddEnglish() const = 0;

    // Adds a counter by its path (English names when AEnglish); AHandle receives its handle on success.
    virtual TPdhStatus AddCounter(const std::wstring& APath, bool AEnglish, std::uintptr_t& AHandle) = 0;
    virtual void RemoveCounter(std::uintptr_t AHandle) = 0;
    // Collects every counter of the query; false when the collection failed.
    virtual bool Collect() = 0;
    // The collected value of one counter as a double; nothing when the read fails or the data is invalid.
    virtual std::optional<double> ReadValue(std::uintptr_t AHandle) = 0;
    // Every path a wildcard path stands for; nothing when the expansion failed.
    virtual std::optional<std::vector<std::wstring>> ExpandWildCard(const std::wstring& APath) = 0;
    // The instances of a performance object; nothing when the object does not exist.
    virtual std::optional<std::vector<std::wstring>> ObjectInstances(const std::wstring& AObject) = 0;
};

} // namespace vantora
