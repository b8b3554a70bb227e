/*
 * Keeps one entry per attached tree-list and wires that list's sort, key, resize and drag
 * callbacks to it. The header-menu commands act on ActiveList, which the window may choose through
 * OnGetActiveList. Text sorting builds a key per node in OnBeforeSort and compares those keys by
 * node index in OnCompare. Every layout save goes through the form.
 */
#include "ui/lists/ListBehaviours.h"
#include "platform/base/Clipboard.h"
#include "platform/base/ErrorText.h"
#include "platform/settings/WinSettingsFileSystem.h"
#include "platform/text/UserLocale.h"
#include "ui/lists/ColumnChooser.h"
#include "ui/layout/LMForm.h"
#include "ui/layout/LayoutManagerVSTLayout.h"
#include "ui/window/FileDialogs.h"
#include "ui/window/MessageBoxes.h"

namespace vantora {

// HeaderMenu is declared before the item references, so it is constructed before they are bound to
// the items Add returns; each item's lambda looks up the active list only when clicked.
TListBehaviours::TListBehaviours(TLMForm& AForm)
    : miChooseColumns(HeaderMenu.Add(L"Choose columns...", [this] { ChooseColumns(); })),
      miSaveDefault(HeaderMenu.Add(L"Save as default layout", [this] { SaveDefaultLayout(); })),
      miRestoreDefault(HeaderMenu.Add(L"Restore default layout", [this] { RestoreDefaultLayout(); })),
      miSeparator(HeaderMenu.AddSeparator()), miGrid(HeaderMenu.Add(L"Grid", [this] { ToggleGrid(); })),
      miExportSeparator(HeaderMenu.AddSeparator()),
      miExport(HeaderMenu.Add(L"Export...", [this] { Export(); })), Locale(UserLocale()), FForm(AForm) {
    HeaderMenu.OnPopup = [this] { UpdateMenu(); };
}

const TListBehaviours::TEntry* TListBehaviours::Find(const TTreeList& AList) const {
    for (const auto& e : FEntries)
        if (e->List == &AList) return e.get();
    return nullptr;
}

void TListBehaviours::Attach(TTreeList& AList, TListBehaviourOptions AOptions) {
    if (Attached(AList)) return;
    // Entries are held by unique_ptr so that the entry reference the lambdas below capture stays
    // valid when FEntries grows.
    auto& entry = *FEntries.emplace_back(std::make_unique<TEntry>(TEntry{&AList, std::move(AOptions), {}}));
    if (!FindLayoutRegistration(FForm.LayoutManager(), AList)) {
        FForm.RegisterList(AList);
        // A window restores its registrations when it is shown; a list attached later catches up.
        if (FForm.Restored()) FForm.RestoreLayout(AList);
    }
    AList.HeaderPopupMenu = &HeaderMenu;

    // A list with its own OnCompare keeps it, and OnBeforeSort is then left unset too.
    if (!AList.OnCompare) {
        // Each row's text is classified once per sort rather than once per comparison.
        AList.OnBeforeSort = [this, &entry](int AColumn) {
            TTreeList& list = *entry.List;
            const int count = list.Nodes().Count();
            // Keys is indexed by node and rebuilt before each sort; with 3 nodes and column 2,
            // Keys[0..2] hold the keys of each node's column-2 text, and a list without OnGetText
            // gives every node the key of an empty text.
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
        // While the window handles a DPI change the list rescales its own column widths; those
        // resizes are not saved.
        if (!FForm.DPIChanging()) SaveLayout(AList);
    };
    AList.OnColumnDragged = [this, &AList] { SaveLayout(AList); };
    // The entry's OnEnter wins; without it OnDblClick runs on the focused node, and with no
    // focused node Enter does nothing.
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
    AList.OnSelectAllKey = [&AList] { AList.SelectAll(); };
    AList.OnCopyKey = [this, &AList] { CopySelectedRows(AList); };
}

TTreeList* TListBehaviours::ActiveList() const {
    // Without OnGetActiveList, the first list in attach order whose window exists and is visible
    // is used.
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
    // Saving the default is disabled while the form's layout is read-only; the item's visibility
    // still follows LayoutCommands.
    miSaveDefault.SetEnabled(!FForm.LayoutReadOnly());
    miRestoreDefault.SetVisible(layout);
    miSeparator.SetVisible(layout);
    miGrid.SetVisible(list != nullptr);
    miGrid.SetChecked(list && list->HorzGridLines());
    miExportSeparator.SetVisible(list != nullptr);
    miExport.SetVisible(list != nullptr);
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
    // The layout is saved only when the chooser returns true, which it does on OK.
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
    // Both grid directions follow the current horizontal state, so a list with only vertical lines
    // gets both turned on.
    const bool on = !list->HorzGridLines();
    list->SetGridLines(on, on);
    SaveLayout(*list);
}

// Header and rows share VisibleColumnOrder; columns shown as 2, 0 give the header {caption 2,
// caption 0} and each row {text(node, 2), text(node, 0)}, rows in ANodes' order.
TTextTable ListTextTable(const TTreeList& AList, const std::vector<int>& ANodes) {
    TTextTable table;
    const std::vector<int> columns = AList.VisibleColumnOrder();
    for (int c : columns)
        table.Header.push_back(AList.Column(c).Caption);
    table.Rows.reserve(ANodes.size());
    for (int node : ANodes) {
        auto& row = table.Rows.emplace_back();
        row.reserve(columns.size());
        for (int c : columns)
            row.push_back(AList.OnGetText ? AList.OnGetText(node, c) : std::wstring());
    }
    return table;
}

void TListBehaviours::Export() {
    if (TTreeList* list = ActiveList()) ExportList(*list);
}

void TListBehaviours::CopySelectedRows(TTreeList& AList) {
    const std::vector<int> nodes = AList.Nodes().SelectedNodes();
    if (nodes.empty()) return;
    // A clipboard held open by another program keeps what it had; there is nothing the user could do
    // about it but press the keys again.
    CopyTextToClipboard(AList.Handle(), TsvText(ListTextTable(AList, nodes)));
}

void TListBehaviours::ExportList(TTreeList& AList) {
    const TEntry* entry = Find(AList);
    // A non-empty ExportName is proposed; otherwise the list's Name.
    const std::wstring name =
        entry && !entry->Options.ExportName.empty() ? entry->Options.ExportName : AList.Name();
    const std::optional<std::wstring> path = AskSaveFileName(
        FForm.Handle(), {.FileName = name, .Filter = L"CSV|*.csv|All files|*.*", .DefaultExt = L"csv"});
    if (!path) return;
    // The rows are read after the dialog: the list may have been refreshed while it was open.
    const std::string bytes = CsvFileBytes(ListTextTable(AList, AList.Nodes().NodesInOrder()));
    if (TWinSettingsFileSystem().WriteWhole(*path, bytes) != TFileResult::frOk) {
        // The error code is read straight after the failed write, before building the message can
        // replace it.
        const DWORD error = GetLastError();
        ErrorBox(L"File " + *path + L" cannot be written.\r\n" + ErrorText(error));
    }
}

} // namespace vantora
