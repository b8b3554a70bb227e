#pragma once
// One detail page of the process monitor window, behind the small interface the window knows. The window
// owns a card per page and a tab for each; it hands every page the record copy of each one-second refresh
// and tells it when it is shown, when the filter text changes and when theme or DPI change. A page that
// needs a process handle for an action opens its own by PID and checks the creation time.
#include "core/process/ProcessRecord.h"
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vantora {

class TForm;
class TPanel;
class TTreeList;
class TSysProcMonThread;
class TSvcListMonThread;
class TNetConMonThread;
class ISynchronizer;
struct TPMReads;

// What the pages reach through their window: the window itself (owner of dialogs and confirmations) and
// the monitors it was opened with (any may be null in tests).
struct TPMContext {
    TForm* Window = nullptr;
    TSysProcMonThread* ProcMon = nullptr;
    TSvcListMonThread* SvcListMon = nullptr;
    TNetConMonThread* NetConMon = nullptr;
    // Opens a file in the user's PE viewer, as the window's own "PE Viewer" does for the process image
    // (asking for the viewer first when none is set); empty: the pages' PE Viewer entries do nothing.
    std::function<void(const std::wstring& AFileName)> OpenPEViewer;
    // The reads that can block (app/procmon/PMReads.h) and the hand-over of their results to the UI thread;
    // pages run them on PMReadTasks. Null reads: the system's.
    std::shared_ptr<const TPMReads> Reads;
    std::shared_ptr<ISynchronizer> Sync;
    // A page's tab caption or visibility changed outside a refresh (a read came back); may be empty.
    std::function<void()> TabsChanged;
};

class TPMPage {
public:
    virtual ~TPMPage() = default;
    // The tab's caption ("Token", "Modules", ...).
    virtual std::wstring Caption() const = 0;
    // Whether the page's tab is shown; asked after every Refresh (Environment, Connections, Services and
    // Version Info hide theirs while they have nothing to show). The caption may change with it.
    virtual bool TabVisible() const { return true; }
    // Once, when the window is built: the page's controls on its card.
    virtual void Create(TPanel& ACard) = 0;
    // After each refresh of the window with the new record copy. AShown: the page is the one shown (hidden
    // pages keep their work to a minimum).
    virtual void Refresh(const TProcessRecord& ARecord, bool AShown) = 0;
    // The page became the one shown; ARecord is the window's current copy.
    virtual void Shown(const TProcessRecord& /*ARecord*/) {}
    // The window's filter box changed; pages that filter (Modules, Handles) take the text.
    virtual bool HasFilter() const { return false; }
    virtual void FilterChanged(const std::wstring& /*AText*/) {}
    // The list the page shows, for the window's copy command; nullptr: none.
    virtual TTreeList* ShownList() { return nullptr; }
    // The list whose column layout the window keeps and whose grid lines its header menu switches
    // (Threads, Modules, Environment, Handles, Connections, Services): the shown list, unless the page
    // says none.
    virtual TTreeList* LayoutList() { return ShownList(); }
    virtual void ThemeChanged() {}
    virtual void DpiChanged(int /*AOldDpi*/, int /*ANewDpi*/) {}
    // The process ended: the page disables its actions.
    virtual void ProcessEnded() {}
};

// The detail pages in tab order after Threads and Performance: Token, Modules, Environment, Handles,
// Connections, Services, Version Info.
std::vector<std::unique_ptr<TPMPage>> CreatePMDetailPages(const TPMContext& AContext);

} // namespace vantora
