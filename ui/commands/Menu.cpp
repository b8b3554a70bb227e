/*
 * Menu items form a tree in which each item owns its children and, once asked, a native popup
 * menu. MenuMap finds the item behind a native menu when WM_INITMENUPOPUP arrives. A child's state
 * change rebuilds its parent's native menu from scratch. Command identifiers come from the shared
 * registry, so a WM_COMMAND from any window reaches Click. TPopupMenu tracks the menu itself and
 * runs the chosen command once it closes.
 */
#include "ui/commands/Menu.h"
#include <unordered_map>
#include <utility>

namespace vantora {

namespace {

std::unordered_map<HMENU, TMenuItem*>& MenuMap() {
    static std::unordered_map<HMENU, TMenuItem*> map;
    return map;
}

} // namespace

TMenuItem::TMenuItem(std::wstring ACaption, std::function<void()> AOnClick)
    : TCommandState(std::move(ACaption)), OnClick(std::move(AOnClick)), FId(AllocCommandId(this)) {}

TMenuItem::~TMenuItem() {
    if (FAction) FAction->RemoveClient(this);
    if (FMenu) {
        // Submenus belong to their items: detach them so that DestroyMenu does not take them along.
        while (GetMenuItemCount(FMenu) > 0)
            RemoveMenu(FMenu, 0, MF_BYPOSITION);
        // Erased before destruction so a later menu given the same handle is not mistaken for this
        // item.
        MenuMap().erase(FMenu);
        DestroyMenu(FMenu);
    }
    FItems.clear();
    FreeCommandId(FId);
}

TMenuItem& TMenuItem::Add(std::wstring ACaption, std::function<void()> AOnClick) {
    auto& item = *FItems.emplace_back(std::make_unique<TMenuItem>(std::move(ACaption), std::move(AOnClick)));
    item.FParent = this;
    // Rebuild does nothing until the native menu exists.
    Rebuild();
    return item;
}

TMenuItem& TMenuItem::Add(TAction& AAction) {
    // Starts with an empty caption; SetAction then copies the action's state through AssignState,
    // whose notification rebuilds this menu.
    TMenuItem& item = Add(std::wstring());
    item.SetAction(&AAction);
    return item;
}

void TMenuItem::Clear() {
    // Native entries are detached before the children, and with them their submenus, are
    // destroyed.
    if (FMenu)
        while (GetMenuItemCount(FMenu) > 0)
            RemoveMenu(FMenu, 0, MF_BYPOSITION);
    FItems.clear();
}

IPersistent* TMenuItem::PersistentOwner() const {
    return FOwner ? FOwner : FParent ? FParent->PersistentOwner() : nullptr;
}

void TMenuItem::Click() {
    // With an action, Execute checks the action's Enabled; otherwise the item's own Enabled
    // decides whether OnClick runs.
    if (FAction) {
        FAction->Execute();
    } else if (OnClick && Enabled()) {
        auto run = OnClick; // the handler may rebuild the menu this item lives in
        run();
    }
}

void TMenuItem::StateChanged() {
    // An item without a parent has nothing to rebuild.
    if (FParent) FParent->Rebuild();
}

void TMenuItem::SetMirrorOf(TMenuItem* ASource) {
    FMirrorSource = ASource;
    RefreshMirror();
}

void TMenuItem::RefreshMirror() {
    if (!FMirrorSource) return;
    // Each refresh throws away the previous copies and copies afresh.
    Clear();
    for (auto& src : FMirrorSource->FItems) {
        TMenuItem* s = src.get();
        auto& copy = *FItems.emplace_back(std::make_unique<TMenuItem>());
        copy.Tag = s->Tag;
        if (s->FAction) {
            // Copies bound to an action follow it live; the others take the source's state once
            // and forward a click to the source item.
            copy.SetAction(s->FAction);
        } else {
            copy.AssignState(*s);
            copy.OnClick = [s] { s->Click(); };
        }
        // Source items with children or a mirror of their own are mirrored in turn, one level at a
        // time.
        if (!s->FItems.empty() || s->FMirrorSource) copy.SetMirrorOf(s);
        copy.FParent = this; // after the copying: the menu is built once, below
    }
    Rebuild();
}

HMENU TMenuItem::Handle() {
    if (!FMenu) {
        FMenu = CreatePopupMenu();
        if (FMenu) {
            MenuMap()[FMenu] = this;
            MENUINFO mi{sizeof mi};
            mi.fMask = MIM_STYLE;
            // Leaves no separate column for both a check mark and a bitmap.
            mi.dwStyle = MNS_CHECKORBMP;
            SetMenuInfo(FMenu, &mi);
            Rebuild();
        }
    }
    return FMenu;
}

void TMenuItem::Rebuild() {
    if (!FMenu) return;
    // Rows of hidden items are skipped, so pos counts only visible ones: with items A, hidden B
    // and C, C goes to position 1.
    while (GetMenuItemCount(FMenu) > 0)
        RemoveMenu(FMenu, 0, MF_BYPOSITION);
    UINT pos = 0;
    for (auto& item : FItems) {
        if (!item->Visible()) continue;
        MENUITEMINFOW mii{sizeof mii};
        mii.fMask = MIIM_FTYPE | MIIM_ID | MIIM_STATE | MIIM_STRING | MIIM_SUBMENU;
        mii.wID = item->FId;
        std::wstring text = item->Caption();
        if (item->IsSeparator()) {
            mii.fType = MFT_SEPARATOR;
            mii.fMask &= ~MIIM_STRING;
        } else {
            // The shortcut's text follows the caption after a tab.
            if (std::wstring key = ShortCutToText(item->ShortCut()); !key.empty()) text += L"\t" + key;
            mii.dwTypeData = text.data();
        }
        mii.fState = (item->Enabled() ? MFS_ENABLED : MFS_DISABLED) | (item->Checked() ? MFS_CHECKED : 0) |
                     (item->Default ? MFS_DEFAULT : 0);
        // Handle builds the child's native submenu on first use.
        if (!item->FItems.empty() || item->FMirrorSource) mii.hSubMenu = item->Handle();
        InsertMenuItemW(FMenu, pos++, TRUE, &mii);
    }
}

void TMenuItem::BeforePopup() {
    // Actions update before OnPopup and the mirror copy, so the copies show the fresh state.
    for (auto& item : FItems)
        if (item->FAction) item->FAction->Update();
    if (OnPopup) OnPopup();
    RefreshMirror();
}

void TMenuItem::HandleInitMenuPopup(HMENU AMenu) {
    auto& map = MenuMap();
    if (auto it = map.find(AMenu); it != map.end()) {
        // Clears the flag, so only the one notification after Popup is skipped.
        if (std::exchange(it->second->FSkipInit, false)) return;
        it->second->BeforePopup();
    }
}

void TPopupMenu::Popup(HWND AOwner, int AX, int AY) {
    BeforePopup();
    HMENU menu = Handle();
    FSkipInit = true; // the owner's WM_INITMENUPOPUP for this menu must not refresh it a second time
    if (!menu) return;
    // A menu over a window that is not in the foreground would not close when the user clicks elsewhere.
    SetForegroundWindow(AOwner);
    UINT cmd =
        static_cast<UINT>(TrackPopupMenuEx(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, AX, AY, AOwner, nullptr));
    FSkipInit = false;
    // Paired with the SetForegroundWindow above, the empty message gives the owner's queue a
    // message to handle once the menu is gone.
    PostMessageW(AOwner, WM_NULL, 0, 0);
    // Dispatched through the registry after the menu has closed, so mirrored copies and action
    // items run like any other.
    if (cmd) ExecuteCommandId(static_cast<WORD>(cmd));
}

} // namespace vantora
