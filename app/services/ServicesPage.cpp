/*
 * Runs the Services page of the main window. Each monitor pass calls ServiceTick, which updates
 * the tab's count. While the page is the visible card, it also replaces FSL with the monitor's
 * snapshot, rebuilds the list (node values index FSL) and collects reputation data. FocusChanged
 * is where the bottom panel and every command's state and caption are set from the focused record.
 * Service changes run on FPool through RunControl, which keeps FBusy above zero meanwhile; image
 * hashes are also computed there and kept in FHashes.
 */
#include "app/services/ServicesPage.h"
#include <shellapi.h>
#include "app/main/ProcessWindows.h"
#include "app/services/ServiceDetailsDialog.h"
#include "app/services/ServiceQueryDialog.h"
#include "core/files/ShellLinks.h"
#include "core/services/ServiceCommands.h"
#include "core/text/CaseFold.h"
#include "engine/ServiceControl.h"
#include "platform/base/ErrorText.h"
#include "platform/files/FileHash.h"
#include "platform/process/ProcessLauncher.h"
#include "platform/tools/SystemToolStart.h"
#include "platform/text/UserLocale.h"
#include "ui/paint/Theme.h"
#include "ui/window/MessageBoxes.h"

namespace vantora {

namespace {

// Sets a caption only when it changed (reading it back costs two round trips to the window system).
bool ServiceImageExists(const std::wstring& APath) {
    // True only for an existing non-directory path; it gates the image commands and also checks
    // the PE viewer's own path.
    const DWORD a = GetFileAttributesW(APath.c_str());
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

} // namespace

TServicesPage::TServicesPage(Twnd_kq_Main& AMain)
    : TMainPage(AMain, mpSvc, {.HasFilter = true, .Refreshable = true, .Ticks = ptServices}),
      cbSvcFilter(&AMain.pFilter, {.Width = 110, .Height = 200, .Name = L"cbSvcFilter"}),
      SvcList(&Card(), {.Align = TAlign::alClient, .Name = L"SvcList"}),
      SvcPanel(&Card(), {.Width = 1000, .Height = 44, .Align = TAlign::alBottom, .Name = L"SvcPanel"}),
      SvcIcon(&SvcPanel, {.Width = 44, .Align = TAlign::alLeft, .Name = L"SvcIcon"}),
      pSvcButtons(&SvcPanel, {.Width = 360, .Align = TAlign::alRight, .Name = L"pSvcButtons"}),
      bSvcMan(
          &pSvcButtons,
          {.Caption = L"Service Manager", .X = 4, .Y = 9, .Width = 110, .Height = 26, .Name = L"bSvcMan"}),
      bSvcMon(&pSvcButtons,
              {.Caption = L"Monitor", .X = 118, .Y = 9, .Width = 76, .Height = 26, .Name = L"bSvcMon"}),
      bSvcCtrl(&pSvcButtons,
               {.Caption = L"Start", .X = 198, .Y = 9, .Width = 76, .Height = 26, .Name = L"bSvcCtrl"}),
      bSvcDel(&pSvcButtons,
              {.Caption = L"Uninstall", .X = 278, .Y = 9, .Width = 76, .Height = 26, .Name = L"bSvcDel"}),
      pSvcText(&SvcPanel, {.Align = TAlign::alClient, .Name = L"pSvcText"}),
      lSvcDesc(&pSvcText, {.Y = 2, .Height = 20, .Align = TAlign::alTop, .Name = L"lSvcDesc"}),
      lSvcCompany(&pSvcText, {.Height = 20, .Align = TAlign::alTop, .Name = L"lSvcCompany"}),
      FActions(&AMain) {
    // The page uses the main window's synchronizer without owning it. The empty deleter means the
    // shared pointer handed to the pool never deletes it.
    FSync = std::shared_ptr<ISynchronizer>(AMain.Synchronizer(), [](ISynchronizer*) {});
    if (AMain.DebugMode()) FPool.SetThreadNamer(TTaskPool::NameCurrentThread);
    cbSvcFilter.SetVisible(false);
    for (const wchar_t* item : kServiceFilterItems)
        cbSvcFilter.AddItem(item);
    cbSvcFilter.SetItemIndex(0);
    // A change of the type filter is a Refresh of the page; the list follows on the next pass.
    cbSvcFilter.OnChange = [this] {
        Refresh(FMain.eFilter.Text());
        SvcList.SetFocus();
    };
    CreateColumns();
    CreateCommands();
    WireList();
    // The refreshing text stays until the first Rebuild replaces it with an empty one.
    SvcList.SetEmptyText(kRefreshingText);
    // Enter on the list opens Properties, as a double click on a row does.
    AMain.AttachList(SvcList, {.LayoutCommands = true, .OnEnter = [this] { Properties(); }});
    miLayout = &pmSvc.Add(L"Layout");
    AMain.FListBehaviours.MirrorInto(*miLayout);
    // With nothing focused yet, this hides the bottom panel and disables the record commands;
    // Hidden then hides the commands until the page is shown.
    FocusChanged();
    Hidden();
}

TServicesPage::~TServicesPage() = default;

void TServicesPage::CreateColumns() {
    SvcList.AddColumns(kServiceColumns);
    SvcList.MainColumn = kServiceMainColumn;
    SvcList.Images = &FMain.ilSmall;
    SvcList.ShowButtons = SvcList.ShowTreeLines = false;
    SvcList.SetSort(kServiceMainColumn, 0);
    SvcIcon.Images = &FMain.ilLarge;
}

void TServicesPage::CreateCommands() {
    auto add = [&](const wchar_t* ACaption, const wchar_t* AName, std::function<void()> AOnExecute) {
        TAction& a = FActions.Add(ACaption, std::move(AOnExecute));
        a.SetName(AName);
        return &a;
    };
    acSvcCtrl = add(L"Start", L"acSvcCtrl", [this] { ControlService(); });
    acSvcPC = add(L"Pause", L"acSvcPC", [this] { PauseResume(); });
    acSvcRestart = add(L"Restart", L"acSvcRestart", [this] { RestartService(); });
    acSvcDel = add(L"Uninstall", L"acSvcDel", [this] { UninstallService(); });
    acSvcStartup = add(L"Startup", L"acSvcStartup", [] {});
    acSvcProps = add(L"Properties...", L"acSvcProps", [this] { Properties(); });
    acSvcMon = add(L"Monitor", L"acSvcMon", [this] { MonitorService(); });
    acSvcPEViewer = add(L"PE Viewer", L"acSvcPEViewer", [this] {
        if (const TServiceRecord* r = FocusedRecord()) PEViewer(*r);
    });
    acSvcVT = add(L"Virus Total...", L"acSvcVT", [this] {
        if (const TServiceRecord* r = FocusedRecord()) VirusTotalReport(*r);
    });
    acSvcSearch = add(L"Google Search", L"acSvcSearch", [this] { GoogleSearch(); });
    acOpenLoc = add(L"Go to Location", L"acSvcOpenLoc", [this] { GoToLocation(); });
    acSvcMgr = add(L"Service Manager", L"acSvcMgr", [this] { ServiceManager(); });
    FMain.AddActionList(&FActions);
    bSvcMan.SetAction(acSvcMgr);
    bSvcMon.SetAction(acSvcMon);
    bSvcCtrl.SetAction(acSvcCtrl);
    bSvcDel.SetAction(acSvcDel);

    pmSvc.Add(*acSvcMon);
    pmSvc.Add(*acSvcPEViewer);
    pmSvc.Add(*acSvcVT);
    pmSvc.AddSeparator();
    pmSvc.Add(*acSvcCtrl);
    pmSvc.Add(*acSvcPC);
    pmSvc.Add(*acSvcRestart);
    miStartup = &pmSvc.Add(L"Startup");
    for (const TServiceStartupItem& item : kServiceStartupItems) {
        // Each startup item passes its own Tag to SetStartup, and the same Tag is kept on the menu
        // item.
        TMenuItem& m = miStartup->Add(item.Caption, [this, tag = item.Tag] { SetStartup(tag); });
        m.Tag = item.Tag;
    }
    pmSvc.Add(*acSvcDel);
    pmSvc.AddSeparator();
    pmSvc.Add(*acSvcSearch);
    pmSvc.Add(*acOpenLoc);
    pmSvc.AddSeparator();
    pmSvc.Add(*acSvcProps);
    // States are recomputed just before the menu opens, so its items and captions match the
    // focused record.
    pmSvc.OnPopup = [this] { FocusChanged(); };
    SvcList.PopupMenu = &pmSvc;
}

// Node values are indexes into FSL, set by Rebuild. An invalid node or an index past FSL's end
// gives null, so callers check the result.
const TServiceRecord* TServicesPage::RecordOf(int ANode) const {
    if (!SvcList.Nodes().Valid(ANode)) return nullptr;
    const std::uint32_t i = SvcList.Nodes().Value(ANode);
    return i < FSL.size() ? &FSL[i] : nullptr;
}

const TServiceRecord* TServicesPage::FocusedRecord() const {
    return RecordOf(SvcList.FocusedNode());
}

// A case-insensitive linear search over all nodes; the first match wins, and kNoNode means none
// matched.
int TServicesPage::NodeOfName(std::wstring_view AName) const {
    const TTreeNodes& nodes = SvcList.Nodes();
    for (int n = 0; n < nodes.Count(); ++n)
        if (const TServiceRecord* r = RecordOf(n); r && SameTextNoCase(r->Name, AName)) return n;
    return kNoNode;
}

// Gives the CPU usage and creation time of the process APID. The map is rebuilt only when the main
// window's process list pointer changes, so one rebuild serves many rows. PID 0 or an unknown PID
// gives null. The returned pointer is valid until the map is next rebuilt.
const THostFacts* TServicesPage::HostOf(std::uint32_t APID) {
    if (!APID) return nullptr;
    if (FHostsOf != FMain.ProcessList()) {
        FHostsOf = FMain.ProcessList();
        FHosts.clear();
        if (FHostsOf)
            for (const TProcessRecord& p : *FHostsOf)
                FHosts[p.PID] = {p.Performance.CPUUsage.Value, p.CreationTime};
    }
    const auto it = FHosts.find(APID);
    return it == FHosts.end() ? nullptr : &it->second;
}

// An empty entry means the hash is pending or could not be read; both give null, so no cell is
// painted.
const std::wstring* TServicesPage::HashOf(const TServiceRecord& ARecord) const {
    const auto it = FHashes.find(ARecord.ImageName);
    return it == FHashes.end() || it->second.empty() ? nullptr : &it->second;
}

void TServicesPage::WireList() {
    SvcList.OnGetText = [this](int ANode, int AColumn) {
        const TServiceRecord* r = RecordOf(ANode);
        return r ? ServiceColumnText(*r, AColumn, HostOf(r->PID), UserLocale()) : std::wstring();
    };
    // Rows whose records are missing compare as equal.
    SvcList.OnCompare = [this](int A, int B, int AColumn) {
        const TServiceRecord *a = RecordOf(A), *b = RecordOf(B);
        return a && b ? CompareServiceColumn(*a, *b, AColumn, HostOf(a->PID), HostOf(b->PID)) : 0;
    };
    SvcList.OnGetCellStyle = [this](int ANode, int, TCellStyle& AStyle) {
        const TServiceRecord* r = RecordOf(ANode);
        // Selected rows and rows under the normal rule keep the list's own colours; only the other
        // rows get a colour from the rule.
        if (!r || SvcList.Nodes().Selected(ANode) || ServiceColorRule(*r) == scrNormal) return;
        AStyle.Text = static_cast<COLORREF>(ServiceRowTextColor(*r, false, TTheme::Instance().Dark(), 0, 0));
    };
    SvcList.OnGetImageIndex = [this](int ANode) {
        const TServiceRecord* r = RecordOf(ANode);
        return r ? r->_ImageIndex : -1;
    };
    // Paints only the VirusTotal column, and only once the image's hash is known. The text colour
    // follows selection and theme, so the cell matches its row.
    SvcList.OnAfterCellPaint = [this](HDC ADC, int ANode, int AColumn, const RECT& ACell) {
        if (AColumn != scVirusTotal) return;
        const TServiceRecord* r = RecordOf(ANode);
        const std::wstring* hash = r ? HashOf(*r) : nullptr;
        if (!hash) return;
        const TThemePalette& p = TTheme::Instance().Palette();
        const TColorRef color =
            ServiceRowTextColor(*r, SvcList.Nodes().Selected(ANode), p.Dark, p.WindowText, p.SelectionText);
        FMain.Reputation().PaintCell(ADC, ACell, *hash, static_cast<COLORREF>(color));
    };
    SvcList.OnFocusChanged = [this](int) { FocusChanged(); };
    SvcList.OnDblClick = [this](int ANode) {
        if (SvcList.Nodes().Valid(ANode)) Properties();
    };
}

// Shows or hides the page's actions, its startup submenu and the filter combo together.
void TServicesPage::ShowCommands(bool AShown) {
    for (TAction* a : {acSvcCtrl, acSvcPC, acSvcRestart, acSvcDel, acSvcStartup, acSvcProps, acSvcMon,
                       acSvcPEViewer, acSvcVT, acSvcSearch, acOpenLoc, acSvcMgr})
        a->SetVisible(AShown);
    miStartup->SetVisible(AShown);
    cbSvcFilter.SetVisible(AShown);
}

void TServicesPage::Shown() {
    // The combo is aligned right the first time the page is shown; later calls find it already
    // aligned.
    if (cbSvcFilter.Align() != TAlign::alRight) cbSvcFilter.SetAlign(TAlign::alRight);
    ShowCommands(true);
}

void TServicesPage::Hidden() {
    ShowCommands(false);
}

// ---- The rebuild

void TServicesPage::ServiceTick(TSvcListMonThread& AMonitor) {
    // The monitor is kept for later refresh requests and for the details dialog. The count in the
    // tab caption follows the type filter even while the page is hidden. The list is rebuilt only
    // while the page is the active card.
    FMonitor = &AMonitor;
    const TServiceTypes types = ServiceFilterTypes(cbSvcFilter.ItemIndex());
    FMain.FTabs[Index()]->SetCaption(L"Services (" + std::to_wstring(AMonitor.GetRecordCount(types)) + L")");
    if (FMain.pc.ActiveCard() != Index()) return;
    Rebuild(AMonitor);
    CollectReputation();
}

// The focused service is remembered by name, not by node, because the new snapshot may order the
// records differently. A service at index 40 before may be at 41 now, and it is found by its name.
// If it is gone, the first node takes focus. After a filter change the focus is scrolled into
// view; otherwise the old top row is restored, so the view does not jump on every pass.
void TServicesPage::Rebuild(TSvcListMonThread& AMonitor) {
    const TServiceTypes types = ServiceFilterTypes(cbSvcFilter.ItemIndex());
    std::wstring focusedName;
    if (const TServiceRecord* r = FocusedRecord()) focusedName = r->Name;
    TTreeNodes& nodes = SvcList.Nodes();
    const int topRow = nodes.TopRow();
    // From here on, pointers into the previous FSL no longer refer to its records.
    FSL = AMonitor.GetList();

    SvcList.BeginUpdate();
    SvcList.BeginRebuild();
    int target = kNoNode;
    for (std::uint32_t i = 0; i < FSL.size(); ++i) {
        const TServiceRecord& r = FSL[i];
        if (!PassesServiceFilter(r, types, FilterText())) continue;
        const int node = SvcList.AddNode(kNoNode, i);
        if (target == kNoNode && !focusedName.empty() && SameTextNoCase(r.Name, focusedName)) target = node;
    }
    SvcList.EndRebuild();
    if (nodes.Count() > 0) {
        if (target == kNoNode) target = nodes.NodeAt(0);
        nodes.ClearSelection();
        nodes.SetFocused(target);
        nodes.SetSelected(target, true);
        // FilterChanged is read before FilterUsed is called below.
        if (FilterChanged())
            nodes.ScrollIntoView(nodes.RowOf(target), true);
        else
            nodes.SetTopRow(topRow);
    }
    FilterUsed();
    // After the first build, an empty list shows no text instead of the refreshing text.
    if (!FFirstBuildDone) SvcList.SetEmptyText(L"");
    FFirstBuildDone = true;
    SvcList.EndUpdate();
    FocusChanged();
}

void TServicesPage::FocusChanged() {
    const TServiceRecord* r = FocusedRecord();
    const bool focused = r != nullptr;
    // The panel is shown or hidden only when the focus state changes.
    if (focused != FPanelShown) SvcPanel.SetVisible(FPanelShown = focused);
    const bool shown = FMain.pc.ActiveCard() == Index();
    // Its details are re-read on the next pass when the user moved to it or it changed since; not on every
    // pass, which would query its configuration and read its image file every second.
    if (r && shown && FMonitor && !(*r == FRefreshed)) {
        // Passes the focused record's index in FSL. FRefreshed keeps a copy of the last record
        // asked for, so an unchanged record is not asked for again.
        FMonitor->SetServiceRefresh(SvcList.Nodes().Value(SvcList.FocusedNode()));
        FRefreshed = *r;
    }
    // Each state is set once per call: every change repaints the buttons and menu items that show it.
    const TServiceCommandState s = r ? ServiceCommandState(*r) : TServiceCommandState{};
    // Commands that change a service also need the page to be idle, that is, no RunControl work
    // pending. Monitor, VirusTotal and the plain commands do not.
    const bool idle = !Busy();
    acSvcCtrl->SetEnabled(focused && idle && s.Control);
    acSvcPC->SetEnabled(focused && idle && s.PauseResume);
    acSvcRestart->SetEnabled(focused && idle && s.Restart);
    acSvcDel->SetEnabled(focused && idle && s.Uninstall);
    acSvcMon->SetEnabled(focused && s.Monitor);
    // r is read only when focused is true, because && stops at a false left side.
    acSvcVT->SetEnabled(focused && ServiceImageExists(r->ImageName));
    acSvcStartup->SetEnabled(focused && idle && shown);
    miStartup->SetEnabled(focused && idle && shown);
    for (TAction* a : {acSvcProps, acSvcSearch, acOpenLoc, acSvcPEViewer})
        a->SetEnabled(focused);
    if (!r) return;
    acSvcCtrl->SetCaption(std::wstring(s.ControlCaption));
    acSvcPC->SetCaption(std::wstring(s.PauseCaption));
    // Checks the submenu item at position s.StartupItem; a value that matches no position leaves
    // every item unchecked.
    for (std::size_t i = 0; i < miStartup->Count(); ++i)
        (*miStartup)[i].SetChecked(static_cast<int>(i) == s.StartupItem);
    SvcIcon.SetImageIndex(r->_ImageIndex);
    lSvcDesc.SetCaption(r->VersionInfo.GetFullDesc(true));
    lSvcCompany.SetCaption(r->VersionInfo.GetCompany());
}

void TServicesPage::CollectReputation() {
    // VTAQ, off by default, turns on automatic queries.
    const bool auto_ = FMain.Setting(L"VTAQ", false);
    // Images are hashed only when a verdict can show: the column is on or the queries are automatic.
    if (!auto_ && !SvcList.ColumnVisible(scVirusTotal)) return;
    std::vector<std::wstring> missing;
    // emplace adds an empty entry only for a path not seen before, so each image is hashed once
    // for the page's life, even when hashing fails. Paths of one character or less are skipped.
    for (const TServiceRecord& r : FSL)
        if (r.ImageName.size() > 1 && FHashes.emplace(r.ImageName, std::wstring()).second)
            missing.push_back(r.ImageName);
    if (!missing.empty())
        FPool.Run(
            L"ServiceHashes", FSync,
            [missing](std::stop_token AStop) {
                std::vector<std::pair<std::wstring, std::wstring>> found;
                const THashBatch hashes;
                for (const std::wstring& path : missing) {
                    if (AStop.stop_requested()) break;
                    found.emplace_back(path, FileSha1Text(path));
                }
                return found;
            },
            [this](std::vector<std::pair<std::wstring, std::wstring>> AFound) {
                for (auto& [path, sha1] : AFound)
                    FHashes[path] = std::move(sha1);
                SvcList.Changed();
            });
    // Automatic queries send every known hash with the user's key on each pass, not only the new
    // ones.
    if (!auto_) return;
    std::vector<std::wstring> hashes;
    for (const auto& [path, sha1] : FHashes)
        if (!sha1.empty()) hashes.push_back(sha1);
    FMain.Reputation().Query(hashes, FMain.SettingString(L"VTApiKey"));
}

// ---- Commands

void TServicesPage::RunControl(std::wstring ATaskName, std::function<TOutcome()> AWork,
                               std::wstring AErrorFormat, std::wstring AServiceName) {
    // FBusy is raised before the work starts, and FocusChanged disables the commands that need
    // idle. The completion lowers it and re-enables them.
    ++FBusy;
    FocusChanged();
    FPool.Run(
        std::move(ATaskName), FSync, [work = std::move(AWork)](std::stop_token) { return work(); },
        [this, format = std::move(AErrorFormat), name = std::move(AServiceName)](TOutcome AOutcome) {
            --FBusy;
            FocusChanged();
            // An empty AErrorFormat silences failures. Otherwise the box reads, for example,
            // "Service <name> cannot be stopped." followed by the system's error text.
            if (!AOutcome.Ok && !format.empty())
                ErrorBox(L"Service " + name + L" cannot be " + format + L".\r\n" + ErrorText(AOutcome.Error));
        });
}

void TServicesPage::ControlService() {
    const TServiceRecord* r = FocusedRecord();
    if (!r || Busy()) return;
    // A copy, so the steps below do not depend on FSL, which every Rebuild replaces.
    const TServiceRecord R = *r;
    const std::wstring caption = acSvcCtrl->Caption();
    std::vector<std::wstring> sl;
    // Dependants matter only when the service is to be stopped; for a stopped service the list
    // stays empty.
    if (R.Status != ssStopped) sl = SvcCollectDependants(R.Name, true, true);
    if (sl.empty()) {
        // Without dependants, the question is asked only when the SvcConfirm setting is on (the
        // default). With dependants it is always asked, listing them.
        if (FMain.Setting(L"SvcConfirm", true) &&
            !ConfirmBox(L"Do you really want to " + caption + L" service " + R.DisplayName + L"?"))
            return;
    } else if (!ShowServiceQuery(&FMain,
                                 L"Do you really want to " + caption + L" service\r\n\r\n" + R.DisplayName +
                                     L"\r\n\r\nand other services that depend on it?",
                                 sl)) {
        return;
    }
    const std::wstring name = R.Name;
    // A stopped service is started, and a running or paused one is stopped along with its
    // dependants. Any other status does nothing after the confirmation.
    if (R.Status == ssStopped) {
        RunControl(
            L"SvcStart",
            [name] {
                // GetLastError is read on the worker thread right after the call, because the
                // error code is kept per thread.
                return TOutcome{SvcStart(name, false), GetLastError()};
            },
            L"started", name);
    } else if (R.Status == ssRunning || R.Status == ssPaused) {
        RunControl(
            L"SvcStop",
            [name] {
                // The list is collected again on the worker, at the moment of stopping.
                std::vector<std::wstring> list = SvcCollectDependants(name, true, false);
                const bool ok = SvcStopTree(name, list, true);
                return TOutcome{ok, GetLastError()};
            },
            L"stopped", name);
    }
}

void TServicesPage::PauseResume() {
    const TServiceRecord* r = FocusedRecord();
    if (!r || Busy()) return;
    const TServiceRecord R = *r;
    if (FMain.Setting(L"SvcConfirm", true) &&
        !ConfirmBox(L"Do you really want to " + acSvcPC->Caption() + L" service " + R.Name + L"?"))
        return;
    const std::wstring name = R.Name;
    // Running pauses and paused resumes; the verb in the question is the caption FocusChanged set
    // from PauseCaption.
    if (R.Status == ssRunning)
        RunControl(
            L"SvcPause",
            [name] {
                return TOutcome{SvcPause(name, false), GetLastError()};
            },
            L"paused", name);
    else if (R.Status == ssPaused)
        RunControl(
            L"SvcContinue",
            [name] {
                return TOutcome{SvcContinue(name, false), GetLastError()};
            },
            L"resumed", name);
}

void TServicesPage::RestartService() {
    const TServiceRecord* r = FocusedRecord();
    if (!r || Busy()) return;
    const TServiceRecord R = *r;
    // Dependants are collected whatever the service's status.
    const std::vector<std::wstring> sl = SvcCollectDependants(R.Name, true, true);
    if (sl.empty()) {
        if (FMain.Setting(L"SvcConfirm", true) &&
            !ConfirmBox(L"Do you really want to restart service " + R.DisplayName + L"?"))
            return;
    } else if (!ShowServiceQuery(&FMain,
                                 L"Do you really want to restart service\r\n\r\n" + R.DisplayName +
                                     L"\r\n\r\nand other services that depend on it?",
                                 sl)) {
        return;
    }
    const std::wstring name = R.Name;
    // The user's answer fixes whether dependants are restarted; the worker then collects the
    // current list itself.
    const bool withDependants = !sl.empty();
    // A failed restart is not reported.
    RunControl(
        L"SvcRestart",
        [name, withDependants] {
            std::vector<std::wstring> list;
            if (withDependants) list = SvcCollectDependants(name, true, false);
            return TOutcome{SvcRestartTree(name, list), GetLastError()};
        },
        {}, name);
}

void TServicesPage::UninstallService() {
    const TServiceRecord* r = FocusedRecord();
    if (!r || Busy()) return;
    const std::wstring name = r->Name;
    // Uninstalling always asks, whatever SvcConfirm says.
    if (!ConfirmBox(L"Do you really want to uninstall service " + name + L"?")) return;
    // The pause lets the monitor's next pass already miss the service; a failure is not reported.
    RunControl(
        L"SvcUninstall",
        [name] {
            const bool ok = SvcUninstall(name);
            Sleep(1000);
            return TOutcome{ok, GetLastError()};
        },
        {}, name);
}

void TServicesPage::SetStartup(int ATag) {
    const TServiceRecord* r = FocusedRecord();
    if (!r || Busy()) return;
    const std::wstring name = r->Name;
    // Failures are silent: the monitor shows the values the service has after its next refresh.
    RunControl(
        L"SvcStartup",
        [name, ATag] {
            // The tag decides both the start type and whether the start is delayed.
            return TOutcome{SetServiceStartType(name, StartupItemType(ATag), StartupItemDelayed(ATag)),
                            GetLastError()};
        },
        {}, name);
}

void TServicesPage::Properties() {
    const TServiceRecord* r = FocusedRecord();
    if (!r) return;
    // A copy whose Started comes from the host process's creation time when that process is known.
    TServiceRecord R = *r;
    if (R.PID)
        if (const THostFacts* host = HostOf(R.PID)) R.Started = host->Started;
    // Falls back to the main window's service monitor until the first tick sets FMonitor.
    ShowServiceDetails(&FMain, R, FMonitor ? FMonitor : FMain.ServiceMonitor(),
                       {.OnPEViewer = [this](const TServiceRecord& A) { PEViewer(A); },
                        .OnVirusTotal = [this](const TServiceRecord& A) { VirusTotalReport(A); },
                        .SmallImages = &FMain.ilSmall,
                        .LargeImages = &FMain.ilLarge,
                        .Sync = FMain.Synchronizer()});
}

void TServicesPage::MonitorService() {
    const TServiceRecord* r = FocusedRecord();
    // Needs a host process. A service without a PID, no process list, or a PID missing from the
    // list opens nothing.
    if (!r || !r->PID || !FMain.ProcessList()) return;
    for (const TProcessRecord& p : *FMain.ProcessList())
        if (p.PID == r->PID) {
            ShowProcessMonitor(&FMain, p, FMain.ServiceMonitor(), FMain.ConnectionMonitor());
            return;
        }
}

void TServicesPage::PEViewer(const TServiceRecord& ARecord) {
    const std::wstring viewer = FMain.SettingString(L"PEViewer");
    // Without a configured viewer that exists, the preferences open instead, where it can be set.
    if (viewer.empty() || !ServiceImageExists(viewer)) {
        ShowPreferences(&FMain);
        return;
    }
    // The image path is quoted, so a path with spaces reaches the viewer as one argument.
    RunProcess(viewer, L"\"" + ARecord.ImageName + L"\"", SW_SHOWDEFAULT, 2000, {});
}

void TServicesPage::VirusTotalReport(const TServiceRecord& ARecord) {
    const std::wstring image = ARecord.ImageName;
    if (!ServiceImageExists(image)) return;
    // The image is hashed in the background; the window opens once its hash is known.
    FPool.Run(
        L"ServiceHash", FSync, [image](std::stop_token) { return FileSha1Text(image); },
        [this, image](std::wstring ASHA1) {
            // An empty hash means the file could not be read, so no window opens.
            if (ASHA1.empty()) return;
            // Stored so the row's VirusTotal cell can paint with it; Changed then repaints the
            // list.
            FHashes[image] = ASHA1;
            FMain.Reputation().ShowReport(&FMain, image, ASHA1, FMain.SettingString(L"VTApiKey"));
            SvcList.Changed();
        });
}

void TServicesPage::GoogleSearch() {
    const TServiceRecord* r = FocusedRecord();
    if (!r) return;
    const std::wstring url = WebSearchUrl(r->DisplayName);
    // Opens the search address with the system's handler for it.
    ShellExecuteW(FMain.Handle(), L"open", url.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

void TServicesPage::GoToLocation() {
    const TServiceRecord* r = FocusedRecord();
    if (!r) return;
    ShowFileInExplorer(r->ImageName);
}

void TServicesPage::ServiceManager() {
    const std::wstring system = SystemFolder() + L"\\";
    // Opens the Services console through mmc.exe from the system folder.
    RunProcess(system + L"mmc.exe", system + L"services.msc", SW_SHOWDEFAULT, 2000, {});
}

} // namespace vantora
