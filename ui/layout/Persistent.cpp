/*
 * Holds a component's declared properties as named getter/setter pairs tagged by kind, which
 * TLayoutManagerControl reads and writes without knowing the component's type. Each adder appends
 * one entry and fills only the accessor pair of its kind. Boolean is stored as an integer
 * property, and Find returns the first entry whose name matches case-insensitively.
 */
#include "ui/layout/Persistent.h"
#include "core/text/CaseFold.h"

namespace vantora {

void TPropertyList::Integer(std::wstring AName, std::function<std::int64_t()> AGet,
                            std::function<void(std::int64_t)> ASet) {
    // Designated initializers leave the other kinds' accessors empty; callers pick the pair by
    // Kind.
    FItems.push_back({.Name = std::move(AName),
                      .Kind = TPropKind::pkInteger,
                      .GetInteger = std::move(AGet),
                      .SetInteger = std::move(ASet)});
}

void TPropertyList::Boolean(std::wstring AName, std::function<bool()> AGet, std::function<void(bool)> ASet) {
    // Saved as pkInteger: true gives 1, and any non-zero value read back gives true, so a stored 2
    // restores as true.
    Integer(
        std::move(AName), [get = std::move(AGet)]() -> std::int64_t { return get() ? 1 : 0; },
        [set = std::move(ASet)](std::int64_t v) { set(v != 0); });
}

void TPropertyList::String(std::wstring AName, std::function<std::wstring()> AGet,
                           std::function<void(const std::wstring&)> ASet) {
    FItems.push_back({.Name = std::move(AName),
                      .Kind = TPropKind::pkString,
                      .GetString = std::move(AGet),
                      .SetString = std::move(ASet)});
}

void TPropertyList::Float(std::wstring AName, std::function<double()> AGet,
                          std::function<void(double)> ASet) {
    FItems.push_back({.Name = std::move(AName),
                      .Kind = TPropKind::pkFloat,
                      .GetFloat = std::move(AGet),
                      .SetFloat = std::move(ASet)});
}

void TPropertyList::Strings(std::wstring AName, std::function<std::vector<std::wstring>()> AGet,
                            std::function<void(const std::vector<std::wstring>&)> ASet) {
    FItems.push_back({.Name = std::move(AName),
                      .Kind = TPropKind::pkStrings,
                      .GetStrings = std::move(AGet),
                      .SetStrings = std::move(ASet)});
}

// The setter reports acceptance as a bool, which RestoreProperties does not check.
void TPropertyList::Component(std::wstring AName, std::function<IPersistent*()> AGet,
                              std::function<bool(IPersistent*)> ASet) {
    FItems.push_back({.Name = std::move(AName),
                      .Kind = TPropKind::pkComponent,
                      .GetComponent = std::move(AGet),
                      .SetComponent = std::move(ASet)});
}

const TPropertyAccess* TPropertyList::Find(std::wstring_view AName) const {
    // The first match wins, so a later entry declared under the same name differing only in case
    // is never found.
    for (const auto& p : FItems)
        if (SameTextNoCase(p.Name, AName)) return &p;
    // The pointer points into FItems and stays valid only until another item is added, since
    // push_back may reallocate.
    return nullptr;
}

} // namespace vantora
