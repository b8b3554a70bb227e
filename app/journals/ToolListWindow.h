#pragma once
// What the machine journal and the user accounts windows share: a tool window (its own taskbar button, no
// owner) with one list, a tab under it with the item count, "Refresh" and "OK". "OK" hides the window with
// its data; closing it any other way frees it. The list is filled from a background task; meanwhile it
// reads "Refreshing...please wait" and "Refresh" is hidden.
#include <memory>
#include <string>
#include "ui/controls/Button.h"
#include "ui/controls/Panel.h"
#include "ui/controls/TabBar.h"
#include "ui/layout/LMForm.h"
#include "ui/lists/ListBehaviours.h"
#include "ui/lists/TreeList.h"
#include "ui/tasks/TaskPool.h"
#include "ui/tasks/UISynchronizer.h"

namespace vantora {

class TToolListWindow : public TLMForm {
public:
    TToolListWindow(const TFormArgs& AArgs, TForm* ACentreOn);
    ~TToolListWindow() override;

    // Empties the list and starts the window's collection.
    void RefreshList();
    bool Loading() const noexcept { return FLoading; }

    TTreeList Tree;
    TPanel pBottom;
    TTabBar tb;
    TButton bRefresh, bOK;
    TListBehaviours FBehaviours;

protected:
    // Runs the collection on the window's task (named ATaskName) and hands its result to AFill on the UI
    // thread, with the list ready to be filled.
    template <typename Work, typename Fill> void Collect(const wchar_t* ATaskName, Work AWork, Fill AFill) {
        FPool->Run(ATaskName, FSync, std::move(AWork), [this, fill = std::move(AFill)](auto AResult) mutable {
            fill(std::move(AResult));
            Filled();
        });
    }
    virtual void StartCollection() = 0;
    void SetItemCount(std::size_t ACount);
    void DoDestroy() override;

private:
    void Filled();
    std::unique_ptr<TTaskPool> FPool = std::make_unique<TTaskPool>(1);
    std::shared_ptr<TUISynchronizer> FSync;
    bool FLoading = false;
};

} // namespace vantora
