/*
 * Keeps the registrations as owned pointers found by a linear search on their component address,
 * and hands each one the manager's storage when it is added and whenever that storage changes.
 * Restore and Save walk the list in order, then the value store, raising the before and after
 * events around the walk. Restore sets FRestoring for its whole run, so a Save called meanwhile
 * writes nothing. A full save runs inside one storage batch, so the file is written once and that
 * write's failure is what Save returns.
 */
#include "core/settings/LayoutManager.h"

namespace vantora {

void TLayoutManagerRegistration::SetStorage(std::shared_ptr<ILayoutManagerStorage> storage) {
    // Handing in the storage it already holds leaves it open; a different one is closed first,
    // which writes its changed document before the registration lets go of it.
    if (FStorage && FStorage != storage) FStorage->Close();
    FStorage = std::move(storage);
}

// The value store gets the manager's address and lives exactly as long as the manager.
TLayoutManager::TLayoutManager() : FValues(std::make_unique<TLayoutManagerValues>(this)) {}

TLayoutManager::~TLayoutManager() {
    // Events are emptied before the registrations go, so no handler is called on a manager being
    // destroyed.
    OnAfterRestore = nullptr;
    OnAfterSave = nullptr;
    OnBeforeRestore = nullptr;
    OnBeforeSave = nullptr;
    // Clearing here destroys the registrations while FValues and FStorage still exist; left to
    // member destruction, FList would go last, after both.
    FList.clear();
}

int TLayoutManager::Add(std::unique_ptr<TLayoutManagerRegistration> registration) {
    // A rejected registration is destroyed when this returns, because the unique_ptr is not moved
    // anywhere.
    if (!registration || !registration->Component() || FindComponent(registration->Component()) >= 0)
        return -1;
    // A new registration holds no storage yet, so its SetStorage closes nothing.
    registration->FLM = this;
    registration->SetStorage(FStorage);
    FList.push_back(std::move(registration));
    // The index is a list position: Delete and Clear shift or drop it, so it is not a lasting
    // handle.
    return static_cast<int>(FList.size() - 1);
}

int TLayoutManager::FindComponent(const void* component) const {
    for (std::size_t i = 0; i < FList.size(); ++i)
        if (FList[i]->Component() == component) return static_cast<int>(i);
    return -1;
}

void TLayoutManager::Delete(const void* component) {
    const int i = FindComponent(component);
    if (i >= 0) FList.erase(FList.begin() + i);
}

void TLayoutManager::Clear(bool deleteData) {
    // With deleteData false the saved data stays in the file and only the registrations are
    // dropped.
    if (deleteData) DeleteData();
    FList.clear();
}

void TLayoutManager::DeleteData() {
    for (const auto& registration : FList)
        registration->DeleteData();
}

void TLayoutManager::DeleteData(const void* component) {
    const int i = FindComponent(component);
    if (i >= 0) FList[static_cast<std::size_t>(i)]->DeleteData();
}

void TLayoutManager::SetStorage(std::shared_ptr<ILayoutManagerStorage> storage) {
    // Passing the current storage again touches no registration.
    if (storage == FStorage) return;
    FStorage = std::move(storage);
    for (const auto& registration : FList)
        registration->SetStorage(FStorage);
}

void TLayoutManager::Raise(const TNotifyEvent& event) {
    // An empty std::function is skipped, so unset events cost nothing.
    if (event) event(*this);
}

void TLayoutManager::Restore() {
    // The flag is reset by the destructor, so it is cleared even when a registration or handler
    // throws.
    struct TRestoringFlag {
        bool& FFlag;
        explicit TRestoringFlag(bool& flag) : FFlag(flag) { FFlag = true; }
        ~TRestoringFlag() { FFlag = false; }
    } restoring(FRestoring);
    Raise(OnBeforeRestore);
    for (std::size_t i = 0; i < FList.size(); ++i)
        FList[i]->Restore();
    FValues->Restore();
    Raise(OnAfterRestore);
}

void TLayoutManager::Restore(const void* component) {
    // Restores one registration only: no events, and FRestoring stays unchanged.
    const int i = FindComponent(component);
    if (i >= 0) FList[static_cast<std::size_t>(i)]->Restore();
}

std::optional<TSettingsSaveError> TLayoutManager::Save() {
    // A skipped save returns no error, just like one that succeeded.
    if (FRO || FRestoring) return std::nullopt;
    std::optional<TSettingsSaveError> error;
    {
        // Every registration closes the storage after its part; one write for all of them, not one each.
        TStorageBatch batch(FStorage.get());
        Raise(OnBeforeSave);
        for (std::size_t i = 0; i < FList.size(); ++i)
            FList[i]->Save();
        FValues->Save();
        // End runs before OnAfterSave, so the file is already written, or has failed, when
        // handlers see the event; the event is raised either way.
        error = batch.End();
    }
    Raise(OnAfterSave);
    return error;
}

std::optional<TSettingsSaveError> TLayoutManager::Save(const void* component) {
    const int i = FindComponent(component);
    // Unlike Save(), this neither checks FRestoring nor raises events.
    if (FRO || i < 0) return std::nullopt;
    TStorageBatch batch(FStorage.get());
    FList[static_cast<std::size_t>(i)]->Save();
    return batch.End();
}

TLayoutManagerVariant TLayoutManager::ReadSavedProp(std::wstring_view section, std::wstring_view name,
                                                    const TLayoutManagerVariant& def) {
    // Without a storage the result is the default's text; with one, the storage's text for an
    // absent entry is that same text.
    std::wstring text = LayoutVariantText(def);
    if (FStorage) {
        FStorage->Open(true);
        TStorageCloser close(*FStorage);
        text = FStorage->ReadString(section, name, text);
    }
    return text;
}

void TLayoutManager::ReadSavedProps(std::wstring_view section, std::vector<std::wstring>& list) {
    list.clear();
    // The list is cleared before the storage check, so stale entries never survive.
    if (!FStorage) return;
    FStorage->Open(true);
    TStorageCloser close(*FStorage);
    FStorage->ReadSection(section, list);
}

} // namespace vantora
