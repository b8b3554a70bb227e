#include "ui/lists/ListBehaviours.h"
#include "platform/text/UserLocale.h"
#include "ui/lists/ColumnChooser.h"
#include "ui/layout/LMForm.h"
#include "ui/layout/LayoutManagerVSTLayout.h"

namespace vantora {

TListBehaviours::TListBehaviours(TLMForm& AForm)
    : miChooseColumns(HeaderMenu.Add(L"Choose columns...", [this] { ChooseColumns(); })),
      miSaveDefault(HeaderMenu.Add(L"Save as default layout", [this] { SaveDefaultLayout(); })),
      miRestoreDefault(HeaderMenu.Add(L"Restore default layout", [this] { RestoreDefaultLayout(); })),
      miSeparator(HeaderMenu.AddSeparator()), miGrid(HeaderMenu.Add(L"Grid", [this] { ToggleGrid(); })),
      Locale(UserLocale()), FForm(AForm) {
    HeaderMenu.OnPopup = [this] { UpdateMenu(); };
}

const TListBehaviours::TEntry* TListBehaviours::Find(const TTreeList& AList) const {
    for (const auto& e : FEntries)
        if (e->List == &AList) return e.get();
    return nullptr;
}

void TListBehaviours::Attach(TTreeList& AList, TListBehaviourOptions AOptions) {
    if (Attached(AList)) return;
    auto& entry = *FEntries.emplace_back(std::make_unique<TEntry>(TEntry{&AList, std::move(AOptions), {}}));
    if (!FindLayoutRegistration(FForm.LayoutManager(), AList)) {
        FForm.RegisterList(AList);
        // A window restores its registrations when it is shown; a list attached later catches up.
        if (FForm.Restored()) FForm.RestoreLayout(AList);
    }
    AList.HeaderPopupMenu = &HeaderMenu;

    if (!AList.OnCompare) {
        // Each row's text is classified once per sort rather than once per comparison.
        AList.OnBeforeSort = [this, &entry](int AColumn) {
            TTreeList& list = *entry.List;
            const int count = list.Nodes().Count();
            entry.Keys.resize(static_cast<std::size_t>(count));
            for (int n = 0; n < count; ++n)
                entry.Keys[static_cast<std::size_t>(n)] =
                    MakeSmartKey(list.OnGetText ? list.OnGetText(n, AColumn) : std::wstring(), Locale);
        };
        AList.OnCompare = [&entry](int A, int B, int) {
            return CompareSmartKeys(entry.Keys[static_cast<std::size_t>(A)],
                                    entry.Keys[static_cast<std::size_t>(B)]);
        };
    }
    AList.OnSortChanged = [this, &AList] { SaveLayout(AList); };
    AList.OnColumnResize = [this, &AList] {
        if (!FForm.DPIChanging()) SaveLayout(AList);
    };
    AList.OnColumnDragged = [this, &AList] { SaveLayout(AList); };
    AList.OnEnterKey = [&entry] {
        TTreeList& list = *entry.List;
        if (entry.Options.OnEnter)
            entry.Options.OnEnter();
        else if (list.OnDblClick && list.FocusedNode() != kNoNode)
            list.OnDblClick(list.FocusedNode());
    };
    AList.OnDeleteKey = [&entry] {
        if (entry.Options.OnDelete) entry.Options.OnDelete();
    };
}

TTreeList* TListBehaviours::ActiveList() const {
    if (OnGetActiveList) return OnGetActiveList();
    for (const auto& e : FEntries)
        if (e->List->Handle() && IsWindowVisible(e->List->Handle())) return e->List;
    return nullptr;
}

void TListBehaviours::UpdateMenu() {
    TTreeList* list = ActiveList();
    const TEntry* entry = list ? Find(*list) : nullptr;
    const bool layout = entry && entry->Options.LayoutCommands;
    miChooseColumns.SetVisible(layout);
    miSaveDefault.SetVisible(layout);
    miSaveDefault.SetEnabled(!FForm.LayoutReadOnly());
    miRestoreDefault.SetVisible(layout);
    miSeparator.SetVisible(layout);
    miGrid.SetVisible(list != nullptr);
    miGrid.SetChecked(list && list->HorzGridLines());
}

void TListBehaviours::MirrorInto(TMenuItem& ASubmenu) {
    ASubmenu.OnPopup = [this] { UpdateMenu(); };
    ASubmenu.SetMirrorOf(&HeaderMenu);
}

void TListBehaviours::SaveLayout(TTreeList& AList) {
    FForm.SaveLayout(AList);
}

void TListBehaviours::ChooseColumns() {
    TTreeList* list = ActiveList();
    if (list && ShowColumnChooser(&FForm, *list)) SaveLayout(*list);
}

void TListBehaviours::SaveDefaultLayout() {
    TTreeList* list = ActiveList();
    if (!list || FForm.LayoutReadOnly()) return;
    if (auto* layout = FForm.ListLayout(*list)) layout->SaveDefault(true);
}

void TListBehaviours::RestoreDefaultLayout() {
    TTreeList* list = ActiveList();
    if (!list) return;
    if (auto* layout = FForm.ListLayout(*list)) {
        layout->RestoreDefault();
        list->Sort(); // the default may sort by another column
    }
}

void TListBehaviours::ToggleGrid() {
    TTreeList* list = ActiveList();
    if (!list) return;
    const bool on = !list->HorzGridLines();
    list->SetGridLines(on, on);
    SaveLayout(*list);
}

} // namespace vantora
