/*
 * Runs the Autoruns page. A background task collects autorun entries from an IAutorunSources,
 * fills in their icons and hands the list back through the synchronizer; Rebuild then groups it
 * under the filter text and lays it out as a two-level tree. Tree nodes hold numbers, not
 * pointers: an index into FEntries, or a group index tagged with kGroupNode. Every tree callback
 * goes through EntryOf and GroupOf to turn these back into objects. FBusy allows one collection or
 * removal at a time; a removal backs up and deletes on the same pool, then collects again.
 */
#include "app/autoruns/AutorunsPage.h"
#include <shellapi.h>
#include <algorithm>
#include <functional>
#include "core/autoruns/AutorunBackup.h"
#include "engine/ImageFactsCache.h"
#include "platform/files/FileHash.h"
#include "platform/autoruns/AutorunRemover.h"
#include "platform/autoruns/SystemAutorunSources.h"
#include "platform/base/Clipboard.h"
#include "platform/base/ErrorText.h"
#include "platform/text/LocalTime.h"
#include "ui/paint/ImageList.h"
#include "ui/paint/Theme.h"
#include "ui/window/MessageBoxes.h"

namespace vantora {

namespace {

// Node values: an entry's index, or a group's index with this bit.
constexpr std::uint32_t kGroupNode = 0x80000000u;

// Keys let the tree find a row again after a rebuild. The salt keeps a group and an entry with the
// same text apart: a text hashing to h gives h*31+1 as a group and h*31+2 as an entry. The
// arithmetic wraps, which is harmless for a key.
std::uint64_t TextKey(std::uint64_t ASalt, const std::wstring& AText) {
    return std::hash<std::wstring>{}(AText)*31 + ASalt;
}

} // namespace

// Reads the version resource and SHA-1 through the shared image cache, asking only for those two
// facts. The size is taken straight from the file system on each call. If the file's attributes
// cannot be read, Size keeps its initial value in TFileFacts.
TFileFacts CachedAutorunFileFacts(const std::wstring& APath) {
    TFileFacts facts;
    const TImageFacts cached = ImageFactsCache().Get(APath, {.VersionInfo = true, .SHA1 = true});
    if (cached.VersionInfo) facts.VersionInfo = *cached.VersionInfo;
    if (cached.SHA1) facts.SHA1 = *cached.SHA1;
    WIN32_FILE_ATTRIBUTE_DATA data{};
    // The size comes in two 32-bit halves: a high part of 1 and a low part of 16 make 4294967312
    // bytes.
    if (GetFileAttributesExW(APath.c_str(), GetFileExInfoStandard, &data))
        facts.Size = static_cast<std::int64_t>(static_cast<std::uint64_t>(data.nFileSizeHigh) << 32 |
                                               data.nFileSizeLow);
    return facts;
}

namespace {

// The shell's icon of an application without one of its own.
int GenericApplicationIcon() {
    SHFILEINFOW info{};
    // The ".exe" name with SHGFI_USEFILEATTRIBUTES asks by extension only, so no file has to
    // exist; on failure the caller gets -1.
    if (!SHGetFileInfoW(L".exe", FILE_ATTRIBUTE_NORMAL, &info, sizeof info,
                        SHGFI_SYSICONINDEX | SHGFI_SMALLICON | SHGFI_USEFILEATTRIBUTES))
        return -1;
    return info.iIcon;
}

} // namespace

TAutorunsPage::TAutorunsPage(Twnd_kq_Main& AMain)
    : TMainPage(AMain, mpStartup, {.HasFilter = true, .Refreshable = true, .Ticks = ptProcesses}),
      StartTree(&Card(), {.Align = TAlign::alClient, .Name = L"StartTree"}),
      pARWait(&Card(), {.Align = TAlign::alClient, .Name = L"pARWait"}),
      imgARWait(&pARWait, {.X = 20, .Y = 20, .Width = 64, .Height = 64, .Name = L"imgARWait"}),
      ARPanel(&Card(), {.Width = 1000, .Height = 44, .Align = TAlign::alBottom, .Name = L"ARPanel"}),
      ARIcon(&ARPanel, {.Width = 44, .Align = TAlign::alLeft, .Name = L"ARIcon"}),
      pARButtons(&ARPanel, {.Width = 190, .Align = TAlign::alRight, .Name = L"pARButtons"}),
      bDel(&pARButtons, {.Caption = L"Remove checked autoruns",
                         .X = 4,
                         .Y = 9,
                         .Width = 180,
                         .Height = 26,
                         .Name = L"bDel"}),
      pARText(&ARPanel, {.Align = TAlign::alClient, .Name = L"pARText"}),
      lARDesc(&pARText, {.Y = 2, .Height = 20, .Align = TAlign::alTop, .Name = L"lARDesc"}),
      lARCompany(&pARText, {.Height = 20, .Align = TAlign::alTop, .Name = L"lARCompany"}), FActions(&AMain) {
    // The no-op deleter lets the page pass the main window's synchronizer to tasks as a shared_ptr
    // without ever deleting it; the main window stays its owner.
    FSync = std::shared_ptr<ISynchronizer>(AMain.Synchronizer(), [](ISynchronizer*) {});
    if (AMain.DebugMode()) FPool.SetThreadNamer(TTaskPool::NameCurrentThread);
    // Tests replace this factory. By default, entries come from the system, with file facts from
    // CachedAutorunFileFacts.
    SourcesFactory = [] { return std::make_unique<TSystemAutorunSources>(CachedAutorunFileFacts); };

    acStartRemove = &FActions.Add(L"Remove checked autoruns", [this] { RemoveChecked(); });
    acStartRemove->SetName(L"acStartRemove");
    // Starts disabled because nothing is loaded or checked yet; ShowWait and UpdateRemoveAction
    // enable it later.
    acStartRemove->SetEnabled(false);
    FMain.AddActionList(&FActions);
    bDel.SetAction(acStartRemove);
    StartMenu.Add(L"Check All", [this] { CheckAll(true); }).Tag = 1;
    StartMenu.Add(L"Uncheck All", [this] { CheckAll(false); }).Tag = 0;
    StartTree.PopupMenu = &StartMenu;

    imgARWait.SetShowText(false);
    imgARWait.SetMax(100);
    // Each tick moves the wheel 4 of its 100 steps and wraps, so 96 goes to 0.
    FWaitTimer.OnTimer = [this] { imgARWait.SetPosition((imgARWait.Position() + 4) % 100); };
    pARWait.SetVisible(false);

    CreateColumns();
    WireTree();
    // The tree shows this text until the first Rebuild clears it.
    StartTree.SetEmptyText(kRefreshingText);
    AMain.AttachList(StartTree, {.LayoutCommands = true});
    // Blanks the details panel, since no node is focused yet.
    FocusChanged();
}

TAutorunsPage::~TAutorunsPage() {
    // The timer's callback uses imgARWait, so the timer is stopped before the page's members are
    // destroyed.
    FWaitTimer.SetEnabled(false);
}

void TAutorunsPage::CreateColumns() {
    StartTree.AddColumn(L"Autorun Entry", 420);
    StartTree.AddColumn(L"Command Line", 420);
    StartTree.AddColumn(L"VirusTotal", 110);
    StartTree.MainColumn = acEntry;
    StartTree.CheckBoxes = true;
    StartTree.Images = &FMain.ilSmall;
    ARIcon.Images = &FMain.ilLarge;
}

// Group nodes and indexes past the end, such as values left from an earlier FEntries, give
// nullptr. For example, 0x80000002 is group 2, and 7 is nothing when there are six entries.
const TAutorun* TAutorunsPage::EntryOf(int ANode) const {
    if (!StartTree.Nodes().Valid(ANode)) return nullptr;
    const std::uint32_t v = StartTree.Nodes().Value(ANode);
    return (v & kGroupNode) || v >= FEntries.size() ? nullptr : &FEntries[v];
}

// Masks the tag bit off to get the group index; untagged values or indexes past FGroups give
// nullptr.
const TAutorunGroup* TAutorunsPage::GroupOf(int ANode) const {
    if (!StartTree.Nodes().Valid(ANode)) return nullptr;
    const std::uint32_t v = StartTree.Nodes().Value(ANode);
    const std::uint32_t g = v & ~kGroupNode;
    return (v & kGroupNode) && g < FGroups.size() ? &FGroups[g] : nullptr;
}

void TAutorunsPage::WireTree() {
    // Node values are indexes whose meaning changes at each rebuild, so the key is built from text
    // instead. A group uses its path; an entry uses its path and name joined by a newline.
    // Out-of-range values give key 0.
    StartTree.OnGetKey = [this](std::uint32_t AValue) -> std::uint64_t {
        if (AValue & kGroupNode) {
            const std::uint32_t g = AValue & ~kGroupNode;
            return g < FGroups.size() ? TextKey(1, FGroups[g].Path) : 0;
        }
        return AValue < FEntries.size() ? TextKey(2, FEntries[AValue].Path + L"\n" + FEntries[AValue].Name)
                                        : 0;
    };
    StartTree.OnGetText = [this](int ANode, int AColumn) -> std::wstring {
        if (const TAutorun* e = EntryOf(ANode))
            return AColumn == acEntry ? e->Name : AColumn == acCmdLine ? e->CmdLine : L"";
        if (const TAutorunGroup* g = GroupOf(ANode))
            return AColumn == acEntry ? AutorunGroupCaption(*g) : L"";
        return {};
    };
    // Only entries that AutorunCheckable accepts get a box; group rows never do.
    StartTree.OnHasCheckBox = [this](int ANode) {
        const TAutorun* e = EntryOf(ANode);
        return e && AutorunCheckable(*e);
    };
    // Group rows are bold and shaded with the theme's group colour, except when selected, so that
    // the selection colour shows.
    StartTree.OnGetCellStyle = [this](int ANode, int, TCellStyle& AStyle) {
        if (!GroupOf(ANode)) return;
        AStyle.Bold = true;
        if (!StartTree.Nodes().Selected(ANode)) AStyle.Background = TTheme::Instance().Palette().GroupRow;
    };
    // Entries use the icon chosen on the background task and groups the image Rebuild stored in
    // FGroupImages; anything else gets -1.
    StartTree.OnGetImageIndex = [this](int ANode) {
        if (const TAutorun* e = EntryOf(ANode)) return e->_ImageIndex;
        const std::uint32_t g = StartTree.Nodes().Value(ANode) & ~kGroupNode;
        return g < FGroupImages.size() ? FGroupImages[g] : -1;
    };
    // The VirusTotal column has no text. Its cell is painted by the reputation service from the
    // entry's SHA-1, in the text colour of a selected or a plain row.
    StartTree.OnAfterCellPaint = [this](HDC ADC, int ANode, int AColumn, const RECT& ACell) {
        if (AColumn != acVirusTotal) return;
        const TAutorun* e = EntryOf(ANode);
        if (!e) return;
        const TThemePalette& p = TTheme::Instance().Palette();
        FMain.Reputation().PaintCell(ADC, ACell, e->SHA1,
                                     StartTree.Nodes().Selected(ANode) ? p.SelectionText : p.WindowText);
    };
    StartTree.OnFocusChanged = [this](int) { FocusChanged(); };
    StartTree.OnChecked = [this](int) { UpdateRemoveAction(); };
    // A double click copies the entry's command line; on group rows it does nothing.
    StartTree.OnDblClick = [this](int ANode) {
        if (const TAutorun* e = EntryOf(ANode)) CopyTextToClipboard(FMain.Handle(), e->CmdLine);
    };
}

void TAutorunsPage::Shown() {}

void TAutorunsPage::Hidden() {}

std::wstring TAutorunsPage::BackupFolderPath() const {
    if (!BackupFolder.empty()) return BackupFolder;
    const std::wstring& file = FMain.SettingsFile();
    const auto slash = file.find_last_of(L'\\');
    return slash == std::wstring::npos ? std::wstring(L".") : file.substr(0, slash);
}

// Swaps the tree and details panel for the wait wheel. The wheel is a square of its own width,
// centred across the card and a third of the way down: a 600x400 card and a 64-pixel wheel place
// it at 268,112. A card smaller than the wheel clamps it to 0.
void TAutorunsPage::ShowWait(bool AWaiting) {
    if (AWaiting) {
        const int size = imgARWait.Width();
        imgARWait.SetBounds(std::max(0, (Card().Width() - size) / 2),
                            std::max(0, (Card().Height() - size) / 3), size, size);
    }
    StartTree.SetVisible(!AWaiting);
    ARPanel.SetVisible(!AWaiting);
    pARWait.SetVisible(AWaiting);
    FWaitTimer.SetEnabled(AWaiting);
    // Removal is allowed only when not waiting and at least one checkable entry is checked.
    acStartRemove->SetEnabled(!AWaiting && !CheckedEntries().empty());
}

// Ignored while a collection or removal runs, so only one task's result replaces FEntries at a
// time. The worker copies the factory and the configuration hook and never touches the page; its
// result reaches the page only through the completion.
void TAutorunsPage::RefreshAutoruns() {
    if (FBusy) return;
    FBusy = true;
    ShowWait(true);
    FMain.WriteJournal(L"Autoruns task started");
    FPool.Run(
        L"Autoruns", FSync,
        [factory = SourcesFactory, configure = ConfigureCollector](std::stop_token) {
            const THashBatch hashes; // every entry's file is hashed: one load of the provider for them all
            std::unique_ptr<IAutorunSources> sources = factory();
            TQalix_Startup startup(*sources);
            if (configure) configure(startup);
            startup.RefreshData();
            std::vector<TAutorun> entries = startup.TakeAutoruns();
            // The shell's icons are looked up here too: each may read the file.
            const int generic = GenericApplicationIcon();
            for (TAutorun& e : entries) {
                // A name plus a size or a hash means the file was found. Otherwise, or when the
                // shell has no icon for it, the generic application icon is used.
                const bool found = !e.ImageName.empty() && (e.Size > 0 || !e.SHA1.empty());
                e._ImageIndex = found ? TImageList::SystemIconIndex(e.ImageName) : -1;
                if (e._ImageIndex < 0) e._ImageIndex = generic;
            }
            return entries;
        },
        [this](std::vector<TAutorun> AEntries) {
            // FBusy is cleared before Rebuild, so UpdateRemoveAction inside it can enable removal
            // again.
            FEntries = std::move(AEntries);
            FBusy = false;
            FLoaded = true;
            // Marks the current filter text as applied before Rebuild groups by it.
            FilterUsed();
            Rebuild();
            ShowWait(false);
            FMain.WriteJournal(L"Autoruns task finished");
            // The hashes are known now, so queries go out at once instead of waiting for the next
            // process tick.
            CollectReputationQueries();
        });
}

void TAutorunsPage::Refreshed() {
    // A new filter text narrows the rows already collected; Refresh with the same text collects again.
    if (FLoaded && !FBusy && FilterChanged()) {
        FilterUsed();
        Rebuild();
        return;
    }
    // Reached before the first load, while busy, or with an unchanged text; while busy,
    // RefreshAutoruns ignores it.
    RefreshAutoruns();
}

// Registry, task-scheduler and browser-helper groups use fixed program icons held by the main
// window. Other groups take the shell's icon for their path.
int TAutorunsPage::GroupImage(const TAutorunGroup& AGroup) {
    switch (AGroup.Location) {
    case arlBHO:
        return FMain.FSystemIcons.IExplore;
    case arlTaskScheduler:
        return FMain.FSystemIcons.TaskSchd;
    case arlRegistry:
        return FMain.FSystemIcons.Regedit;
    default:
        return TImageList::SystemIconIndex(AGroup.Path);
    }
}

// Regroups FEntries under the current filter and rebuilds the tree inside one update. Each group
// node is tagged with kGroupNode and holds its entries as expanded children.
void TAutorunsPage::Rebuild() {
    const bool hadFocus = StartTree.FocusedNode() != kNoNode;
    FGroups = GroupAutoruns(FEntries, FilterText());
    FGroupImages.clear();
    for (const TAutorunGroup& g : FGroups)
        FGroupImages.push_back(GroupImage(g));
    TTreeNodes& nodes = StartTree.Nodes();
    StartTree.BeginUpdate();
    StartTree.BeginRebuild();
    int entryRows = 0;
    for (std::size_t gi = 0; gi < FGroups.size(); ++gi) {
        const int group = StartTree.AddNode(kNoNode, kGroupNode | static_cast<std::uint32_t>(gi));
        for (std::size_t e : FGroups[gi].Entries) {
            StartTree.AddNode(group, static_cast<std::uint32_t>(e));
            ++entryRows;
        }
        nodes.SetExpanded(group, true);
    }
    StartTree.EndRebuild();
    // When nothing was focused, or the focused row did not come back after the rebuild, focus and
    // selection move to the first row and the view scrolls to the top.
    if (nodes.RowCount() > 0 && (!hadFocus || nodes.Focused() == kNoNode)) {
        const int first = nodes.NodeAt(0);
        nodes.SetFocused(first);
        nodes.ClearSelection();
        nodes.SetSelected(first, true);
        nodes.ScrollIntoView(0, false);
    }
    StartTree.SetEmptyText(L"");
    StartTree.EndUpdate();
    // Counts entries, not groups: two groups of 3 and 4 entries give "Autoruns (7)". The caption
    // is set only when this text changes.
    const std::wstring tab = L"Autoruns (" + std::to_wstring(entryRows) + L")";
    if (tab != FShownTab) FMain.FTabs[Index()]->SetCaption(FShownTab = tab);
    UpdateRemoveAction();
    FocusChanged();
}

// Fills the details panel. An entry shows its icon, description and company, and a group its image
// and path; anything else blanks all three.
void TAutorunsPage::FocusChanged() {
    const int node = StartTree.FocusedNode();
    if (const TAutorun* e = EntryOf(node)) {
        ARIcon.SetImageIndex(e->_ImageIndex);
        lARDesc.SetCaption(e->VersionInfo.GetFullDesc(true));
        lARCompany.SetCaption(e->VersionInfo.GetCompany());
    } else if (const TAutorunGroup* g = GroupOf(node)) {
        const std::uint32_t gi = StartTree.Nodes().Value(node) & ~kGroupNode;
        ARIcon.SetImageIndex(gi < FGroupImages.size() ? FGroupImages[gi] : -1);
        lARDesc.SetCaption(g->Path);
        lARCompany.SetCaption(L"");
    } else {
        ARIcon.SetImageIndex(-1);
        lARDesc.SetCaption(L"");
        lARCompany.SetCaption(L"");
    }
}

// Entries are copied, so the list stays valid after FEntries is replaced. AutorunCheckable is
// tested again, so only entries that can have a box are returned.
std::vector<TAutorun> TAutorunsPage::CheckedEntries() const {
    std::vector<TAutorun> checked;
    const TTreeNodes& nodes = StartTree.Nodes();
    for (int n : nodes.NodesInOrder())
        if (const TAutorun* e = EntryOf(n); e && nodes.Checked(n) && AutorunCheckable(*e))
            checked.push_back(*e);
    return checked;
}

void TAutorunsPage::UpdateRemoveAction() {
    acStartRemove->SetEnabled(!FBusy && !CheckedEntries().empty());
}

// Walks every node by index, including those in collapsed groups, and sets only nodes with a box;
// Changed is called once after all of them.
void TAutorunsPage::CheckAll(bool AChecked) {
    TTreeNodes& nodes = StartTree.Nodes();
    for (int n = 0; n < nodes.Count(); ++n)
        if (StartTree.HasCheckBox(n)) nodes.SetChecked(n, AChecked);
    StartTree.Changed();
    UpdateRemoveAction();
}

// The remover is made before asking, so the question can name the backup file. The checked entries
// are copied into both lambdas, and results are paired with them by position up to the shorter of
// the two lists.
void TAutorunsPage::RemoveChecked() {
    std::vector<TAutorun> checked = CheckedEntries();
    if (checked.empty() || FBusy) return;
    auto remover = std::make_shared<TAutorunRemover>(BackupFolderPath(), AutorunBackupBaseName(LocalNow()));
    if (!ConfirmBox(L"Do you really want to remove " + std::to_wstring(checked.size()) +
                    L" checked autoruns?\r\nWhat is removed is saved first to \"" + remover->BackupFile() +
                    L"\"."))
        return;
    FBusy = true;
    ShowWait(true);
    FPool.Run(
        L"AutorunsRemove", FSync, [remover, checked](std::stop_token) { return remover->Remove(checked); },
        [this, remover, checked](std::vector<TAutorunRemoveResult> AResults) {
            // FBusy must be false before RefreshAutoruns, which returns at once while busy.
            FBusy = false;
            FLastBackup = remover->BackupFile();
            for (std::size_t i = 0; i < AResults.size() && i < checked.size(); ++i)
                if (!AResults[i].Removed)
                    ErrorBox(L"Autorun " + checked[i].Name + L" cannot be removed.\r\n" +
                             ErrorText(AResults[i].Error));
            RefreshAutoruns();
        });
}

// Runs after each load and on each process tick. It sends nothing until the list is loaded and the
// VTAQ setting, off by default, is on; entries without a hash are left out.
void TAutorunsPage::CollectReputationQueries() {
    if (!FLoaded || FEntries.empty() || !FMain.Setting(L"VTAQ", false)) return;
    std::vector<std::wstring> hashes;
    for (const TAutorun& e : FEntries)
        if (!e.SHA1.empty()) hashes.push_back(e.SHA1);
    FMain.Reputation().Query(hashes, FMain.SettingString(L"VTApiKey"));
}

} // namespace vantora
