/*
 * Keeps an action's caption, hint, enabled, visible and checked states and shortcut, and tells its
 * registered IActionClients whenever one of them really changes. Each action takes a command id
 * when built and frees it when destroyed. TActionList owns its actions and builds a Win32
 * accelerator table from their shortcuts only when marked dirty. Each entry of that table carries
 * the action's command id.
 */
#include "ui/Action.h"
#include <algorithm>

namespace vantora {

// The command id is registered for this object and later becomes the command of its accelerator
// entry.
TAction::TAction(std::wstring ACaption, std::function<void()> AOnExecute)
    : OnExecute(std::move(AOnExecute)), FCaption(std::move(ACaption)), FId(AllocCommandId(this)) {}

TAction::~TAction() {
    FreeCommandId(FId);
    // A client unlinks itself in ActionFreed; iterate over a copy.
    for (auto* c : std::vector<IActionClient*>(FClients))
        c->ActionFreed(*this);
}

// The loop runs over a copy because a client may add or remove itself while handling the change.
void TAction::Changed() {
    for (auto* c : std::vector<IActionClient*>(FClients))
        c->ActionChanged(*this);
}

void TAction::SetCaption(std::wstring AValue) {
    // Each setter notifies only on a real change, so setting the same value twice sends nothing.
    if (AValue != FCaption) {
        FCaption = std::move(AValue);
        Changed();
    }
}

void TAction::SetHint(std::wstring AValue) {
    if (AValue != FHint) {
        FHint = std::move(AValue);
        Changed();
    }
}

void TAction::SetEnabled(bool AValue) {
    if (AValue != FEnabled) {
        FEnabled = AValue;
        Changed();
    }
}

void TAction::SetVisible(bool AValue) {
    if (AValue != FVisible) {
        FVisible = AValue;
        Changed();
    }
}

void TAction::SetChecked(bool AValue) {
    if (AValue != FChecked) {
        FChecked = AValue;
        Changed();
    }
}

void TAction::SetShortCut(TShortCut AValue) {
    if (AValue != FShortCut) {
        FShortCut = AValue;
        // The list is told before the clients, because the accelerator table depends on shortcuts.
        if (FList) FList->ShortCutsChanged();
        Changed();
    }
}

// Runs OnUpdate first so the handler can refresh Enabled. A disabled action returns false without
// toggling or running. AutoCheck toggles before the handler runs, so the handler sees the new
// state.
bool TAction::Execute() {
    Update();
    if (!FEnabled) return false;
    if (AutoCheck) SetChecked(!FChecked);
    if (OnExecute) {
        auto run = OnExecute; // the handler may replace or clear OnExecute while it runs
        run();
    }
    return true;
}

void TAction::Update() {
    if (OnUpdate) OnUpdate(*this);
}

void TAction::AddClient(IActionClient* AClient) {
    // Adding a client already present does nothing, so each client is notified once per change.
    if (std::find(FClients.begin(), FClients.end(), AClient) == FClients.end()) FClients.push_back(AClient);
}

void TAction::RemoveClient(IActionClient* AClient) {
    std::erase(FClients, AClient);
}

IPersistent* TAction::PersistentOwner() const {
    // The action's own owner, else its list's owner, else null.
    return FOwner ? FOwner : FList ? FList->Owner() : nullptr;
}

// The setters go through SetX so that loaded values notify clients and the list like any other
// change.
void TAction::DeclareProperties(TPropertyList& AList) {
    AList.String(
        L"Caption", [this] { return FCaption; }, [this](const std::wstring& v) { SetCaption(v); });
    AList.String(
        L"Hint", [this] { return FHint; }, [this](const std::wstring& v) { SetHint(v); });
    AList.Boolean(
        L"Enabled", [this] { return FEnabled; }, [this](bool v) { SetEnabled(v); });
    AList.Boolean(
        L"Visible", [this] { return FVisible; }, [this](bool v) { SetVisible(v); });
    AList.Boolean(
        L"Checked", [this] { return FChecked; }, [this](bool v) { SetChecked(v); });
    // The shortcut is stored as an integer and cast back on load.
    AList.Integer(
        L"ShortCut", [this] { return FShortCut; },
        [this](std::int64_t v) { SetShortCut(static_cast<TShortCut>(v)); });
}

TActionList::TActionList(IPersistent* AOwner) : FOwner(AOwner) {}

TActionList::~TActionList() {
    if (FAccel) DestroyAcceleratorTable(FAccel);
}

TAction& TActionList::Add(std::wstring ACaption, std::function<void()> AOnExecute, TShortCut AShortCut) {
    // Actions are held through unique_ptr, so the returned reference stays valid as more are
    // added.
    auto& a = *FActions.emplace_back(std::make_unique<TAction>(std::move(ACaption), std::move(AOnExecute)));
    // FList is set before SetShortCut so the list hears of the shortcut.
    a.FList = this;
    a.SetShortCut(AShortCut);
    // The table is marked dirty even when the shortcut equals the default and SetShortCut saw no
    // change.
    FDirty = true;
    return a;
}

void TActionList::UpdateAll() {
    for (auto& a : FActions)
        a->Update();
}

// The returned handle stays owned by the list; it is destroyed on the next rebuild or with the
// list, so callers must not keep it past that.
HACCEL TActionList::AcceleratorTable() {
    if (!FDirty) return FAccel;
    FDirty = false;
    if (FAccel) {
        DestroyAcceleratorTable(FAccel);
        FAccel = nullptr;
    }
    std::vector<ACCEL> table;
    for (auto& a : FActions) {
        TShortCut s = a->ShortCut();
        // Actions without a key get no entry.
        if (!ShortCutKey(s)) continue;
        BYTE flags = FVIRTKEY;
        if (s & scCtrl) flags |= FCONTROL;
        if (s & scAlt) flags |= FALT;
        if (s & scShift) flags |= FSHIFT;
        // For example, a shortcut with scCtrl and key K gives flags FVIRTKEY|FCONTROL, key K and
        // the action's id as the command.
        table.push_back({flags, ShortCutKey(s), a->Id()});
    }
    // With no shortcuts at all the table stays null.
    if (!table.empty()) FAccel = CreateAcceleratorTableW(table.data(), static_cast<int>(table.size()));
    return FAccel;
}

} // namespace vantora
