/*
 * Keeps named settings values in memory and moves them to and from one section of a storage object
 * that the owning layout manager supplies. Each TLayoutManagerValue points at its
 * TLayoutManagerValues, which gives it the section, the cipherer and the storage, and names are
 * unique within a store without regard to case. Save and Restore, on a single value or on the
 * whole store, take the storage, open a batch or closer object around the work, and call SaveTo or
 * RestoreFrom for each value, so a store writes once for all its values. Keyed values go through
 * the cipherer as text. Other values use the storage call that matches their variant alternative.
 */
#include "core/settings/LayoutManagerValue.h"
#include "core/text/CaseFold.h"
#include "core/settings/ELayoutManager.h"
#include "core/settings/LayoutManager.h"
#include "core/settings/SettingsText.h"

namespace vantora {

namespace {

// Merges the lambdas into one visitor: the using declaration brings every lambda's call operator
// into scope, so std::visit picks the lambda that matches the held alternative.
template <class... Ts> struct TOverloaded : Ts... { using Ts::operator()...; };

// A function-local static is built on first call. It stays empty until SetDefaultCipherer fills
// it, and DefaultCipherer returns a copy of the pointer.
std::shared_ptr<ILayoutManagerCipherer>& DefaultCiphererSlot() {
    static std::shared_ptr<ILayoutManagerCipherer> cipherer;
    return cipherer;
}

} // namespace

// Empty gives empty text and strings pass unchanged; numbers go through the SettingsText
// formatters, so true becomes "1" and a std::uint64_t 18446744073709551615 becomes that decimal
// text.
std::wstring LayoutVariantText(const TLayoutManagerVariant& value) {
    return std::visit(TOverloaded{
                          [](std::monostate) { return std::wstring(); },
                          [](std::int64_t v) { return FormatSettingsInteger(v); },
                          [](std::uint64_t v) { return FormatSettingsUnsigned(v); },
                          [](double v) { return FormatSettingsFloat(v); },
                          [](TLayoutDateTime v) { return DateTimeToText(v.FValue); },
                          [](bool v) { return FormatSettingsBoolean(v); },
                          [](const std::wstring& v) { return v; },
                      },
                      value);
}

// ---- TLayoutManagerValue

TLayoutManagerValue::TLayoutManagerValue(TLayoutManagerValues* collection) : FCollection(collection) {}

// The lookup goes through GetValue and IndexOf, so it ignores case. Renaming an item to another
// case of its own name passes because other is this. With no collection there is no check, and
// when it throws, FName keeps its old text.
void TLayoutManagerValue::SetName(std::wstring_view name) {
    if (FCollection) {
        const TLayoutManagerValue* other = FCollection->GetValue(name);
        if (other && other != this) throw ELayoutManager("TLayoutManagerValue: Duplicates not allowed");
    }
    FName = name;
}

// The name is set first, so a duplicate throws before value or key change and the item is left as
// it was.
void TLayoutManagerValue::Assign(const TLayoutManagerValue& source) {
    if (&source == this) return;
    SetName(source.FName);
    FValue = source.FValue;
    FKey = source.FKey;
}

// With no collection, no manager or no storage, nothing is written and the result reports no
// error. The batch is opened before SaveTo so that End can give back the failure of the single
// write.
std::optional<TSettingsSaveError> TLayoutManagerValue::Save() {
    const auto storage = FCollection ? FCollection->Storage() : nullptr;
    if (!storage) return std::nullopt;
    TStorageBatch batch(storage.get());
    SaveTo(*storage);
    return batch.End();
}

void TLayoutManagerValue::Restore() {
    const auto storage = FCollection ? FCollection->Storage() : nullptr;
    if (!storage) return;
    TStorageCloser close(*storage);
    RestoreFrom(*storage);
}

// This assumes FCollection is set; both callers reach it only after a storage was found through
// the collection. A keyed value with no cipherer is skipped entirely rather than written in clear.
void TLayoutManagerValue::SaveTo(ILayoutManagerStorage& storage) {
    const std::wstring& section = FCollection->Section();
    if (!FKey.empty()) {
        const auto& cipherer = FCollection->Cipherer();
        if (!cipherer) return;
        // A cipherer that fails gives empty text: the stored value is then kept rather than erased.
        const std::wstring text = LayoutVariantText(FValue);
        const std::wstring stored = cipherer->EncryptText(text, FKey);
        // An empty value such as std::monostate gives empty text, and whatever the cipherer
        // returns for it is written, even an empty result.
        if (!stored.empty() || text.empty()) storage.WriteString(section, FName, stored);
        return;
    }
    // The generic lambda is chosen only where no exact overload exists: std::uint64_t,
    // std::monostate and std::wstring. All three are written as their text form.
    std::visit(TOverloaded{
                   [&](std::int64_t v) { storage.WriteInteger(section, FName, v); },
                   [&](double v) { storage.WriteFloat(section, FName, v); },
                   [&](TLayoutDateTime v) { storage.WriteDatetime(section, FName, v.FValue); },
                   [&](bool v) { storage.WriteBoolean(section, FName, v); },
                   [&](const auto&) { storage.WriteString(section, FName, LayoutVariantText(FValue)); },
               },
               FValue);
}

// Each read passes the current value as the default, so a missing entry leaves the value as it
// was.
void TLayoutManagerValue::RestoreFrom(ILayoutManagerStorage& storage) {
    const std::wstring& section = FCollection->Section();
    if (!FKey.empty()) {
        // Without the entry the current value stays; a stored text the cipherer cannot read gives empty text.
        const auto& cipherer = FCollection->Cipherer();
        if (cipherer && storage.ValueExists(section, FName))
            FValue = cipherer->DecryptText(storage.ReadString(section, FName, {}), FKey);
        return;
    }
    std::visit(TOverloaded{
                   [&](std::monostate) {
                       // An item registered without a default takes any non-empty stored text as a
                       // string. Empty text leaves it empty.
                       std::wstring text = storage.ReadString(section, FName, {});
                       if (!text.empty()) FValue = std::move(text);
                   },
                   [&](std::int64_t& v) { v = storage.ReadInteger(section, FName, v); },
                   [&](std::uint64_t& v) {
                       // The number is read as text and parsed. Text that does not parse keeps v:
                       // "abc" keeps it, while " 42 " gives 42 because blanks are trimmed.
                       v = ParseSettingsUnsigned(
                               storage.ReadString(section, FName, FormatSettingsUnsigned(v)))
                               .value_or(v);
                   },
                   [&](double& v) { v = storage.ReadFloat(section, FName, v); },
                   [&](TLayoutDateTime& v) { v.FValue = storage.ReadDatetime(section, FName, v.FValue); },
                   [&](bool& v) { v = storage.ReadBoolean(section, FName, v); },
                   [&](std::wstring& v) { v = storage.ReadString(section, FName, v); },
               },
               FValue);
}

// ---- TLayoutManagerValues

TLayoutManagerValues::TLayoutManagerValues(TLayoutManager* layoutManager)
    : FLayoutManager(layoutManager), FSection(L"Settings"), FCipherer(DefaultCipherer()) {}

// Order is kept, and each copy is made by AddItem so that it points at this store, not at the
// source.
TLayoutManagerValues& TLayoutManagerValues::operator=(const TLayoutManagerValues& source) {
    if (&source == this) return *this;
    FItems.clear();
    for (const auto& item : source.FItems)
        AddItem().Assign(*item);
    return *this;
}

// A null cipherer takes the current default pointer. Later SetDefaultCipherer calls do not reach
// stores that already hold their copy.
void TLayoutManagerValues::SetCipherer(std::shared_ptr<ILayoutManagerCipherer> cipherer) {
    FCipherer = cipherer ? std::move(cipherer) : DefaultCipherer();
}

// Only the slot changes: existing stores keep the pointer they took.
void TLayoutManagerValues::SetDefaultCipherer(std::shared_ptr<ILayoutManagerCipherer> cipherer) {
    DefaultCiphererSlot() = std::move(cipherer);
}

std::shared_ptr<ILayoutManagerCipherer> TLayoutManagerValues::DefaultCipherer() {
    return DefaultCiphererSlot();
}

// When the name already exists, in any case, its item comes back unchanged. Fields are set
// directly rather than through SetName because the lookup has just shown the name is free.
TLayoutManagerValue& TLayoutManagerValues::AddItem(std::wstring_view name, TLayoutManagerVariant value,
                                                   std::wstring_view key) {
    if (TLayoutManagerValue* existing = GetValue(name)) return *existing;
    TLayoutManagerValue& item = AddItem();
    item.FName = name;
    item.FValue = std::move(value);
    item.FKey = key;
    return item;
}

TLayoutManagerValue& TLayoutManagerValues::AddItem() {
    // Items are held through unique_ptr, so their addresses stay put when the vector grows, and
    // references returned earlier remain valid.
    return *FItems.emplace_back(std::make_unique<TLayoutManagerValue>(this));
}

// A linear scan that returns the first match without regard to case.
int TLayoutManagerValues::IndexOf(std::wstring_view name) const {
    for (std::size_t i = 0; i < FItems.size(); ++i)
        if (SameTextNoCase(FItems[i]->FName, name)) return static_cast<int>(i);
    return -1;
}

TLayoutManagerValue* TLayoutManagerValues::GetValue(std::wstring_view name) const {
    const int i = IndexOf(name);
    return i < 0 ? nullptr : FItems[static_cast<std::size_t>(i)].get();
}

void TLayoutManagerValues::SetValue(std::wstring_view name, const TLayoutManagerValue& source) {
    if (TLayoutManagerValue* item = GetValue(name)) item->Assign(source);
}

TLayoutManagerVariant TLayoutManagerValues::GetValueByName(std::wstring_view name) const {
    const TLayoutManagerValue* item = GetValue(name);
    return item ? item->FValue : TLayoutManagerVariant();
}

// An existing item keeps its key. A new item gets none.
void TLayoutManagerValues::SetValueByName(std::wstring_view name, TLayoutManagerVariant value) {
    if (TLayoutManagerValue* item = GetValue(name))
        item->FValue = std::move(value);
    else
        AddItem(name, std::move(value));
}

// A null manager gives a null storage, which turns Save and Restore into no-ops.
std::shared_ptr<ILayoutManagerStorage> TLayoutManagerValues::Storage() const {
    return FLayoutManager ? FLayoutManager->Storage() : nullptr;
}

// Items are saved in index order. The result reports no error when there is no storage.
std::optional<TSettingsSaveError> TLayoutManagerValues::Save() {
    const auto storage = Storage();
    if (!storage) return std::nullopt;
    // One write of the file for the whole store, not one per value: each write replaces the whole file and
    // flushes it to disk.
    TStorageBatch batch(storage.get());
    for (const auto& item : FItems)
        item->SaveTo(*storage);
    return batch.End();
}

// Each item reads with its current value as default, so entries absent from the file leave the
// defaults in place.
void TLayoutManagerValues::Restore() {
    const auto storage = Storage();
    if (!storage) return;
    TStorageCloser close(*storage);
    for (const auto& item : FItems)
        item->RestoreFrom(*storage);
}

} // namespace vantora
