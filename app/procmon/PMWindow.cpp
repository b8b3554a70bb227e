/*
 * Implements the per-process monitor window: a header with icon, description, signer line and CPU
 * and life-time gauges, a property tree on the left, tabbed pages on the right and a row of
 * process action buttons. The constructor builds the fixed parts and the first pages, starts the
 * opening read on the read pool, registers a system wait on the process and starts the refresh
 * timer; the other pages are created one per posted kMsgPMCreatePages message. Each RefreshTick
 * copies the engine's record for the PID into FNextRecord, swaps it into FRecord and hands it to
 * the header, the tree and every created page. The process's end, told by the wait, the engine's
 * list or a termination, goes through ProcessGone, which closes the window. Open windows are kept
 * in a static list, so OpenProcessMonitor brings forward the window already open for a PID.
 */
#include "app/procmon/PMWindow.h"
#include <algorithm>
#include <cmath>
#include "app/procmon/PMActions.h"
#include "app/procmon/PMPerformancePage.h"
#include "app/procmon/PMReads.h"
#include "app/procmon/PMThreadsPage.h"
#include "app/processes/AffinityDialog.h"
#include "app/processes/KillDialog.h"
#include "core/process/PriorityClass.h"
#include "core/procmon/PMTexts.h"
#include "core/text/FormatDuration.h"
#include "core/text/Format.h"
#include "engine/SysProcMon.h"
#include "platform/base/ErrorText.h"
#include "platform/performance/SystemValues.h"
#include "platform/process/ProcessLauncher.h"
#include "platform/text/UserLocale.h"
#include "ui/tasks/UISynchronizer.h"
#include "ui/window/MessageBoxes.h"
#include "ui/window/PrivateMessages.h"

namespace vantora {

namespace {

// The constructor adds each window; the destructor and DoDestroy remove it, and std::erase of a
// window no longer listed does nothing.
std::vector<Twnd_kq_PM*>& PMOpenWindows() {
    static std::vector<Twnd_kq_PM*> windows;
    return windows;
}

// The terminations. Never destroyed: a termination still waiting for its process must neither hold up the
// program's exit nor a window that closes meanwhile (its result is then dropped).
TTaskPool& PMKillTasks() {
    // One worker, so terminations run one after another.
    static TTaskPool* pool = new TTaskPool(1);
    return *pool;
}

// Seconds since a local creation time.
std::uint64_t PMLifeSeconds(TDateTime ACreated) {
    // A zero creation time gives a life of 0.
    if (ACreated == 0) return 0;
    SYSTEMTIME now{};
    GetLocalTime(&now);
    FILETIME ft{};
    SystemTimeToFileTime(&now, &ft);
    // Now is taken as local time and converted to the same scale as ACreated, which is a local
    // time.
    const TDateTime nowValue =
        FileTimeToDateTime((std::uint64_t{ft.dwHighDateTime} << 32) | ft.dwLowDateTime);
    // TDateTime counts days, so a difference of 0.5 gives 43200 seconds.
    const double seconds = (nowValue - ACreated) * 86400.0;
    // A creation time ahead of now gives 0 instead of wrapping the unsigned result.
    return seconds > 0 ? static_cast<std::uint64_t>(seconds) : 0;
}

// The system's wait thread: the process ended. A named function (a stdcall callback cannot be a lambda in
// the 32-bit build).
void CALLBACK PMProcessEnded(PVOID AWindow, BOOLEAN) {
    // Runs on a system wait thread, so it only posts; WndProc then handles the end on the window's
    // own thread.
    PostMessageW(static_cast<HWND>(AWindow), kMsgPMProcessEnded, 0, 0);
}

// The system's per-process handle quotas: read once for the program, not at each opening.
int PMUSERQuota() {
    // Computed on the first call and kept for every later window.
    static const int quota = TSystemValues::USERHandleQuota();
    return quota;
}

int PMGDIQuota() {
    static const int quota = TSystemValues::GDIHandleQuota();
    return quota;
}

// What the opening reads off the UI thread.
struct TPMOpeningFacts {
    std::optional<std::vector<TMitigationRow>> Mitigations;
    TPMImageFile Image;
};

bool PMFileExists(const std::wstring& APath) {
    const DWORD a = GetFileAttributesW(APath.c_str());
    // A directory counts as missing, so a viewer setting that names a folder leads to the
    // preferences instead of a launch.
    return !APath.empty() && a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

} // namespace

// FSync is shared with the read tasks, the pages and the header's signature check; DoDestroy shuts
// it down.
Twnd_kq_PM::Twnd_kq_PM(TPMWindowContext AContext, const TProcessRecord& ARecord)
    : TLMForm({.ShortName = L"ProcMonWindow",
               .Caption = L"Process Monitor",
               .Width = 1024,
               .Height = 700,
               .Kind = TFormKind::fkTool,
               .ClassName = L"Twnd_kq_PM"}),
      pHeader(this, {.Height = 50, .Align = TAlign::alTop, .Name = L"pHeader"}),
      imgIcon(&pHeader, {.Width = 48, .Align = TAlign::alLeft, .Name = L"imgIcon"}),
      CPUGauge(&pHeader, {.Width = 150, .Align = TAlign::alRight, .Name = L"CPUGauge"}),
      LifeGauge(&pHeader, {.Width = 150, .Align = TAlign::alRight, .Name = L"LifeGauge"}),
      pHeaderText(&pHeader, {.Align = TAlign::alClient, .Name = L"pHeaderText"}),
      lProcDesc(&pHeaderText, {.Height = 22, .Align = TAlign::alTop, .Name = L"lProcDesc"}),
      lProcCompany(&pHeaderText, {.Height = 22, .Align = TAlign::alTop, .Name = L"lProcCompany"}),
      eCmd(this, {.Height = 22, .Align = TAlign::alTop, .Name = L"eCmd"}),
      ButtonPanel(this, {.Height = 37, .Align = TAlign::alBottom, .Name = L"ButtonPanel"}),
      bTerminate(&ButtonPanel,
                 {.Caption = L"Terminate", .X = 6, .Y = 6, .Width = 80, .Height = 25, .Name = L"bTerminate"}),
      bSuspend(&ButtonPanel,
               {.Caption = L"Suspend", .X = 90, .Y = 6, .Width = 80, .Height = 25, .Name = L"bSuspend"}),
      bPriority(&ButtonPanel,
                {.Caption = L"Priority", .X = 174, .Y = 6, .Width = 95, .Height = 25, .Name = L"bPriority"}),
      bAffinity(
          &ButtonPanel,
          {.Caption = L"Affinity...", .X = 273, .Y = 6, .Width = 80, .Height = 25, .Name = L"bAffinity"}),
      bEmptyWS(&ButtonPanel, {.Caption = L"Empty Working Set",
                              .X = 357,
                              .Y = 6,
                              .Width = 115,
                              .Height = 25,
                              .Name = L"bEmptyWS"}),
      bPEViewer(&ButtonPanel,
                {.Caption = L"PE Viewer", .X = 476, .Y = 6, .Width = 80, .Height = 25, .Name = L"bPEViewer"}),
      bProperties(
          &ButtonPanel,
          {.Caption = L"Properties", .X = 560, .Y = 6, .Width = 80, .Height = 25, .Name = L"bProperties"}),
      bVirusTotal(
          &ButtonPanel,
          {.Caption = L"VirusTotal...", .X = 644, .Y = 6, .Width = 85, .Height = 25, .Name = L"bVirusTotal"}),
      bWindows(&ButtonPanel,
               {.Caption = L"Windows", .X = 733, .Y = 6, .Width = 80, .Height = 25, .Name = L"bWindows"}),
      bOK(&ButtonPanel, {.Caption = L"OK", .Width = 80, .Align = TAlign::alRight, .Name = L"bOK"}),
      pLeft(this, {.Width = 340, .Align = TAlign::alLeft, .Name = L"pLeft"}),
      Tree(&pLeft, {.Align = TAlign::alClient, .Name = L"Tree"}),
      sLeft(this, {.Width = 4, .Align = TAlign::alLeft, .Name = L"sLeft"}),
      pRight(this, {.Align = TAlign::alClient, .Name = L"pRight"}),
      pTabs(&pRight, {.Height = 26, .Align = TAlign::alTop, .Name = L"pTabs"}),
      bRoll(&pTabs, {.Caption = L"<", .Width = 22, .Align = TAlign::alLeft, .Name = L"bRoll"}),
      obClearFilter(&pTabs,
                    {.Caption = L"X", .Width = 23, .Align = TAlign::alRight, .Name = L"obClearFilter"}),
      eFilter(&pTabs, {.Width = 160, .Align = TAlign::alRight, .Name = L"eFilter"}),
      obTabs(&pTabs, {.Align = TAlign::alClient, .Name = L"obTabs"}),
      pc(&pRight, {.Align = TAlign::alClient, .Name = L"pc"}), RefreshTimer(kRefreshMs),
      ListBehaviours(*this), FContext(std::move(AContext)), FRecord(ARecord),
      FLargeImages(TImageList::SystemList(true)), FSync(std::make_shared<TUISynchronizer>()) {
    // Closing frees the window; OpenProcessMonitor allocates it with new.
    CloseAction = TCloseAction::caFree;
    PMOpenWindows().push_back(this);
    FTitle = PMTitle(FRecord.PID, FRecord.Name, FRecord.Platform);
    SetCaption(FTitle);
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    // The bounds are derived from the work area, the desktop less the taskbar.
    const TPMBounds b = PMWindowBounds(work.left, work.top, work.right - work.left, work.bottom - work.top);
    SetBounds(b.Left, b.Top, b.Width, b.Height);

    // In this order: RegisterLayouts walks the FPages and FCreated that CreatePages fills.
    FillHeader();
    CreateButtons();
    CreatePages();
    RegisterLayouts();

    // Opened for this process (creation time checked) and held: its end shows at the next refresh.
    FExitWatch = OpenRecordedProcess(FRecord);
    // Registered once with no timeout; when the open or the registration fails FExitWait stays
    // null, StopExitWait has nothing to undo, and the end is found from the engine's list.
    if (FExitWatch && !RegisterWaitForSingleObject(&FExitWait, FExitWatch.Get(), PMProcessEnded, Handle(),
                                                   INFINITE, WT_EXECUTEONLYONCE))
        FExitWait = nullptr;
    // The rows that need the image file or the process (mitigations) fill when their read is back.
    Tree.Build(FRecord, std::nullopt, {}, PMUSERQuota(), PMGDIQuota());
    ReadOpeningFacts();
    // Priority and affinity need the right to set information: offered only where it is granted.
    const TKernelHandle settable(OpenProcess(PROCESS_SET_INFORMATION, FALSE, FRecord.PID));
    bPriority.SetEnabled(static_cast<bool>(settable));
    bAffinity.SetEnabled(static_cast<bool>(settable));

    if (FContext.ProcMon) {
        FContext.ProcMon->SetWatchedProcess(FRecord.PID, true);
        // Records that this window asked the engine to watch the PID, so Unwatch undoes only that.
        FWatched = true;
    }
    UpdateCaptionAndButtons();
    UpdateGauges();
    // Only the pages created at opening get a first refresh, as hidden; SelectPage(0) then calls
    // Shown on the Threads page when it switches the card.
    for (std::size_t i = 0; i < FPages.size(); ++i)
        if (FCreated[i]) FPages[i]->Refresh(FRecord, false);
    UpdateTabs();
    SelectPage(0);
    RefreshTimer.OnTimer = [this] { RefreshTimerTimer(); };
    RefreshTimer.SetEnabled(true);
    // Posted so that the hidden pages come after the constructor; each CreateNextPage posts the
    // next.
    PostMessageW(Handle(), kMsgPMCreatePages, 0, 0);
}

Twnd_kq_PM::~Twnd_kq_PM() {
    // Repeats DoDestroy's release steps; StopExitWait clears FExitWait and Unwatch clears
    // FWatched, so a second run unregisters and unwatches nothing.
    StopExitWait();
    Unwatch();
    Destroy();
    std::erase(PMOpenWindows(), this);
}

void Twnd_kq_PM::FillHeader() {
    imgIcon.Images = &FLargeImages;
    imgIcon.SetImageIndex(FRecord._ImageIndex);
    const std::wstring desc = FRecord.VersionInfo.GetFullDesc(true);
    // Without a description in the version info, the file name without its extension is shown.
    lProcDesc.SetCaption(desc.empty() ? BaseNameWithoutExtension(FRecord.Name) : desc);
    lProcDesc.SetHint(FRecord.CommandLine);
    // The signature check (with revocation) runs on a background task; the line shows the company first.
    lProcCompany.Check(FRecord.ImageName, FRecord.VersionInfo.GetCompany(), FSync.get());
    eCmd.SetHint(L"Command line");
    eCmd.SetText(FRecord.CommandLine);
    // As in the main window's header: a lime bar on a dark ground, and a yellow text-only life time.
    CPUGauge.SetRange(0, 100);
    CPUGauge.SetForeColor(RGB(0x00, 0xFF, 0x00));
    CPUGauge.SetBackColor(RGB(0x14, 0x14, 0x14));
    CPUGauge.SetFontColor(RGB(0xFF, 0xFF, 0xFF));
    LifeGauge.SetForeColor(RGB(0xFF, 0xFF, 0x00));
    LifeGauge.SetBackColor(RGB(0xFF, 0xFF, 0x00));
    LifeGauge.SetFontColor(RGB(0, 0, 0));
    LifeGauge.SetMaxValue(0);
    LifeGauge.SetHint(L"Life time");
    for (TGaugeEx* gauge : {&CPUGauge, &LifeGauge}) {
        gauge->SetProgressInText(false);
        gauge->SetFixedFontColor(true);
    }
}

void Twnd_kq_PM::CreateButtons() {
    bTerminate.OnClick = [this] { TerminateClick(); };
    bSuspend.OnClick = [this] { SuspendResumeClick(); };
    for (const TPriorityClassItem& item : kPriorityClassItems) {
        TMenuItem& m = pmPriority.Add(item.Caption, [this, c = item.Class] { SetPriority(c); });
        // Each item carries its priority class in Tag, so UpdateCaptionAndButtons can check the
        // item of the current class.
        m.Tag = static_cast<int>(item.Class);
    }
    bPriority.OnClick = [this] {
        RECT r{};
        GetWindowRect(bPriority.Handle(), &r);
        // GetWindowRect gives screen coordinates, so the menu opens under the button's left edge.
        pmPriority.Popup(Handle(), r.left, r.bottom);
    };
    bAffinity.OnClick = [this] { AffinityClick(); };
    bEmptyWS.OnClick = [this] { EmptyWorkingSetClick(); };
    bPEViewer.OnClick = [this] { PEViewerClick(); };
    bProperties.OnClick = [this] { PropertiesClick(); };
    bVirusTotal.OnClick = [this] { VirusTotalClick(); };
    bWindows.OnClick = [this] { WindowsClick(); };
    bOK.OnClick = [this] { Close(); };
    CancelButton = &bOK;
    // Enabled once the opening's read finds the image file.
    for (TButton* b : {&bPEViewer, &bProperties, &bVirusTotal})
        b->SetEnabled(false);
    bRoll.SetHint(L"Hide or show the properties");
    bRoll.OnClick = [this] {
        // The tree panel and its splitter hide and show together; the arrow points the way the
        // next click moves it.
        const bool show = !pLeft.Visible();
        pLeft.SetVisible(show);
        sLeft.SetVisible(show);
        bRoll.SetCaption(show ? L"<" : L">");
    };
    eFilter.SetHint(L"Name filter");
    // TRUE keeps the cue text visible while the edit has the focus.
    SendMessageW(eFilter.Handle(), EM_SETCUEBANNER, TRUE, reinterpret_cast<LPARAM>(L"Name filter"));
    obClearFilter.SetHint(L"Clear filter");
    eFilter.OnChange = [this] {
        // The text goes only to the shown page, and only when that page has a filter.
        const int shown = pc.ActiveCard();
        if (shown >= 0 && FPages[static_cast<std::size_t>(shown)]->HasFilter())
            FPages[static_cast<std::size_t>(shown)]->FilterChanged(eFilter.Text());
    };
    obClearFilter.OnClick = [this] { eFilter.SetText(L""); };
}

void Twnd_kq_PM::ReadOpeningFacts() {
    PMReadTasks().Run(
        L"PMOpening", FSync,
        [reads = PMReadsOr(FContext.Reads), record = FRecord](std::stop_token) {
            return TPMOpeningFacts{reads->Mitigations(record), reads->ImageFile(record.ImageName)};
        },
        [this](TPMOpeningFacts AFacts) {
            // Rebuilds the tree with the facts; the three image buttons are enabled only when the
            // image file was read.
            Tree.Build(FRecord, AFacts.Mitigations, AFacts.Image, PMUSERQuota(), PMGDIQuota());
            for (TButton* b : {&bPEViewer, &bProperties, &bVirusTotal})
                b->SetEnabled(AFacts.Image.Read);
            FOpeningRead = true;
        });
}

void Twnd_kq_PM::CreatePages() {
    // One context for every page: this window, the engine monitors, the read source, the
    // synchronizer and the callbacks for the PE viewer and tab changes.
    TPMContext context{this, FContext.ProcMon, FContext.SvcListMon, FContext.NetConMon};
    context.OpenPEViewer = [this](const std::wstring& AFileName) { OpenPEViewer(AFileName); };
    context.Reads = FContext.Reads;
    context.Sync = FSync;
    context.TabsChanged = [this] { UpdateTabs(); };
    FPages.push_back(std::make_unique<TPMThreadsPage>(context));
    // The Performance page gets the refresh interval.
    FPages.push_back(std::make_unique<TPMPerformancePage>(kRefreshMs));
    for (auto& page : CreatePMDetailPages(context))
        FPages.push_back(std::move(page));
    for (std::size_t i = 0; i < FPages.size(); ++i) {
        // One card per page, named ts1, ts2 and on, in page order.
        FCards.push_back(&pc.AddCard(L"ts" + std::to_wstring(i + 1)));
        // The Threads page shows first; the Performance page's charts keep a history from the opening.
        FCreated.push_back(i < kPagesAtOpening);
        if (FCreated[i]) FPages[i]->Create(*FCards[i]);
        auto tab =
            std::make_unique<TOmniBar>(&obTabs, TControlArgs{.Caption = FPages[i]->Caption(),
                                                             .Width = 96,
                                                             .Align = TAlign::alLeft,
                                                             .Name = L"obTab" + std::to_wstring(i + 1)});
        // The tab's click selects the page with the same index.
        tab->MakeTab(1, static_cast<int>(i), [this, i] { SelectPage(i); });
        // The caption is remembered so that UpdateTabs resizes a tab only when its caption
        // changes.
        FTabCaptions.push_back(FPages[i]->Caption());
        FTabs.push_back(std::move(tab));
    }
}

void Twnd_kq_PM::RegisterLayouts() {
    // The width of the property tree, and the column layouts of the pages' lists (restored when the window
    // is shown, or when a page's controls come later; saved at once on a column resize or drag, a sort
    // change and the grid toggle).
    SetLayoutControl(true);
    RegisterControl(pLeft, {L"Width"});
    for (std::size_t i = 0; i < FPages.size(); ++i)
        if (FCreated[i]) AttachPageList(*FPages[i]);
    // Null when no card is active or when the shown page keeps no layout, as the Token and Version
    // Info pages do.
    ListBehaviours.OnGetActiveList = [this]() -> TTreeList* {
        const int shown = pc.ActiveCard();
        return shown >= 0 ? FPages[static_cast<std::size_t>(shown)]->LayoutList() : nullptr;
    };
}

void Twnd_kq_PM::AttachPageList(TPMPage& APage) {
    TTreeList* list = APage.LayoutList();
    // Pages without a layout list are not attached.
    if (!list) return;
    // The keys the page handles itself stay with it. A window already shown restores the list at once.
    ListBehaviours.Attach(*list, {.OnEnter = list->OnEnterKey, .OnDelete = list->OnDeleteKey});
    if (Restored()) MatchGridLines(*list);
}

void Twnd_kq_PM::MatchGridLines(TTreeList& AList) {
    // A list restored without horizontal grid lines loses its vertical ones too: "Grid" switches both.
    if (!AList.HorzGridLines() && AList.VertGridLines()) AList.SetGridLines(false, false);
}

void Twnd_kq_PM::CreatePage(std::size_t AIndex) {
    // Each page is created at most once, whichever of SelectPage or CreateNextPage comes first.
    if (FCreated[AIndex]) return;
    FCreated[AIndex] = true;
    TPMPage& page = *FPages[AIndex];
    page.Create(*FCards[AIndex]);
    AttachPageList(page);
    // The new page gets the current record as hidden; SelectPage calls Shown when it becomes the
    // active card.
    page.Refresh(FRecord, false);
}

void Twnd_kq_PM::CreateNextPage() {
    // The window's first paint comes before the hidden pages' controls (15 to 70 ms each under wine64): a
    // posted message would otherwise be handled before the pending paint.
    UpdateWindow(Handle());
    // The first page not yet created, in page order; when all are created nothing more is posted
    // and the chain ends.
    const auto next = std::find(FCreated.begin(), FCreated.end(), false);
    if (next == FCreated.end()) return;
    CreatePage(static_cast<std::size_t>(next - FCreated.begin()));
    // So that the new page's caption and tab visibility take effect.
    UpdateTabs();
    // One page a message, so that input between them is not held up.
    PostMessageW(Handle(), kMsgPMCreatePages, 0, 0);
}

void Twnd_kq_PM::DoShow() {
    // After the base class has shown the window, the grid-line rule is applied to the lists of the
    // pages created so far.
    TLMForm::DoShow();
    for (std::size_t i = 0; i < FPages.size(); ++i)
        if (TTreeList* list = FCreated[i] ? FPages[i]->LayoutList() : nullptr) MatchGridLines(*list);
}

void Twnd_kq_PM::SelectPage(std::size_t AIndex) {
    // An index past the pages is ignored.
    if (AIndex >= FPages.size()) return;
    // A page selected before its turn is created at once; CreateNextPage then passes over it.
    CreatePage(AIndex);
    FTabs[AIndex]->SetSelected(true);
    // Taken before the switch, so that selecting the tab already shown does not call Shown again.
    const bool changed = pc.ActiveCard() != static_cast<int>(AIndex);
    pc.SetActiveCard(static_cast<int>(AIndex));
    // The filter edit and its clear button show only for pages that have a filter.
    const bool filter = FPages[AIndex]->HasFilter();
    eFilter.SetVisible(filter);
    obClearFilter.SetVisible(filter);
    if (changed) FPages[AIndex]->Shown(FRecord);
}

void Twnd_kq_PM::RefreshTimerTimer() {
    RefreshTick();
}

void Twnd_kq_PM::RefreshTick() {
    // The timer stays off during the tick and is restarted only at its end, so ticks never
    // overlap, and the returns for an ended process or a running termination leave it off.
    RefreshTimer.SetEnabled(false);
    if (FEnded || FKilling) return;
    try {
        // The system's wait told of the end (a process the window could not open is left to the engine's
        // list to tell). The copy goes into the buffers of the one before last: an unchanged record
        // allocates nothing.
        if (FContext.ProcMon) {
            // Gone when the wait signalled, when the engine has no record for the PID, or when the
            // PID's creation time changed: with both times known, a stored X and a new Y unlike X
            // mean a different process now holds the PID.
            if (FExitSignalled || !FContext.ProcMon->CopyRecordByPID(FRecord.PID, FNextRecord) ||
                (FRecord._CreateFileTime && FNextRecord._CreateFileTime &&
                 FNextRecord._CreateFileTime != FRecord._CreateFileTime)) {
                ProcessGone();
                return;
            }
            // The old record's buffers move to FNextRecord for the next copy.
            std::swap(FRecord, FNextRecord);
        } else if (FExitSignalled) {
            ProcessGone();
            return;
        }
        UpdateCaptionAndButtons();
        UpdateGauges();
        Tree.Update(FRecord);
        const int shown = pc.ActiveCard();
        for (std::size_t i = 0; i < FPages.size(); ++i)
            if (FCreated[i]) FPages[i]->Refresh(FRecord, static_cast<int>(i) == shown);
        UpdateTabs();
    } catch (...) {
        // A failed refresh is skipped; the next one tries again.
    }
    RefreshTimer.SetEnabled(true);
}

void Twnd_kq_PM::UpdateCaptionAndButtons() {
    // Formatted only when what it shows changed.
    const double cpu = FRecord.IsSuspended ? -1 : FRecord.Performance.CPUUsage.Value;
    if (cpu != FShownCaptionCPU) {
        FShownCaptionCPU = cpu;
        SetCaption(PMCaption(FTitle, FRecord.IsSuspended, FRecord.Performance.CPUUsage.Value, UserLocale()));
    }
    if (FShownSuspended != static_cast<int>(FRecord.IsSuspended)) {
        FShownSuspended = FRecord.IsSuspended;
        bSuspend.SetCaption(FRecord.IsSuspended ? L"Resume" : L"Suspend");
    }
    // A class without a caption leaves the button, the checks and FShownPriority unchanged, so it
    // is looked up again at every tick.
    if (FRecord.Priority == FShownPriority) return;
    if (const auto name = PriorityClassCaption(FRecord.Priority)) {
        FShownPriority = FRecord.Priority;
        bPriority.SetCaption(*name);
        for (std::size_t i = 0; i < pmPriority.Count(); ++i)
            pmPriority[i].SetChecked(static_cast<std::uint32_t>(pmPriority[i].Tag) == FRecord.Priority);
    }
}

void Twnd_kq_PM::UpdateGauges() {
    // The texts are formatted only when the figures behind them changed.
    const double cpu = FRecord.Performance.CPUUsage.Value;
    if (cpu != FShownGaugeCPU) {
        FShownGaugeCPU = cpu;
        // A non-finite value shows as 0; others are rounded and clamped: 37.5 gives 38 and 101.6
        // gives 100.
        CPUGauge.SetProgress(std::clamp<std::int64_t>(std::llround(std::isfinite(cpu) ? cpu : 0), 0, 100));
        CPUGauge.SetText(L"CPU: " + FormatFixed2(cpu, UserLocale()) + L"%");
    }
    // Whole seconds, so the life text is reformatted at most once a second.
    const std::uint64_t life = PMLifeSeconds(FRecord.CreationTime);
    if (life != FShownLife) {
        FShownLife = life;
        LifeGauge.SetText(FormatSeconds(life, true));
    }
}

void Twnd_kq_PM::UpdateTabs() {
    for (std::size_t i = 0; i < FPages.size(); ++i) {
        TOmniBar& tab = *FTabs[i];
        std::wstring caption = FPages[i]->Caption();
        // A page's caption can change between ticks; the tab is resized only then.
        if (FTabCaptions[i] != caption) {
            FTabCaptions[i] = std::move(caption);
            tab.SetCaption(FTabCaptions[i]);
            tab.AdjustSize();
        }
        const bool visible = FPages[i]->TabVisible();
        if (tab.Visible() != visible) tab.SetVisible(visible);
    }
    // A page whose tab went away gives way to the Threads page.
    const int shown = pc.ActiveCard();
    // The Threads page (index 0) is never moved away from; any other active page whose tab hid
    // gives way to it.
    if (shown > 0 && !FTabs[static_cast<std::size_t>(shown)]->Visible()) SelectPage(0);
}

void Twnd_kq_PM::ProcessGone() {
    // The timer is stopped on every call; FEnded lets the pages' ProcessEnded and Close run only
    // once.
    RefreshTimer.SetEnabled(false);
    if (FEnded) return;
    FEnded = true;
    for (auto& page : FPages)
        page->ProcessEnded();
    Close();
}

void Twnd_kq_PM::Unwatch() {
    if (FWatched && FContext.ProcMon) FContext.ProcMon->SetWatchedProcess(FRecord.PID, false);
    FWatched = false;
    FContext.MonitorDemand.Release();
}

LRESULT Twnd_kq_PM::WndProc(UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
    if (AMsg == kMsgPMCreatePages) {
        CreateNextPage();
        return 0;
    }
    if (AMsg == kMsgPMProcessEnded) {
        // The tick runs at once, so the end shows without waiting for the timer; RefreshTick sees
        // the flag and calls ProcessGone.
        FExitSignalled = true;
        RefreshTick();
        return 0;
    }
    return TLMForm::WndProc(AMsg, AWParam, ALParam);
}

void Twnd_kq_PM::StopExitWait() {
    // Waits for a callback that is running: none posts to this window once it is gone.
    if (FExitWait) UnregisterWaitEx(FExitWait, INVALID_HANDLE_VALUE);
    FExitWait = nullptr;
}

void Twnd_kq_PM::DoDestroy() {
    // The exit wait and timer are stopped and FSync shut down before the base class destroys the
    // window.
    StopExitWait();
    RefreshTimer.SetEnabled(false);
    FSync->Shutdown();
    Unwatch();
    std::erase(PMOpenWindows(), this);
    TLMForm::DoDestroy();
}

void Twnd_kq_PM::DpiChanged(int AOldDpi, int ANewDpi) {
    TLMForm::DpiChanged(AOldDpi, ANewDpi);
    // Every page gets this, created or not.
    for (auto& page : FPages)
        page->DpiChanged(AOldDpi, ANewDpi);
}

void Twnd_kq_PM::ApplyTheme() {
    TLMForm::ApplyTheme();
    for (auto& tab : FTabs)
        tab->SetTheme();
    for (auto& page : FPages)
        page->ThemeChanged();
}

// ---- Process actions

void Twnd_kq_PM::TerminateClick() {
    // Nothing is asked without the engine, while a termination runs, or after the end.
    if (!FContext.ProcMon || FKilling || FEnded) return;
    // The child count lets the dialog offer ending the whole tree.
    const auto children = FContext.ProcMon->GetChildProcessIds(FRecord.PID);
    const TKillChoice choice = ShowKillDialog(
        this, FRecord.Name + L" (" + std::to_wstring(FRecord.PID) + L")", static_cast<int>(children.size()));
    if (choice.Confirmed) RunKill(choice.Tree, choice.Aggressive);
}

void Twnd_kq_PM::RunKill(bool ATree, bool AAggressive) {
    RefreshTimer.SetEnabled(false);
    // Held until the termination is done, so that the id cannot pass to another process meanwhile.
    auto held = std::make_shared<TKernelHandle>(OpenRecordedProcess(FRecord));
    // A process that cannot be opened is taken as already gone.
    if (!*held) {
        ProcessGone();
        return;
    }
    FKilling = true;
    struct TOutcome {
        TTerminateStatus Status;
        DWORD Error;
    };
    TSysProcMonThread* monitor = FContext.ProcMon;
    const DWORD pid = FRecord.PID;
    const bool debug = FContext.Debug;
    PMKillTasks().Run(
        L"KillProcess(" + std::to_wstring(pid) + L")", FSync,
        [monitor, pid, ATree, AAggressive, debug, held](std::stop_token) {
            const DWORD tid = GetCurrentThreadId();
            if (debug) monitor->SetThreadText(tid, L"TTask.KillProcess(" + std::to_wstring(pid) + L")");
            const TTerminateStatus status = TerminateProcessTree(*monitor, pid, ATree, AAggressive);
            // Read right after the termination, before the debug call could change it.
            const DWORD error = GetLastError();
            if (debug) monitor->RemoveThreadText(tid);
            held->Reset();
            return TOutcome{status, error};
        },
        [this](TOutcome AOutcome) {
            FKilling = false;
            // Any status other than tsError counts as ended and closes the window.
            if (AOutcome.Status != tsError) {
                ProcessGone();
                return;
            }
            // The window stays open with its refresh stopped.
            FEnded = true;
            ErrorBox(L"Process [" + std::to_wstring(FRecord.PID) + L"]" + FRecord.Name +
                     L" cannot be terminated.\r\n" + ErrorText(AOutcome.Error));
        });
}

void Twnd_kq_PM::SuspendResumeClick() {
    // Toggles from the record's last known state; the button caption follows at the next refresh.
    SetSuspended(!FRecord.IsSuspended);
}

void Twnd_kq_PM::SetSuspended(bool ASuspend) {
    WithRecordedProcess(FRecord, [&](HANDLE) { SetProcessSuspended(FRecord.PID, ASuspend); });
}

void Twnd_kq_PM::SetPriority(std::uint32_t APriorityClass) {
    WithRecordedProcess(FRecord, [&](HANDLE) { SetProcessPriority(FRecord.PID, APriorityClass); });
}

void Twnd_kq_PM::AffinityClick() {
    // The dialog starts from the current affinity; a cancel changes nothing.
    std::uint64_t mask = FRecord.Affinity;
    if (!ShowAffinityDialog(this, mask)) return;
    WithRecordedProcess(FRecord,
                        [&](HANDLE) { SetProcessAffinity(FRecord.PID, static_cast<NativeUInt>(mask)); });
}

void Twnd_kq_PM::EmptyWorkingSetClick() {
    WithRecordedProcess(FRecord, [](HANDLE AProcess) { EmptyProcessWorkingSet(AProcess); });
}

void Twnd_kq_PM::PEViewerClick() {
    OpenPEViewer(FRecord.ImageName);
}

void Twnd_kq_PM::OpenPEViewer(const std::wstring& AFileName) {
    const std::wstring viewer = FContext.Setting ? FContext.Setting(L"PEViewer") : std::wstring();
    // A missing setting or a path that is not a file opens the preferences instead.
    if (!PMFileExists(viewer)) {
        if (FContext.OnPreferences) FContext.OnPreferences();
        return;
    }
    // The file name is quoted so that a path with spaces passes as one argument.
    RunProcess(viewer, L"\"" + AFileName + L"\"", SW_SHOWDEFAULT, 2000, {});
}

void Twnd_kq_PM::PropertiesClick() {
    ShowFileProperties(Handle(), FRecord.ImageName);
}

void Twnd_kq_PM::VirusTotalClick() {
    // Without a SHA1 in the record the click does nothing.
    if (FContext.OnVirusTotal && !FRecord.SHA1.empty()) FContext.OnVirusTotal(this, FRecord);
}

void Twnd_kq_PM::WindowsClick() {
    if (FContext.OnWindows) FContext.OnWindows(FRecord);
}

Twnd_kq_PM* FindProcessMonitor(std::uint32_t APid) {
    for (Twnd_kq_PM* w : PMOpenWindows())
        if (w->PID() == APid && w->HandleAllocated()) return w;
    return nullptr;
}

Twnd_kq_PM* OpenProcessMonitor(TPMWindowContext& AContext, const TProcessRecord& ARecord) {
    Twnd_kq_PM* window = FindProcessMonitor(ARecord.PID);
    // AContext is moved from only when a new window is made; an existing window leaves it
    // untouched.
    if (!window) window = new Twnd_kq_PM(std::move(AContext), ARecord);
    // A minimized window is restored, then shown and brought to the foreground.
    if (IsIconic(window->Handle())) ShowWindow(window->Handle(), SW_RESTORE);
    window->Show();
    SetForegroundWindow(window->Handle());
    return window;
}

} // namespace vantora
