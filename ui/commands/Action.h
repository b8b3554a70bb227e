#pragma once
// Actions: one command with its caption, hint, enabled, visible and checked state and shortcut, shared by
// the menu items and buttons bound to it. A change of the action updates every bound client at once.
#include <windows.h>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "ui/commands/Command.h"
#include "ui/commands/CommandState.h"

namespace vantora {

class TAction;
class TActionList;

// A menu item or control bound to an action.
class IActionClient {
public:
    virtual void ActionChanged(TAction& AAction) = 0;
    // The action is being destroyed; the client drops its link.
    virtual void ActionFreed(TAction& AAction) = 0;

protected:
    ~IActionClient() = default;
};

// Moves a client's link (ALink) from its action to ANew, which it then shows.
void LinkAction(IActionClient& AClient, TAction*& ALink, TAction* ANew);

class TAction final : public TCommandState, public ICommandTarget, public IPersistent {
public:
    explicit TAction(std::wstring ACaption = {}, std::function<void()> AOnExecute = {});
    ~TAction() override;
    TAction(const TAction&) = delete;
    TAction& operator=(const TAction&) = delete;

    // Executing toggles Checked first.
    bool AutoCheck = false;
    std::function<void()> OnExecute;
    // Lets the owner refresh the state before the action is shown (menus run it before they pop up).
    std::function<void(TAction&)> OnUpdate;

    // Runs OnExecute when the action is enabled; false when it did not run.
    bool Execute();
    void Update();

    // Layouts keep Caption, Hint, Enabled, Visible, Checked and ShortCut of a named action ("acTreeView").
    void SetName(std::wstring AName) { FName = std::move(AName); }
    // The form that owns the action (by default the owner of its list).
    void SetOwner(IPersistent* AOwner) { FOwner = AOwner; }
    std::wstring PersistentName() const override { return FName; }
    std::wstring PersistentClassName() const override { return L"TAction"; }
    IPersistent* PersistentOwner() const override;
    void DeclareProperties(TPropertyList& AList) override { DeclareStateProperties(AList); }

    // The command identifier that menus and accelerators send.
    WORD Id() const noexcept { return FId; }
    void AddClient(IActionClient* AClient);
    void RemoveClient(IActionClient* AClient);
    TActionList* List() const noexcept { return FList; }

private:
    void StateChanged() override;
    void ExecuteCommand() override { Execute(); }

    std::wstring FName;
    WORD FId;
    std::vector<IActionClient*> FClients;
    TActionList* FList = nullptr;
    IPersistent* FOwner = nullptr;
    friend class TActionList;
};

// The actions of a window; the window translates their shortcuts as accelerators.
class TActionList {
public:
    // AOwner: the form the actions belong to (their layouts are named after it).
    explicit TActionList(IPersistent* AOwner = nullptr);
    ~TActionList();
    TActionList(const TActionList&) = delete;
    TActionList& operator=(const TActionList&) = delete;
    IPersistent* Owner() const noexcept { return FOwner; }

    TAction& Add(std::wstring ACaption, std::function<void()> AOnExecute = {}, TShortCut AShortCut = scNone);
    size_t Count() const noexcept { return FActions.size(); }
    TAction& operator[](size_t AIndex) { return *FActions[AIndex]; }
    // Runs OnUpdate of every action.
    void UpdateAll();
    // The accelerator table of the shortcuts, rebuilt after the actions changed; nullptr when there is none.
    HACCEL AcceleratorTable();

private:
    std::vector<std::unique_ptr<TAction>> FActions;
    HACCEL FAccel = nullptr;
    bool FDirty = true;
    IPersistent* FOwner;
    friend class TAction;
};

} // namespace vantora
