#pragma once
// The window explorer of one process: its windows as a tree by parenthood (all, or the visible ones only),
// filtered by text or class name, the properties of the focused window, and eight actions on it (show or
// hide, enable or disable, maximize, minimize, restore, stay on top or normal, close, hide or show the
// caption), each confirmed first. One window per process; closing it destroys it.
#include <functional>
#include <string>
#include <vector>
#include <windows.h>
#include "app/main/SignatureLabel.h"
#include "app/processes/ProcessesPage.h"
#include "core/process/ProcessRecord.h"
#include "core/windows/WindowRecord.h"
#include "ui/commands/Action.h"
#include "ui/commands/Menu.h"
#include "ui/controls/Button.h"
#include "ui/controls/Panel.h"
#include "ui/controls/Splitter.h"
#include "ui/controls/StdControls.h"
#include "ui/layout/LMForm.h"
#include "ui/lists/PropertyTree.h"
#include "ui/lists/TreeList.h"
#include "ui/tasks/Timer.h"
#include "ui/tasks/UISynchronizer.h"

namespace vantora {

// Ids of the property rows.
enum TWinExpRow {
    wrHandle = 0,
    wrText,
    wrClass,
    wrProcess,
    wrThread,
    wrEnabled,
    wrMaximized,
    wrMinimized,
    wrTopmost,
    wrParent,
    wrWndProc,
    wrInstance,
    wrIdentifier,
    wrMonitor,
    wrRectangle,
    wrWidth,
    wrHeight,
    wrAffinity,
    wrDpi,
    wrStyles,
    wrHierarchy
};

class Twnd_kq_PW : public TLMForm {
public:
    Twnd_kq_PW(TForm* AOwner, const TProcessRecord& ARecord);
    ~Twnd_kq_PW() override;

    std::uint32_t PID() const noexcept { return FRecord.PID; }
    // Lists the process's windows again and focuses AHandle (0: the focused window stays focused).
    void RefreshWindows(std::uint32_t APID, HWND AHandle);
    // Runs an action on the focused window: "Window no longer exists." when it is gone, else the
    // confirmation and, on yes, the effect and a refresh.
    void RunAction(int ATag);

    // The entries and the entry of a node (nullptr for no node).
    const std::vector<TWindowRecord>& Windows() const noexcept { return FWL; }
    const TWindowRecord* WindowOf(int ANode) const;
    // The node of a window, or kNoNode.
    int NodeOfWindow(HWND AHandle) const;
    // Runs the filter now, as the filter timer does.
    void ApplyFilter();
    // Sets the "All Windows" switch and refreshes, as a click on it does.
    void SetAllWindows(bool AOn);
    bool AllWindows() const noexcept { return FAllWindows; }

    // Asked before an action (tests answer here); the question box by default.
    std::function<bool(const std::wstring& AQuestion)> OnConfirm;

    TPanel pHeader;
    TProcessIconView ProcIcon; // the process's image from the shell's large icons
    TLabel lProcDesc;
    TSignatureLabel lProcCompany;
    TPanel pFilter;
    TEdit eFilter;
    TButton obClearFilter;
    TComboBox cbFilter;
    TLabel lWinSwitch;
    TCheckBox WinSwitch;
    TPanel pButtons;
    TButton bOK, bRefresh;
    TPropertyTree Tree;
    TSplitter Splitter;
    TTreeList WinTree;
    TActionList FActions;
    TAction* FAction[8] = {};
    std::vector<std::unique_ptr<TButton>> FActionButtons;
    TPopupMenu pmWinTree, pmHeader;
    TTimer FilterTimer;

protected:
    void DoDestroy() override;

private:
    void CreateProperties();
    void CreateActions();
    void PlaceOnWorkArea();
    // The restored switch decides which windows the first refresh lists.
    void AfterRestore();
    void WinTreeFocusChanged(int ANode);
    void ShowProperties(const TWindowRecord& AWindow, int ANode);
    void UpdateActions(int ANode);
    void ShowContent(bool AAny);
    void WinSwitchClick();
    void lProcDescClick();
    std::wstring StateCaption() const { return FAllWindows ? L"All Windows" : L"Visible Windows"; }

    TImageList FLargeImages;
    TProcessRecord FRecord;
    std::wstring FTitle;
    std::wstring FFilterText;
    bool FAllWindows = false;
    std::vector<TWindowRecord> FWL;
    std::shared_ptr<TUISynchronizer> FSync;
};

// The window explorer of ARecord's process (the open one when there is one), with AHandle focused.
Twnd_kq_PW* FindWindowExplorer(std::uint32_t APID);

} // namespace vantora
