#pragma once
// The Autoruns page of the main window: the autorun entries grouped by where they live, with check boxes,
// the details of the focused entry, "Remove checked autoruns" and the tab's count. The entries are collected
// on a background task (the page shows a wait wheel meanwhile); the filter box narrows the rows without a
// new collection. Their images' hashes join the automatic reputation queries.
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "app/main/MainPage.h"
#include "app/main/MainWindow.h"
#include "app/processes/ProcessesPage.h"
#include "core/autoruns/AutorunGroups.h"
#include "core/autoruns/AutorunSources.h"
#include "core/autoruns/StartupCollector.h"
#include "ui/commands/Action.h"
#include "ui/commands/Menu.h"
#include "ui/controls/Button.h"
#include "ui/controls/Panel.h"
#include "ui/controls/StdControls.h"
#include "ui/lists/TreeList.h"
#include "ui/status/ProgressWheel.h"
#include "ui/tasks/TaskPool.h"
#include "ui/tasks/Timer.h"

namespace vantora {

enum TAutorunColumn { acEntry, acCmdLine, acVirusTotal };

// The size, version resource and SHA-1 of an image, the last two from the program's cache by file (the
// same files serve the process list).
TFileFacts CachedAutorunFileFacts(const std::wstring& APath);

class TAutorunsPage : public TMainPage {
public:
    explicit TAutorunsPage(Twnd_kq_Main& AMain);
    ~TAutorunsPage() override;

    void StartupLoad() override { RefreshAutoruns(); }
    void ProcessTick(TSysProcMonThread&) override { CollectReputationQueries(); }
    void Shown() override;
    void Hidden() override;
    TTreeList* ShownList() override { return &StartTree; }

    // Collects the entries again on the background task (unless a collection or a removal runs) and
    // rebuilds the tree when they arrive.
    void RefreshAutoruns();
    // Asks, then backs up and removes the checked entries on the background task; errors are shown one by
    // one, then the page refreshes.
    void RemoveChecked();
    // Sets every check box ("Check All", "Uncheck All").
    void CheckAll(bool AChecked);
    bool Busy() const noexcept { return FBusy; }

    // The entry of a node, or nullptr (a group row).
    const TAutorun* EntryOf(int ANode) const;
    const TAutorunGroup* GroupOf(int ANode) const;
    const std::vector<TAutorun>& Entries() const noexcept { return FEntries; }
    // The checked entries in tree order.
    std::vector<TAutorun> CheckedEntries() const;

    // Where the collection reads (the system unless a test says otherwise) and where the backup goes (the
    // settings file's folder unless set).
    std::function<std::unique_ptr<IAutorunSources>()> SourcesFactory;
    std::function<void(TQalix_Startup&)> ConfigureCollector;
    std::wstring BackupFolder;
    // The registry file of the last removal's backup.
    const std::wstring& LastBackupFile() const noexcept { return FLastBackup; }

    TTreeList StartTree;
    TPanel pARWait;
    TProgressWheel imgARWait;
    TPanel ARPanel;
    TProcessIconView ARIcon;
    TPanel pARButtons;
    TButton bDel;
    TPanel pARText;
    TLabel lARDesc, lARCompany;
    TActionList FActions;
    TAction* acStartRemove = nullptr;
    TPopupMenu StartMenu;

protected:
    void Refreshed() override;

private:
    void CreateColumns();
    void WireTree();
    void ShowWait(bool AWaiting);
    void Rebuild();
    void FocusChanged();
    void UpdateRemoveAction();
    void CollectReputationQueries();
    int GroupImage(const TAutorunGroup& AGroup);
    std::wstring BackupFolderPath() const;

    std::vector<TAutorun> FEntries;
    std::vector<TAutorunGroup> FGroups;
    std::vector<int> FGroupImages;
    TTaskPool FPool{1};
    std::shared_ptr<ISynchronizer> FSync;
    TTimer FWaitTimer{60};
    bool FBusy = false;
    bool FLoaded = false;
    std::wstring FLastBackup;
    std::wstring FShownTab;
};

} // namespace vantora
