#pragma once
// Menus: a tree of items, each bound optionally to an action, kept in step with the native menu it is shown
// in. Popup, context and header menus are TPopupMenu; a submenu can mirror another menu's items (the
// "Layout" submenu repeats the header menu).
#include <windows.h>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "ui/commands/Action.h"
#include "ui/commands/Command.h"

namespace vantora {

class TMenuItem : public TCommandState, public IActionClient, public ICommandTarget, public IPersistent {
public:
    explicit TMenuItem(std::wstring ACaption = {}, std::function<void()> AOnClick = {});
    ~TMenuItem() override;
    TMenuItem(const TMenuItem&) = delete;
    TMenuItem& operator=(const TMenuItem&) = delete;

    // Appends a child; a caption of "-" makes a separator.
    TMenuItem& Add(std::wstring ACaption, std::function<void()> AOnClick = {});
    TMenuItem& Add(TAction& AAction);
    TMenuItem& AddSeparator() { return Add(L"-"); }
    void Clear();
    size_t Count() const noexcept { return FItems.size(); }
    TMenuItem& operator[](size_t AIndex) { return *FItems[AIndex]; }
    TMenuItem* Parent() const noexcept { return FParent; }
    bool IsSeparator() const noexcept { return Caption() == L"-"; }
    // A number the owner gives the item (the shutdown submenu's 0 to 6).
    int Tag = 0;
    // Shown bold as its menu's default entry, the one a double-click on the row runs. Set before the menu
    // is first shown.
    bool Default = false;

    TAction* Action() const noexcept { return FAction; }
    void SetAction(TAction* AAction) { LinkAction(*this, FAction, AAction); }
    std::function<void()> OnClick;
    // Runs before the item's submenu is shown.
    std::function<void()> OnPopup;

    // Runs the action (when enabled) or OnClick.
    void Click();

    // The item's submenu shows the items of ASource, copied each time it opens (caption, state, action and
    // click handler); nullptr ends the mirroring.
    void SetMirrorOf(TMenuItem* ASource);

    // Layouts keep Caption, Hint, Enabled, Visible, Checked and ShortCut of a named item ("pmPCFileDesc").
    void SetName(std::wstring AName) { FName = std::move(AName); }
    // The form that owns the item (by default its parent item's owner).
    void SetOwner(IPersistent* AOwner) { FOwner = AOwner; }
    std::wstring PersistentName() const override { return FName; }
    std::wstring PersistentClassName() const override { return L"TMenuItem"; }
    IPersistent* PersistentOwner() const override;
    void DeclareProperties(TPropertyList& AList) override { DeclareStateProperties(AList); }

    // The native submenu of this item, built on first use and kept in step afterwards.
    HMENU Handle();
    WORD Id() const noexcept { return FId; }

    // WM_INITMENUPOPUP: refreshes the item whose submenu opens (actions' updates, mirrors, OnPopup).
    static void HandleInitMenuPopup(HMENU AMenu);

    void ActionChanged(TAction& AAction) override { AssignState(AAction); }
    void ActionFreed(TAction&) override { FAction = nullptr; }

protected:
    void BeforePopup();
    void Rebuild();
    bool FSkipInit = false;

private:
    void StateChanged() override;
    void ExecuteCommand() override { Click(); }
    void RefreshMirror();

    std::wstring FName;
    TAction* FAction = nullptr;
    IPersistent* FOwner = nullptr;
    TMenuItem* FParent = nullptr;
    TMenuItem* FMirrorSource = nullptr;
    std::vector<std::unique_ptr<TMenuItem>> FItems;
    HMENU FMenu = nullptr;
    WORD FId;
};

class TPopupMenu : public TMenuItem {
public:
    TPopupMenu() = default;
    // Shows the menu at the screen point, owned by AOwner, and runs the chosen item. Returns once the menu
    // has closed.
    void Popup(HWND AOwner, int AX, int AY);
};

} // namespace vantora
