/*
 * Collects named, typed get/set pairs that let layouts read and write an object's properties. Each
 * registration method fills one TPropertyAccess with the pair for its kind and appends it to
 * FItems. Boolean needs no kind of its own; it wraps its pair into integer accessors. Find looks
 * an entry up by name without regard to case.
 */
#include "ui/Persistent.h"
#include "core/CaseFold.h"

namespace vantora {

void TPropertyList::Integer(std::wstring AName, std::function<std::int64_t()> AGet,
                            std::function<void(std::int64_t)> ASet) {
    // Only the pair matching Kind is filled; the others stay empty, so a reader must go by Kind
    // before calling one.
    TPropertyAccess p;
    p.Name = std::move(AName);
    p.Kind = TPropKind::pkInteger;
    p.GetInteger = std::move(AGet);
    p.SetInteger = std::move(ASet);
    // Names are not checked for duplicates; with "Caption" and "caption" both added, Find returns
    // the one added first.
    FItems.push_back(std::move(p));
}

void TPropertyList::Boolean(std::wstring AName, std::function<bool()> AGet, std::function<void(bool)> ASet) {
    // Stored as pkInteger: true is written as 1 and false as 0, and on reading back any nonzero
    // value, such as 2, sets true.
    Integer(
        std::move(AName), [get = std::move(AGet)]() -> std::int64_t { return get() ? 1 : 0; },
        [set = std::move(ASet)](std::int64_t v) { set(v != 0); });
}

void TPropertyList::String(std::wstring AName, std::function<std::wstring()> AGet,
                           std::function<void(const std::wstring&)> ASet) {
    TPropertyAccess p;
    p.Name = std::move(AName);
    p.Kind = TPropKind::pkString;
    p.GetString = std::move(AGet);
    p.SetString = std::move(ASet);
    FItems.push_back(std::move(p));
}

void TPropertyList::Float(std::wstring AName, std::function<double()> AGet,
                          std::function<void(double)> ASet) {
    TPropertyAccess p;
    p.Name = std::move(AName);
    p.Kind = TPropKind::pkFloat;
    p.GetFloat = std::move(AGet);
    p.SetFloat = std::move(ASet);
    FItems.push_back(std::move(p));
}

void TPropertyList::Strings(std::wstring AName, std::function<std::vector<std::wstring>()> AGet,
                            std::function<void(const std::vector<std::wstring>&)> ASet) {
    TPropertyAccess p;
    p.Name = std::move(AName);
    p.Kind = TPropKind::pkStrings;
    p.GetStrings = std::move(AGet);
    p.SetStrings = std::move(ASet);
    FItems.push_back(std::move(p));
}

void TPropertyList::Component(std::wstring AName, std::function<IPersistent*()> AGet,
                              std::function<bool(IPersistent*)> ASet) {
    TPropertyAccess p;
    p.Name = std::move(AName);
    p.Kind = TPropKind::pkComponent;
    p.GetComponent = std::move(AGet);
    p.SetComponent = std::move(ASet);
    FItems.push_back(std::move(p));
}

const TPropertyAccess* TPropertyList::Find(std::wstring_view AName) const {
    // A linear search; SameTextNoCase makes "HINT" match "Hint".
    for (const auto& p : FItems)
        if (SameTextNoCase(p.Name, AName)) return &p;
    // An unknown name gives nullptr.
    return nullptr;
}

} // namespace vantora
