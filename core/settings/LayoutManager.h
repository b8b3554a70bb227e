#pragma once
// The layout manager: one value store and a list of registrations (windows, controls, lists) whose layout it
// saves to and restores from the settings storage, in a fixed order and never while it restores.
#include "core/settings/LayoutManagerStorage.h"
#include "core/settings/LayoutManagerValue.h"
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantora {

class TLayoutManager;

// One registration. The UI layer derives the concrete kinds (a form, a control, a list's columns); the
// manager knows them only through this: identity, save, restore, erase and the storage they write to.
class TLayoutManagerRegistration {
public:
    virtual ~TLayoutManagerRegistration() = default;

    // The registered object, used only to find its registration again.
    virtual const void* Component() const = 0;
    virtual void Save() = 0;
    virtual void Restore() = 0;
    // Erases everything saved for the registration.
    virtual void DeleteData() = 0;
    // Takes over the manager's storage, closing the previous one first.
    virtual void SetStorage(std::shared_ptr<ILayoutManagerStorage> storage);

    const std::shared_ptr<ILayoutManagerStorage>& Storage() const noexcept { return FStorage; }
    TLayoutManager* LayoutManager() const noexcept { return FLM; }

private:
    friend class TLayoutManager;
    std::shared_ptr<ILayoutManagerStorage> FStorage;
    TLayoutManager* FLM = nullptr;
};

class TLayoutManager {
public:
    using TNotifyEvent = std::function<void(TLayoutManager& sender)>;

    TLayoutManager();
    // Clears the events and drops the registrations without erasing their data; saves nothing.
    virtual ~TLayoutManager();
    TLayoutManager(const TLayoutManager&) = delete;
    TLayoutManager& operator=(const TLayoutManager&) = delete;

    // Registrations.
    // Appends a registration, handing it the storage; -1 (and the registration dropped) when it has no
    // component or its component is registered already.
    int Add(std::unique_ptr<TLayoutManagerRegistration> registration);
    int FindComponent(const void* component) const;
    // Drops the component's registration without erasing its data.
    void Delete(const void* component);
    void Clear(bool deleteData);
    std::size_t Count() const noexcept { return FList.size(); }
    TLayoutManagerRegistration& LayoutControls(std::size_t index) const { return *FList.at(index); }
    void DeleteData();
    void DeleteData(const void* component);

    const std::shared_ptr<ILayoutManagerStorage>& Storage() const noexcept { return FStorage; }
    // A different storage is handed to every registration.
    void SetStorage(std::shared_ptr<ILayoutManagerStorage> storage);

    // Values.
    TLayoutManagerValues& StoredValues() noexcept { return *FValues; }
    const TLayoutManagerValues& StoredValues() const noexcept { return *FValues; }
    // Copies all items of source.
    void SetStoredValues(const TLayoutManagerValues& source) { *FValues = source; }
    TLayoutManagerValue* StoredValue(std::wstring_view name) const { return FValues->GetValue(name); }
    TLayoutManagerVariant GetValueByName(std::wstring_view name) const {
        return FValues->GetValueByName(name);
    }
    void SetValueByName(std::wstring_view name, TLayoutManagerVariant value) {
        FValues->SetValueByName(name, std::move(value));
    }

    // Restores the registrations in list order, then the values, between OnBeforeRestore and OnAfterRestore.
    void Restore();
    void Restore(const void* component);
    // The same for saving; nothing while ReadOnly, and nothing while Restore runs (a save set off by changes
    // a restore makes is dropped). The file is written once, at the end; when that fails the changes stay
    // pending in the storage for the next save, and the failure comes back for the window to show.
    std::optional<TSettingsSaveError> Save();
    // Nothing while ReadOnly.
    std::optional<TSettingsSaveError> Save(const void* component);

    bool ReadOnly() const noexcept { return FRO; }
    void SetReadOnly(bool value) noexcept { FRO = value; }
    bool Restoring() const noexcept { return FRestoring; }

    // Peeks at one saved value as text (the default's text form when absent), for windows that do not exist
    // yet; the storage is closed afterwards.
    TLayoutManagerVariant ReadSavedProp(std::wstring_view section, std::wstring_view name,
                                        const TLayoutManagerVariant& def);
    // The section's "name=value" lines; list is cleared first and stays empty without a storage.
    void ReadSavedProps(std::wstring_view section, std::vector<std::wstring>& list);

    TNotifyEvent OnAfterRestore;
    TNotifyEvent OnAfterSave;
    TNotifyEvent OnBeforeRestore;
    TNotifyEvent OnBeforeSave;

private:
    void Raise(const TNotifyEvent& event);

    std::vector<std::unique_ptr<TLayoutManagerRegistration>> FList;
    std::shared_ptr<ILayoutManagerStorage> FStorage;
    std::unique_ptr<TLayoutManagerValues> FValues;
    bool FRestoring = false;
    bool FRO = false;
};

} // namespace vantora
