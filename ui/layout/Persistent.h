#pragma once
// What a layout registration needs of the object it keeps: a name, an owner (the form or frame the object
// belongs to, which names its section in the settings file), and an explicit, typed list of the properties
// it offers to keep. C++ has no run-time reflection: each kind of control declares its properties here.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vantora {

class IPersistent;

enum class TPropKind {
    pkInteger, // integers, enumerations, sets and booleans: stored as their ordinal value
    pkString,  // characters and texts
    pkFloat,
    pkStrings,   // a list of texts: its own sub-section with "Count" and the items "0", "1" ...
    pkComponent, // a reference to another component: stored by name
};

struct TPropertyAccess {
    std::wstring Name;
    TPropKind Kind = TPropKind::pkInteger;
    std::function<std::int64_t()> GetInteger;
    std::function<void(std::int64_t)> SetInteger;
    std::function<std::wstring()> GetString;
    std::function<void(const std::wstring&)> SetString;
    std::function<double()> GetFloat;
    std::function<void(double)> SetFloat;
    std::function<std::vector<std::wstring>()> GetStrings;
    std::function<void(const std::vector<std::wstring>&)> SetStrings;
    // nullptr: no component assigned. The setter refuses (returns false) a component of another class.
    std::function<IPersistent*()> GetComponent;
    std::function<bool(IPersistent*)> SetComponent;
};

class TPropertyList {
public:
    void Integer(std::wstring AName, std::function<std::int64_t()> AGet,
                 std::function<void(std::int64_t)> ASet);
    void Boolean(std::wstring AName, std::function<bool()> AGet, std::function<void(bool)> ASet);
    void String(std::wstring AName, std::function<std::wstring()> AGet,
                std::function<void(const std::wstring&)> ASet);
    void Float(std::wstring AName, std::function<double()> AGet, std::function<void(double)> ASet);
    void Strings(std::wstring AName, std::function<std::vector<std::wstring>()> AGet,
                 std::function<void(const std::vector<std::wstring>&)> ASet);
    void Component(std::wstring AName, std::function<IPersistent*()> AGet,
                   std::function<bool(IPersistent*)> ASet);

    // The property of that name (without regard to case), or nullptr.
    const TPropertyAccess* Find(std::wstring_view AName) const;
    const std::vector<TPropertyAccess>& Items() const noexcept { return FItems; }

private:
    std::vector<TPropertyAccess> FItems;
};

class IPersistent {
public:
    // The name layouts use ("ProcTree", "acTreeView"); a form's name is its class name.
    virtual std::wstring PersistentName() const = 0;
    // The class name that names the sections of a form or frame ("Twnd_kq_PM").
    virtual std::wstring PersistentClassName() const = 0;
    // The form or frame the object belongs to; nullptr for a form.
    virtual IPersistent* PersistentOwner() const = 0;
    // A form or frame: other objects name their sections after it.
    virtual bool IsPersistentOwner() const { return false; }
    // The component of that name among those this owner holds, or nullptr.
    virtual IPersistent* FindPersistent(std::wstring_view /*AName*/) const { return nullptr; }
    virtual void DeclareProperties(TPropertyList& AList) = 0;

protected:
    ~IPersistent() = default;
};

} // namespace vantora
