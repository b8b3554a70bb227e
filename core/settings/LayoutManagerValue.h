#pragma once
// The value store: named option values with defaults, kept in memory and loaded from or saved to one section
// of the settings storage.
#include "core/text/DateTime.h"
#include "core/settings/LayoutManagerCipherer.h"
#include "core/settings/LayoutManagerStorage.h"
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vantora {

class TLayoutManager;
class TLayoutManagerValues;

// A date-time value: a kind of its own in the variant (TDateTime is a double) so that it is stored in the
// date-time text form.
struct TLayoutDateTime {
    TDateTime FValue = 0;
    bool operator==(const TLayoutDateTime&) const = default;
};

// What a value holds. The alternative decides how it is stored: std::int64_t (every signed or unsigned
// integer up to 32 bits, and signed 64-bit) as an integer, double as a float, TLayoutDateTime as a date-time,
// bool as a boolean; std::wstring, std::uint64_t and the empty value as text.
using TLayoutManagerVariant =
    std::variant<std::monostate, std::int64_t, std::uint64_t, double, TLayoutDateTime, bool, std::wstring>;

// The text form of a value: as it is stored for the text kinds, and what a keyed value enciphers.
std::wstring LayoutVariantText(const TLayoutManagerVariant& value);

// One item of a value store.
class TLayoutManagerValue {
public:
    explicit TLayoutManagerValue(TLayoutManagerValues* collection = nullptr);
    virtual ~TLayoutManagerValue() = default;
    TLayoutManagerValue(const TLayoutManagerValue&) = delete;
    TLayoutManagerValue& operator=(const TLayoutManagerValue&) = delete;

    const std::wstring& Name() const noexcept { return FName; }
    // Throws ELayoutManager "TLayoutManagerValue: Duplicates not allowed" when another value of the same
    // store has that name (compared without regard to case).
    void SetName(std::wstring_view name);
    const TLayoutManagerVariant& Value() const noexcept { return FValue; }
    void SetValue(TLayoutManagerVariant value) { FValue = std::move(value); }
    // When not empty, the value is stored enciphered with this key.
    const std::wstring& Key() const noexcept { return FKey; }
    void SetKey(std::wstring_view key) { FKey = key; }
    // Name, value and key of another item.
    void Assign(const TLayoutManagerValue& source);

    TLayoutManagerValues* Collection() const noexcept { return FCollection; }

    // Save or restore this value alone; the storage is closed afterwards (and the file written if changed).
    // Save gives back the failure of that write (the change then stays pending in the storage).
    virtual std::optional<TSettingsSaveError> Save();
    virtual void Restore();

private:
    friend class TLayoutManagerValues;
    void SaveTo(ILayoutManagerStorage& storage);
    void RestoreFrom(ILayoutManagerStorage& storage);

    TLayoutManagerValues* FCollection;
    std::wstring FName;
    TLayoutManagerVariant FValue;
    std::wstring FKey;
};

class TLayoutManagerValues {
public:
    explicit TLayoutManagerValues(TLayoutManager* layoutManager = nullptr);
    virtual ~TLayoutManagerValues() = default;
    TLayoutManagerValues(const TLayoutManagerValues&) = delete;
    // Copies the items (names, values, keys); the section, the cipherer and the manager stay.
    TLayoutManagerValues& operator=(const TLayoutManagerValues& source);

    TLayoutManager* LayoutManager() const noexcept { return FLayoutManager; }
    const std::wstring& Section() const noexcept { return FSection; }
    void SetSection(std::wstring_view section) { FSection = section; }

    // The cipherer of the keyed values. Setting none puts the process default back (SetDefaultCipherer).
    // Without any cipherer keyed values are neither saved nor restored: they are never stored in clear. When
    // the cipherer cannot encipher a value (empty result), the value stored before stays.
    const std::shared_ptr<ILayoutManagerCipherer>& Cipherer() const noexcept { return FCipherer; }
    void SetCipherer(std::shared_ptr<ILayoutManagerCipherer> cipherer);
    // The cipherer every store takes when it is created or given none; the program sets the system's one at
    // start-up.
    static void SetDefaultCipherer(std::shared_ptr<ILayoutManagerCipherer> cipherer);
    static std::shared_ptr<ILayoutManagerCipherer> DefaultCipherer();

    std::size_t Count() const noexcept { return FItems.size(); }
    TLayoutManagerValue& Items(std::size_t index) const { return *FItems.at(index); }

    // Registers a value with its default. When the name exists (without regard to case) nothing changes: the
    // first registration's value and key stay, and that item is returned.
    TLayoutManagerValue& AddItem(std::wstring_view name, TLayoutManagerVariant value,
                                 std::wstring_view key = {});
    // Appends an empty item with no name.
    TLayoutManagerValue& AddItem();
    // Position of the name, or -1.
    int IndexOf(std::wstring_view name) const;
    // The item of that name, or nullptr.
    TLayoutManagerValue* GetValue(std::wstring_view name) const;
    // Gives the item of that name the name, value and key of source; nothing when there is no such item.
    void SetValue(std::wstring_view name, const TLayoutManagerValue& source);
    // A copy of the value, or the empty value when there is no such name.
    TLayoutManagerVariant GetValueByName(std::wstring_view name) const;
    // Sets the value of that name, or appends an item (without key) when there is none.
    void SetValueByName(std::wstring_view name, TLayoutManagerVariant value);
    void Clear() { FItems.clear(); }

    // Every item in index order, as one batch: the storage is closed (and the file written) once at the end.
    // Save gives back the failure of that write (the changes then stay pending in the storage).
    virtual std::optional<TSettingsSaveError> Save();
    virtual void Restore();

private:
    friend class TLayoutManagerValue;
    std::shared_ptr<ILayoutManagerStorage> Storage() const;

    TLayoutManager* FLayoutManager;
    std::wstring FSection;
    std::shared_ptr<ILayoutManagerCipherer> FCipherer;
    std::vector<std::unique_ptr<TLayoutManagerValue>> FItems;
};

} // namespace vantora
