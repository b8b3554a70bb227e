/*
 * Fills the System page's property tree from an inventory gathered on a one-thread task pool, with
 * the result delivered through the main window's synchronizer. RefreshSI sets FBusy, swaps the
 * tree for the wait wheel and picks a quick or full pass by whether the page is active. Its done
 * handler logs the inventory's errors, rebuilds the tree through Build, records in FFull whether
 * the pass was full and starts a full pass if the page has become active meanwhile. FRows keeps
 * the built rows so the cell style and both copy commands can find a node's row by its index.
 */
#include "app/system/SystemPage.h"
#include <algorithm>
#include "core/text/Utf8.h"
#include "platform/base/Clipboard.h"
#include "platform/system/SystemInfoSources.h"
#include "platform/text/UserLocale.h"
#include "ui/paint/Theme.h"

namespace vantora {

namespace {

// The widths of the property and value columns handed to SITree; the value column is later
// stretched by TSystemInfoTree::WndProc.
constexpr int kPropertyWidth = 250;
constexpr int kValueWidth = 700;
constexpr int kWaitSize = 32;

// The vendor list the program carries: resource "PNPID", zlib-compressed text. Nothing when the module
// has none (the test programs).
std::span<const std::uint8_t> PnpResource() {
    HMODULE module = GetModuleHandleW(nullptr);
    HRSRC found = FindResourceW(module, L"PNPID", MAKEINTRESOURCEW(10) /* RT_RCDATA */);
    if (!found) return {};
    HGLOBAL loaded = LoadResource(module, found);
    const void* data = loaded ? LockResource(loaded) : nullptr;
    if (!data) return {};
    return {static_cast<const std::uint8_t*>(data), SizeofResource(module, found)};
}

} // namespace

// Keeps the value column filling the tree: WM_SIZE carries the new client width in its low word,
// and column 1 gets what column 0 leaves. At a width of 950 with column 0 at 250, column 1 becomes
// 700; a width at or below column 0's, or one that would not change column 1, sets nothing.
LRESULT TSystemInfoTree::WndProc(UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
    if (AMsg == WM_SIZE && ColumnCount() == 2) {
        const int rest = static_cast<int>(LOWORD(ALParam)) - Column(0).Width;
        if (rest > 0 && rest != Column(1).Width) SetColumnWidth(1, rest);
    }
    return TPropertyTree::WndProc(AMsg, AWParam, ALParam);
}

TSystemPage::TSystemPage(Twnd_kq_Main& AMain)
    : TMainPage(AMain, mpSys, {.Refreshable = true}),
      SITree(&Card(), {.Align = TAlign::alClient, .Name = L"SITree"}, kPropertyWidth, kValueWidth),
      pSIWait(&Card(), {.Align = TAlign::alClient, .Name = L"pSIWait"}),
      imgSIWait(&pSIWait, {.Width = kWaitSize, .Height = kWaitSize, .Name = L"imgSIWait"}), FActions(&AMain) {
    // The deleter does nothing, so the page shares the main window's synchronizer without ever
    // freeing it.
    FSync = std::shared_ptr<ISynchronizer>(AMain.Synchronizer(), [](ISynchronizer*) {});
    if (AMain.DebugMode()) FPool.SetThreadNamer(TTaskPool::NameCurrentThread);
    // Called on the worker at each load, so every load reads through a fresh set of sources.
    SourcesFactory = [] { return CreateSystemInfoSources(); };

    SITree.SetShowHeader(false);
    SITree.SortOnHeaderClick = false;
    // Group rows bold on the style's group background; items in the style's text colour.
    SITree.OnGetCellStyle = [this](int ANode, int, TCellStyle& AStyle) {
        // Nodes outside FRows and rows below level 0 keep the default style.
        if (ANode < 0 || static_cast<std::size_t>(ANode) >= FRows.size() || FRows[ANode].Level != 0) return;
        AStyle.Bold = true;
        // A selected group row keeps the selection colour; only unselected ones get the group
        // background.
        if (!SITree.Nodes().Selected(ANode)) AStyle.Background = TTheme::Instance().Palette().GroupRow;
    };

    acSICopy = &FActions.Add(L"Copy to Clipboard", [this] { CopyValue(); });
    acSICopy->SetName(L"acSICopy");
    acSICopyAll = &FActions.Add(L"Copy All to Clipboard", [this] { CopyAll(); });
    acSICopyAll->SetName(L"acSICopyAll");
    FMain.AddActionList(&FActions);
    SIMenu.Add(*acSICopy);
    SIMenu.Add(*acSICopyAll);
    SITree.PopupMenu = &SIMenu;
    // The copy commands stay hidden until the page is shown.
    Hidden();

    imgSIWait.SetShowText(false);
    imgSIWait.SetMax(100);
    // Each tick moves the wheel 4 of its 100 steps and wraps around: 96 goes to 0.
    FWaitTimer.OnTimer = [this] { imgSIWait.SetPosition((imgSIWait.Position() + 4) % 100); };
    pSIWait.SetVisible(false);
    AMain.AttachList(SITree, {});
}

TSystemPage::~TSystemPage() {
    FWaitTimer.SetEnabled(false);
}

void TSystemPage::LoadVendors() {
    const std::span<const std::uint8_t> packed = PnpResource();
    // A module without the resource leaves the vendor list empty and writes no journal entry.
    if (packed.empty()) return;
    if (FVendors.Load(packed))
        FMain.WriteJournal(L"PNP resource loaded");
    else
        FMain.WriteJournal(L"PNP resource damaged");
}

void TSystemPage::StartupLoad() {
    LoadVendors();
    RefreshSI();
}

void TSystemPage::Shown() {
    for (TAction* a : {acSICopy, acSICopyAll})
        a->SetVisible(true);
    UpdateRefreshCommand();
    // The start-up pass left out what only this page shows.
    if (!FBusy && !FFull) RefreshSI();
}

void TSystemPage::Hidden() {
    for (TAction* a : {acSICopy, acSICopyAll})
        a->SetVisible(false);
}

void TSystemPage::DevicesChanged() {
    // A load running now already sees the new device set, or the next change brings it; nothing queues.
    if (!FBusy && FMain.Setting(L"AutoSI", false)) RefreshSI();
}

bool TSystemPage::PageShown() const {
    return FMain.pc.ActiveCard() == Index();
}

void TSystemPage::UpdateRefreshCommand() {
    // The refresh command belongs to the main window and every page, so it is only touched while
    // this page is active; it stays disabled while a load runs.
    if (PageShown()) FMain.acRefresh->SetEnabled(!FBusy);
}

void TSystemPage::ShowWait(bool AWaiting) {
    // The wheel sits centred across and a third of the way down; a card smaller than the wheel
    // puts it at 0. A 400 by 300 card places it at (184, 89).
    if (AWaiting)
        imgSIWait.SetBounds(std::max(0, (Card().Width() - kWaitSize) / 2),
                            std::max(0, (Card().Height() - kWaitSize) / 3), kWaitSize, kWaitSize);
    SITree.SetVisible(!AWaiting);
    pSIWait.SetVisible(AWaiting);
    FWaitTimer.SetEnabled(AWaiting);
    UpdateRefreshCommand();
}

void TSystemPage::RefreshSI() {
    // A call during a load does nothing; the load's done handler itself starts the full pass the
    // page may need.
    if (FBusy) return;
    FBusy = true;
    ShowWait(true);
    FMain.WriteJournal(L"System Information task started");
    // Decided once when the load starts; the page being opened later is caught by the check at the
    // end of the done handler.
    const TInventoryScope scope = PageShown() ? TInventoryScope::Full : TInventoryScope::Quick;
    FPool.Run(
        L"SystemInfo", FSync,
        [factory = SourcesFactory, scope](std::stop_token AStop) {
            std::unique_ptr<ISystemInfoSources> sources = factory();
            return CollectInventory(*sources, scope, AStop);
        },
        [this](TSystemInventory AInventory) {
            for (const std::wstring& error : AInventory.Errors)
                FMain.WriteJournal(L"System Information task: " + error);
            Build(AInventory);
            // Set before FBusy is cleared, so Shown and the check below see the finished pass.
            FFull = AInventory.Scope == TInventoryScope::Full;
            FBusy = false;
            ShowWait(false);
            FMain.WriteJournal(L"System Information task finished");
            if (OnLoaded) OnLoaded(AInventory);
            // The page was opened while a quick pass ran.
            if (!FFull && PageShown()) RefreshSI();
        });
}

void TSystemPage::Build(const TSystemInventory& AInventory) {
    std::vector<TSIRow> rows;
    // If building the rows throws, the message goes to the journal and the tree is left empty.
    try {
        rows = SystemInfoRows(AInventory, FVendors, UserLocale());
    } catch (const std::exception& e) {
        FMain.WriteJournal(L"System Information task: " + WideFromUtf8(e.what()));
    }
    SITree.BeginUpdate();
    SITree.ClearRows();
    FRows = std::move(rows);
    // Row ids are the rows' indexes; a row's parent is the last row one level up.
    int parents[3] = {-1, -1, -1};
    for (std::size_t i = 0; i < FRows.size(); ++i) {
        const TSIRow& r = FRows[i];
        // Levels outside 0 to 2 are clamped, which keeps the parents index in range. Levels 0, 1,
        // 2, 1 give ids 0 to 3 with parents -1, 0, 1 and 0.
        const int level = std::clamp(r.Level, 0, 2);
        const int id = static_cast<int>(i);
        SITree.AddRow({.Id = id,
                       .Caption = r.Name,
                       .Value = r.Value,
                       .Section = level == 0,
                       .Expanded = true,
                       .ImageIndex = level == 0 ? -1 : -100},
                      level == 0 ? -1 : parents[level - 1]);
        parents[level] = id;
    }
    // Only when nothing is focused, so a reload keeps the row the user had focused.
    if (!FRows.empty() && SITree.FocusedNode() == kNoNode) SITree.Nodes().SetFocused(0);
    SITree.EndUpdate();
}

void TSystemPage::CopyValue() {
    const int node = SITree.FocusedNode();
    // The node index is the row index, as Build adds them; no focused node copies nothing.
    if (node < 0 || static_cast<std::size_t>(node) >= FRows.size()) return;
    CopyTextToClipboard(FMain.Handle(), FRows[static_cast<std::size_t>(node)].Value);
}

void TSystemPage::CopyAll() {
    // Every row of the last load, whatever is focused.
    CopyTextToClipboard(FMain.Handle(), SystemInfoCopyAllText(FRows));
}

} // namespace vantora
