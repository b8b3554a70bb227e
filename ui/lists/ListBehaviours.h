#pragma once
// The behaviours every list of a window shares, attached to its tree-lists in one place:
//   - a left click on a header sorts by that column (the same column again toggles the direction) and saves
//     the list's layout; a list turns this off with TTreeList::SortOnHeaderClick (the process tree while it
//     shows the tree);
//   - lists without their own OnCompare sort by CompareSmart of their cell texts in the user's locale;
//   - typing searches the focused column for a row whose text starts with what was typed (the tree-list
//     does this itself, case-insensitively);
//   - resizing a column (not while the window handles a DPI change) and dragging one save the layout;
//   - Enter and Delete without Shift, Ctrl or Alt run the list's callbacks (Enter defaults to the list's
//     double-click action on the focused row);
//   - Ctrl+A (without Shift or Alt) selects every row, also in a list without MultiSelect (there the
//     selection lasts until the focus moves);
//   - Ctrl+C (without Shift or Alt) puts the selected rows on the clipboard as tab-separated text: a line of
//     the visible columns' captions in the order shown, then one line per selected row in row order, cells
//     as the list shows them, lines ending with CR LF;
//   - one header menu: "Choose columns...", "Save as default layout", "Restore default layout" for the lists
//     attached with LayoutCommands, and "Grid" and "Export..." for any; the same items in a context menu's
//     "Layout" submenu through MirrorInto. "Export..." asks for a file (AskSaveFileName) and writes every
//     node the list holds, in the order shown and with collapsed branches, as CSV (UTF-8 with a byte-order
//     mark, every field quoted, formulas disarmed), completely or not at all; a failed write is reported in
//     an error box and leaves the file as it was.
//
// Attaching a list:
//     FListBehaviours.Attach(ProcTree, {.LayoutCommands = true, .OnDelete = [this] { Terminate(); }});
//     FListBehaviours.OnGetActiveList = [this] { return ListOfPage(pc.ActiveCard()); };
//     FListBehaviours.MirrorInto(miLayout);
// Attach registers the list's column layout with the window (unless the window registered it already; a
// window already shown restores it at once) and sets its header menu. Lists are attached once, after
// their columns exist, and stay attached for the window's life.
#include <functional>
#include <memory>
#include <vector>
#include "core/text/CompareSmart.h"
#include "core/text/DelimitedText.h"
#include "ui/commands/Menu.h"
#include "ui/lists/TreeList.h"

namespace vantora {

class TLMForm;

struct TListBehaviourOptions {
    // "Choose columns...", "Save as default layout" and "Restore default layout" act on this list.
    bool LayoutCommands = false;
    // Enter without modifiers; empty runs the list's OnDblClick on the focused node.
    std::function<void()> OnEnter;
    // Delete without modifiers; empty does nothing.
    std::function<void()> OnDelete;
    // The file name "Export..." proposes, without extension; empty proposes the list's name.
    std::wstring ExportName;
};

// The captions of the list's visible columns in the order shown, and the cells of ANodes in those columns
// as the list shows them.
TTextTable ListTextTable(const TTreeList& AList, const std::vector<int>& ANodes);

class TListBehaviours {
public:
    explicit TListBehaviours(TLMForm& AForm);
    TListBehaviours(const TListBehaviours&) = delete;
    TListBehaviours& operator=(const TListBehaviours&) = delete;

    void Attach(TTreeList& AList, TListBehaviourOptions AOptions = {});
    bool Attached(const TTreeList& AList) const { return Find(AList) != nullptr; }

    // The list the header menu acts on (the window's current page's list); unset, the first attached list
    // that is showing. nullptr hides every item but leaves the menu harmless.
    std::function<TTreeList*()> OnGetActiveList;
    TTreeList* ActiveList() const;

    // The shared header menu and its items.
    TPopupMenu HeaderMenu;
    TMenuItem& miChooseColumns;
    TMenuItem& miSaveDefault;
    TMenuItem& miRestoreDefault;
    TMenuItem& miSeparator;
    TMenuItem& miGrid;
    TMenuItem& miExportSeparator;
    TMenuItem& miExport;
    // Brings the items' visibility, enabled and checked states up to date for the active list.
    void UpdateMenu();
    // ASubmenu shows the header menu's items, refreshed each time it opens.
    void MirrorInto(TMenuItem& ASubmenu);

    // The locale smart comparisons read dates and numbers with (the user's by default).
    TLocaleFormat Locale;

    // The menu commands, on the active list.
    void ChooseColumns();
    void SaveDefaultLayout();
    void RestoreDefaultLayout();
    void ToggleGrid();
    void Export();

    // Ctrl+C and "Export..." on a given list.
    void CopySelectedRows(TTreeList& AList);
    void ExportList(TTreeList& AList);

private:
    struct TEntry {
        TTreeList* List;
        TListBehaviourOptions Options;
        std::vector<TSmartKey> Keys; // the sort column's keys by node, made before each sort
    };
    const TEntry* Find(const TTreeList& AList) const;
    void SaveLayout(TTreeList& AList);

    TLMForm& FForm;
    std::vector<std::unique_ptr<TEntry>> FEntries;
};

} // namespace vantora
