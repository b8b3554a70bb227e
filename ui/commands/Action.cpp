/*
 * Actions notify their clients of changes, and their list turns the actions' shortcuts into an
 * accelerator table. Each action takes a command identifier from the shared registry when made and
 * frees it when destroyed, so WM_COMMAND reaches its ExecuteCommand. Every state change runs
 * StateChanged, which marks the list's table stale and tells each client. TActionList owns its
 * actions and sets itself as their list. It rebuilds the table only when asked for it after a
 * change.
 */
#include "ui/commands/Action.h"
#include <algorithm>

namespace vantora {

// Relinking to the same action removes and re-adds the client and shows the state again; nullptr
// only unlinks.
void LinkAction(IActionClient& AClient, TAction*& ALink, TAction* ANew) {
    if (ALink) ALink->RemoveClient(&AClient);
    ALink = ANew;
    if (ALink) {
        ALink->AddClient(&AClient);
        AClient.ActionChanged(*ALink);
    }
}

TAction::TAction(std::wstring ACaption, std::function<void()> AOnExecute)
    : TCommandState(std::move(ACaption)), OnExecute(std::move(AOnExecute)), FId(AllocCommandId(this)) {}

TAction::~TAction() {
    FreeCommandId(FId);
    // A client unlinks itself in ActionFreed; iterate over a copy.
    for (auto* c : std::vector<IActionClient*>(FClients))
        c->ActionFreed(*this);
}

void TAction::StateChanged() {
    // The shortcut may be what changed: the list builds its accelerators again when next asked.
    if (FList) FList->FDirty = true;
    // A copy for the same reason: a client may link or unlink while it is being told.
    for (auto* c : std::vector<IActionClient*>(FClients))
        c->ActionChanged(*this);
}

bool TAction::Execute() {
    // Update runs first so that OnUpdate can disable the action before the check.
    Update();
    if (!Enabled()) return false;
    // The toggle notifies clients before OnExecute runs.
    if (AutoCheck) SetChecked(!Checked());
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
    // Adding a client that is already there does nothing.
    if (std::find(FClients.begin(), FClients.end(), AClient) == FClients.end()) FClients.push_back(AClient);
}

void TAction::RemoveClient(IActionClient* AClient) {
    std::erase(FClients, AClient);
}

IPersistent* TAction::PersistentOwner() const {
    // The action's own owner wins, then the list's owner, else nullptr.
    return FOwner ? FOwner : FList ? FList->Owner() : nullptr;
}

TActionList::TActionList(IPersistent* AOwner) : FOwner(AOwner) {}

TActionList::~TActionList() {
    if (FAccel) DestroyAcceleratorTable(FAccel);
}

TAction& TActionList::Add(std::wstring ACaption, std::function<void()> AOnExecute, TShortCut AShortCut) {
    auto& a = *FActions.emplace_back(std::make_unique<TAction>(std::move(ACaption), std::move(AOnExecute)));
    a.FList = this;
    a.SetShortCut(AShortCut);
    FDirty = true;
    return a;
}

void TActionList::UpdateAll() {
    for (auto& a : FActions)
        a->Update();
}

HACCEL TActionList::AcceleratorTable() {
    if (!FDirty) return FAccel;
    FDirty = false;
    std::vector<ACCEL> table;
    for (auto& a : FActions) {
        const TShortCut s = a->ShortCut();
        // Actions without a key get no entry.
        if (!ShortCutKey(s)) continue;
        BYTE flags = FVIRTKEY;
        if (s & scCtrl) flags |= FCONTROL;
        if (s & scAlt) flags |= FALT;
        if (s & scShift) flags |= FSHIFT;
        table.push_back({flags, ShortCutKey(s), a->Id()});
    }
    // The old table is destroyed even when the new one is empty, so the result is then nullptr.
    if (FAccel) {
        DestroyAcceleratorTable(FAccel);
        FAccel = nullptr;
    }
    // If creation fails FAccel stays nullptr, and since FDirty is already cleared, no retry
    // happens until the next change.
    if (!table.empty()) FAccel = CreateAcceleratorTableW(table.data(), static_cast<int>(table.size()));
    return FAccel;
}

} // namespace vantora
