#pragma once
// The service details dialog: the service's name, icon and signature line, the "General" tab with its
// configuration and the "Dependencies" tab with the services it depends on and those that depend on it.
#include <functional>
#include <memory>
#include <vector>
#include "app/main/SignatureLabel.h"
#include "app/processes/ProcessesPage.h"
#include "core/services/ServiceRecord.h"
#include "ui/controls/Button.h"
#include "ui/controls/CardPanel.h"
#include "ui/controls/OmniBar.h"
#include "ui/controls/Panel.h"
#include "ui/controls/StdControls.h"
#include "ui/layout/LMForm.h"
#include "ui/lists/TreeList.h"

namespace vantora {

class TSvcListMonThread;
class ISynchronizer;

// What the dialog's buttons run besides its own: the page's "PE Viewer" and "Virus Total..." on the record.
struct TServiceDetailsHooks {
    std::function<void(const TServiceRecord&)> OnPEViewer;
    std::function<void(const TServiceRecord&)> OnVirusTotal;
    TImageList* SmallImages = nullptr;
    TImageList* LargeImages = nullptr;
    ISynchronizer* Sync = nullptr;
};

class Tdlg_kq_Svc : public TLMForm {
public:
    Tdlg_kq_Svc(TForm* AOwner, const TServiceRecord& ARecord, TSvcListMonThread* AMonitor,
                TServiceDetailsHooks AHooks);

    void RefreshData();

    TProcessIconView imgIcon;
    TLabel eName;
    TSignatureLabel lProcCompany;
    TOmniBar tsGeneral, tsDependencies;
    TCardPanel pc;
    struct TField {
        std::unique_ptr<TLabel> Caption;
        std::unique_ptr<TEdit> Edit;
    };
    // eDesc, eVer, ePN, eCN, eSvcName, eCmdLine, eAccount, eGroup, eType, eStat, eStartup, eEC, eITS, eSTS.
    std::vector<TField> FFields;
    TLabel lDep1, lDep2;
    TTreeList Dep1Tree, Dep2Tree;
    TPanel pBottom;
    TButton bProps, bPEViewer, bVT, bClose;

    // The text of a General field by its name ("eSvcName").
    std::wstring FieldText(std::wstring_view AName) const;

private:
    void CreateFields();
    void SelectTab(int AIndex);
    // One tree of the Dependencies tab: AOf gives the services a record leads to.
    using TNeighbours = std::function<std::vector<TServiceRecord>(const TServiceRecord&)>;
    void FillDependencyTree(TTreeList& ATree, const TNeighbours& AOf);

    TSvcListMonThread* FMon;
    TServiceRecord FRecord;
    TServiceDetailsHooks FHooks;
    TFont FBold;
    // The records the two trees' nodes index into.
    std::vector<TServiceRecord> FDepRecords;
};

// Shows the dialog modally for a copy of ARecord.
void ShowServiceDetails(TForm* AOwner, const TServiceRecord& ARecord, TSvcListMonThread* AMonitor,
                        TServiceDetailsHooks AHooks);

} // namespace vantora
