#pragma once
// The process monitor window: one process in depth, refreshed once a second. A header with the process's
// icon, description and signature line, its command line, a property tree of its figures, the Threads and
// Performance pages and the detail pages (app/procmon/PMPage.h), and the actions on the process. There is at
// most one window per process id; each has its own taskbar button. While open, the window keeps its process
// watched by the process monitor (so that it keeps its thread, module and handle lists) and holds a demand
// for the service and connection monitors' ticks.
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "app/main/SignatureLabel.h"
#include "app/procmon/PMCommandLineEdit.h"
#include "app/procmon/PMPage.h"
#include "app/procmon/PMProperties.h"
#include "app/processes/ProcessesPage.h"
#include "core/base/DemandCounter.h"
#include "ui/commands/Menu.h"
#include "ui/controls/Button.h"
#include "ui/controls/CardPanel.h"
#include "ui/controls/OmniBar.h"
#include "ui/controls/Panel.h"
#include "ui/controls/Splitter.h"
#include "ui/controls/StdControls.h"
#include "ui/layout/LMForm.h"
#include "ui/lists/ListBehaviours.h"
#include "ui/paint/ImageList.h"
#include "ui/status/Gauge.h"
#include "ui/tasks/Timer.h"

namespace vantora {

class TUISynchronizer;

// What a window is opened with. Only ProcMon is required; the rest may be missing in tests.
struct TPMWindowContext {
    TForm* Owner = nullptr; // the main window: owner of the dialogs the actions open
    TSysProcMonThread* ProcMon = nullptr;
    TSvcListMonThread* SvcListMon = nullptr;
    TNetConMonThread* NetConMon = nullptr;
    // Held while the window is open.
    TDemandCounter::TToken MonitorDemand;
    // A value of the program's settings ("PEViewer").
    std::function<std::wstring(const std::wstring& AName)> Setting;
    // The file reputation report of the image ("VirusTotal...").
    std::function<void(TForm* AWindow, const TProcessRecord& ARecord)> OnVirusTotal;
    // The Preferences dialog (PE Viewer without a viewer set).
    std::function<void()> OnPreferences;
    // The window list of the process ("Windows").
    std::function<void(const TProcessRecord& ARecord)> OnWindows;
    // The reads that can block (image file, version resource, mitigations, environment); null: the
    // system's. Tests hand in slow ones.
    std::shared_ptr<const TPMReads> Reads;
    // Describes the termination task's thread in the engine's thread texts.
    bool Debug = false;
};

class Twnd_kq_PM : public TLMForm {
public:
    static constexpr UINT kRefreshMs = 1000;

    Twnd_kq_PM(TPMWindowContext AContext, const TProcessRecord& ARecord);
    ~Twnd_kq_PM() override;

    std::uint32_t PID() const noexcept { return FRecord.PID; }
    const TProcessRecord& Record() const noexcept { return FRecord; }
    const std::wstring& Title() const noexcept { return FTitle; }
    // The opening's reads off the UI thread are back (image file, mitigation policies).
    bool OpeningRead() const noexcept { return FOpeningRead; }
    // One refresh, as the timer runs it (tests and the benchmark call it directly).
    void RefreshTick();
    // The pages in tab order: Threads, Performance, then the detail pages.
    std::size_t PageCount() const noexcept { return FPages.size(); }
    TPMPage& Page(std::size_t AIndex) const { return *FPages[AIndex]; }
    TOmniBar& Tab(std::size_t AIndex) const { return *FTabs[AIndex]; }
    void SelectPage(std::size_t AIndex);
    int ShownPage() const noexcept { return pc.ActiveCard(); }

    // The process actions.
    void TerminateClick();
    // Suspends or resumes by what the record says ("Suspend" / "Resume"); SetSuspended does either.
    void SuspendResumeClick();
    void SetSuspended(bool ASuspend);
    void SetPriority(std::uint32_t APriorityClass);
    void AffinityClick();
    void EmptyWorkingSetClick();
    void PEViewerClick();
    // The PE viewer of the settings on AFileName; the Preferences when none is set.
    void OpenPEViewer(const std::wstring& AFileName);
    void PropertiesClick();
    void VirusTotalClick();
    void WindowsClick();

    TPanel pHeader;
    TProcessIconView imgIcon;
    TGaugeEx CPUGauge, LifeGauge;
    TPanel pHeaderText;
    TLabel lProcDesc;
    TSignatureLabel lProcCompany;
    TPMCommandLineEdit eCmd;
    TPanel ButtonPanel;
    TButton bTerminate, bSuspend, bPriority, bAffinity, bEmptyWS, bPEViewer, bProperties, bVirusTotal,
        bWindows, bOK;
    TPanel pLeft;
    TPMProperties Tree;
    TSplitter sLeft;
    TPanel pRight;
    TPanel pTabs;
    TButton bRoll;
    TButton obClearFilter;
    TEdit eFilter;
    TOmniBar obTabs;
    TCardPanel pc;
    TPopupMenu pmPriority;
    TTimer RefreshTimer;
    // The pages' lists (LayoutList): sorting, the header menu with "Grid", and their saved layouts.
    TListBehaviours ListBehaviours;

protected:
    LRESULT WndProc(UINT AMsg, WPARAM AWParam, LPARAM ALParam) override;
    void DoShow() override;
    void DoDestroy() override;
    void DpiChanged(int AOldDpi, int ANewDpi) override;
    void ApplyTheme() override;

private:
    void CreateButtons();
    void CreatePages();
    void RegisterLayouts();
    void AttachPageList(TPMPage& APage);
    void MatchGridLines(TTreeList& AList);
    // The controls of page AIndex, made when it is first needed (shown, or after the first paint).
    void CreatePage(std::size_t AIndex);
    void CreateNextPage();
    void FillHeader();
    // The image file's metadata and the mitigation policies, read on the pool; the property tree and the
    // file buttons follow when they are back.
    void ReadOpeningFacts();
    void UpdateCaptionAndButtons();
    void UpdateTabs();
    void UpdateGauges();
    void ProcessGone();
    void Unwatch();
    // Ends the process (with its descendants) on a background task; the window closes once it ended.
    void RunKill(bool ATree, bool AAggressive);
    void RefreshTimerTimer();

    TPMWindowContext FContext;
    TProcessRecord FRecord;
    std::wstring FTitle;
    // Pages whose controls exist at opening (Threads, Performance); the others get theirs after the first
    // paint, one posted message each, or at once when shown first.
    static constexpr std::size_t kPagesAtOpening = 2;
    std::vector<std::unique_ptr<TPMPage>> FPages;
    std::vector<TPanel*> FCards;
    std::vector<bool> FCreated;
    std::vector<std::unique_ptr<TOmniBar>> FTabs;
    TImageList FLargeImages;
    std::shared_ptr<TUISynchronizer> FSync;
    // Opened at opening with the creation time checked: tells the window at once that its process ended,
    // through a wait of the system's thread pool that posts kMsgPMProcessEnded.
    TKernelHandle FExitWatch;
    HANDLE FExitWait = nullptr;
    void StopExitWait();
    bool FWatched = false;
    bool FEnded = false;
    bool FKilling = false;
    bool FOpeningRead = false;
    bool FExitSignalled = false; // the system's wait saw the process end
    // The record copy before last, whose buffers the next copy reuses.
    TProcessRecord FNextRecord;
    // What the caption, buttons and tabs show, so that a refresh changes only what changed.
    double FShownCaptionCPU = -2; // -1: suspended
    double FShownGaugeCPU = -1;
    std::uint64_t FShownLife = ~std::uint64_t{0};
    int FShownSuspended = -1;
    std::uint32_t FShownPriority = 0;
    std::vector<std::wstring> FTabCaptions;
};

// The open window of APid, or nullptr.
Twnd_kq_PM* FindProcessMonitor(std::uint32_t APid);
// Brings the open window of ARecord's process to the front, or opens one with AContext (then taken over).
Twnd_kq_PM* OpenProcessMonitor(TPMWindowContext& AContext, const TProcessRecord& ARecord);

} // namespace vantora
