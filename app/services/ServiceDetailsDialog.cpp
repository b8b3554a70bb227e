/*
 * Builds and fills the service details dialog. The constructor lays out the fixed controls on the
 * two cards of a card panel and creates one caption and read-only edit per kFields entry on the
 * first card. It also wires both dependency trees to FDepRecords. RefreshData then copies the
 * record into the fields and rebuilds both trees from the monitor. Tree nodes carry only an index
 * into FDepRecords, so the text and image callbacks read the record back from there.
 * ShowServiceDetails constructs, fills and shows the dialog in that order.
 */
#include "app/services/ServiceDetailsDialog.h"
#include <algorithm>
#include "core/services/ServiceColumns.h"
#include "core/services/ServiceDependants.h"
#include "core/text/CaseFold.h"
#include "engine/SvcListMon.h"
#include "platform/process/ProcessLauncher.h"
#include "platform/text/UserLocale.h"
#include "ui/window/ClientSize.h"

namespace vantora {

namespace {

// One General field: the edit's control name, which FieldText looks for, and the label's text.
struct TFieldDef {
    const wchar_t* Name;
    const wchar_t* Caption;
};
// The order here is the order of the rows on the card. It must match the order of the texts in
// RefreshData, which assigns them by position.
constexpr TFieldDef kFields[] = {
    {L"eDesc", L"Description:"},  {L"eVer", L"File version:"},     {L"ePN", L"Product name:"},
    {L"eCN", L"Company:"},        {L"eSvcName", L"Service name:"}, {L"eCmdLine", L"Command line:"},
    {L"eAccount", L"Log on as:"}, {L"eGroup", L"Group:"},          {L"eType", L"Type:"},
    {L"eStat", L"Status:"},       {L"eStartup", L"Startup type:"}, {L"eEC", L"Error control:"},
    {L"eITS", L"Installed:"},     {L"eSTS", L"Started:"}};
constexpr int kFieldCount = static_cast<int>(std::size(kFields));
// A dependency tree goes this deep at most: dependency lists may loop.
constexpr int kMaxDependencyDepth = 8;

// True only for a path that exists and is not a directory; an empty or missing image path leaves
// the file buttons disabled.
bool IsFile(const std::wstring& APath) {
    const DWORD a = GetFileAttributesW(APath.c_str());
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

// A zero date shows as an empty field rather than as a formatted zero date.
std::wstring DateTimeText(TDateTime AValue) {
    return AValue == 0 ? std::wstring() : FormatLocaleDateTime(AValue, UserLocale());
}

} // namespace

Tdlg_kq_Svc::Tdlg_kq_Svc(TForm* AOwner, const TServiceRecord& ARecord, TSvcListMonThread* AMonitor,
                         TServiceDetailsHooks AHooks)
    : TLMForm({.ShortName = L"SvcDetDialog",
               .Caption = L"Service Details",
               .Kind = TFormKind::fkDialog,
               .ClassName = L"Qalix.QRN.UI.SvcDetDialog"}),
      imgIcon(this, {.X = 8, .Y = 8, .Width = 44, .Height = 44, .Name = L"imgIcon"}),
      eName(this, {.X = 60, .Y = 12, .Width = 440, .Height = 18, .Name = L"eName"}),
      lProcCompany(this, {.X = 60, .Y = 32, .Width = 440, .Height = 18, .Name = L"lProcCompany"}),
      tsGeneral(this,
                {.Caption = L"General", .X = 8, .Y = 60, .Width = 100, .Height = 24, .Name = L"tsGeneral"}),
      tsDependencies(this, {.Caption = L"Dependencies",
                            .X = 110,
                            .Y = 60,
                            .Width = 110,
                            .Height = 24,
                            .Name = L"tsDependencies"}),
      pc(this, {.X = 8, .Y = 86, .Width = 496, .Height = 382, .Name = L"pc"}),
      // The two cards come first: the Dependencies tab's controls sit on the second.
      lDep1((pc.AddCard(L"tsGen"), &pc.AddCard(L"tsDep")),
            {.Caption = L"This service depends on these services:",
             .X = 8,
             .Y = 6,
             .Width = 480,
             .Height = 18}),
      lDep2(&pc.Card(1), {.Caption = L"These services depend on this service:",
                          .X = 8,
                          .Y = 196,
                          .Width = 480,
                          .Height = 18}),
      Dep1Tree(&pc.Card(1), {.X = 8, .Y = 26, .Width = 480, .Height = 160, .Name = L"Dep1Tree"}),
      Dep2Tree(&pc.Card(1), {.X = 8, .Y = 216, .Width = 480, .Height = 160, .Name = L"Dep2Tree"}),
      pBottom(this, {.Height = 44, .Align = TAlign::alBottom, .Name = L"pBottom"}),
      bProps(&pBottom,
             {.Caption = L"Properties", .X = 8, .Y = 10, .Width = 90, .Height = 25, .Name = L"bProps"}),
      bPEViewer(
          &pBottom,
          {.Caption = L"PE Viewer", .X = 104, .Y = 10, .Width = 90, .Height = 25, .Name = L"bPEViewer"}),
      bVT(&pBottom,
          {.Caption = L"VirusTotal...", .X = 200, .Y = 10, .Width = 90, .Height = 25, .Name = L"bVT"}),
      bClose(&pBottom,
             {.Caption = L"Close", .X = 414, .Y = 10, .Width = 90, .Height = 25, .Name = L"bClose"}),
      FMon(AMonitor), FRecord(ARecord), FHooks(std::move(AHooks)) {
    // Setting GWLP_HWNDPARENT makes AOwner the owner window, which keeps the dialog above it. This
    // is skipped when either window has no handle.
    if (AOwner && AOwner->Handle() && FHandle)
        SetWindowLongPtrW(FHandle, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(AOwner->Handle()));
    SetClientSize(*this, 512, 520);
    CreateFields();
    imgIcon.Images = FHooks.LargeImages;
    // Both trees have a single column and no header, and they take their icons from the hooks'
    // small image list.
    for (TTreeList* tree : {&Dep1Tree, &Dep2Tree}) {
        tree->SetShowHeader(false);
        tree->AddColumn(L"", 440);
        tree->Images = FHooks.SmallImages;
    }
    // Each tree gets callbacks bound to itself. The node's value indexes FDepRecords, which both
    // trees share. An index past its end gives an empty text or image -1.
    auto textOf = [this](TTreeList& ATree) {
        return [this, &ATree](int ANode, int) {
            const std::uint32_t i = ATree.Nodes().Value(ANode);
            return i < FDepRecords.size() ? FDepRecords[i].DisplayName : std::wstring();
        };
    };
    auto imageOf = [this](TTreeList& ATree) {
        return [this, &ATree](int ANode) {
            const std::uint32_t i = ATree.Nodes().Value(ANode);
            return i < FDepRecords.size() ? FDepRecords[i]._ImageIndex : -1;
        };
    };
    Dep1Tree.OnGetText = textOf(Dep1Tree);
    Dep2Tree.OnGetText = textOf(Dep2Tree);
    Dep1Tree.OnGetImageIndex = imageOf(Dep1Tree);
    Dep2Tree.OnGetImageIndex = imageOf(Dep2Tree);

    // Both tab bars share GroupIndex 1 and run in tab and button mode; a click only forwards the
    // bar's index to SelectTab.
    for (TOmniBar* tab : {&tsGeneral, &tsDependencies}) {
        tab->TabMode = true;
        tab->ButtonMode = true;
        tab->GroupIndex = 1;
    }
    tsGeneral.TabIndex = 0;
    tsDependencies.TabIndex = 1;
    tsGeneral.OnClick = [this] { SelectTab(0); };
    tsDependencies.OnClick = [this] { SelectTab(1); };
    SelectTab(0);

    bProps.OnClick = [this] { ShowFileProperties(Handle(), FRecord.ImageName); };
    bPEViewer.OnClick = [this] {
        if (FHooks.OnPEViewer) FHooks.OnPEViewer(FRecord);
    };
    bVT.OnClick = [this] {
        if (FHooks.OnVirusTotal) FHooks.OnVirusTotal(FRecord);
    };
    // Close is set as both the default and the cancel button, with mrCancel as its modal result.
    bClose.ModalResult = mrCancel;
    DefaultButton = &bClose;
    CancelButton = &bClose;
    bClose.SetDefault(true);

    // The name label gets a bold copy of the form's font. The LOGFONT is read back from the form's
    // font handle, only its weight is changed, and the new font is kept in FBold. If the form font
    // cannot be read, the label keeps its normal font.
    LOGFONTW lf{};
    if (Font() && GetObjectW(Font(), sizeof lf, &lf)) {
        lf.lfWeight = FW_BOLD;
        FBold.Reset(CreateFontIndirectW(&lf));
        SendMessageW(eName.Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(FBold.Get()), TRUE);
    }
    CenterTo(AOwner);
}

void Tdlg_kq_Svc::CreateFields() {
    TPanel& card = pc.Card(0);
    for (int i = 0; i < kFieldCount; ++i) {
        // Rows are 26 pixels apart starting at y 6, and labels sit 3 pixels lower to line up with
        // the 22-pixel edits. The last row (i = 13) is at y 344 and ends at 366, inside the
        // 382-pixel card.
        const int y = 6 + i * 26;
        TField f;
        f.Caption = std::make_unique<TLabel>(
            &card,
            TControlArgs{.Caption = kFields[i].Caption, .X = 8, .Y = y + 3, .Width = 100, .Height = 18});
        f.Edit = std::make_unique<TEdit>(
            &card, TControlArgs{.X = 112, .Y = y, .Width = 376, .Height = 22, .Name = kFields[i].Name},
            ES_READONLY | ES_AUTOHSCROLL);
        FFields.push_back(std::move(f));
    }
}

// A linear search by control name; an unknown name gives an empty string.
std::wstring Tdlg_kq_Svc::FieldText(std::wstring_view AName) const {
    for (const TField& f : FFields)
        if (f.Edit->Name() == AName) return f.Edit->Text();
    return {};
}

// Selects the tab bar for the index and shows the card with the same index: card 0 holds the
// General fields, card 1 the trees.
void Tdlg_kq_Svc::SelectTab(int AIndex) {
    (AIndex == 0 ? tsGeneral : tsDependencies).SetSelected(true);
    pc.SetActiveCard(AIndex);
}

void Tdlg_kq_Svc::RefreshData() {
    const TServiceRecord& R = FRecord;
    const TVersionInfo& v = R.VersionInfo;
    // Properties, PE Viewer and VirusTotal all act on the image file, so all three stay disabled
    // when ImageName is not an existing file.
    const bool file = IsFile(R.ImageName);
    bProps.SetEnabled(file);
    bPEViewer.SetEnabled(file);
    bVT.SetEnabled(file);
    eName.SetCaption(R.DisplayName);
    imgIcon.SetImageIndex(R._ImageIndex);
    lProcCompany.Check(R.ImageName, v.GetCompany(), FHooks.Sync);

    // Description falls back to the version resource's description when the record has none.
    const std::wstring texts[kFieldCount] = {R.Description.empty() ? v.Description : R.Description,
                                             v.FileVersion,
                                             v.ProductName,
                                             v.CompanyName,
                                             R.Name,
                                             R.CmdLine,
                                             R.ObjectName,
                                             R.Group,
                                             std::wstring(ServiceTypeName(R.Typ)),
                                             std::wstring(ServiceStatusName(R.Status)),
                                             ServiceStartupText(R.StartUp, R.Delayed, R.TriggerStart),
                                             ServiceErrorControlName(R.ErrCtrl),
                                             DateTimeText(R.Installed),
                                             DateTimeText(R.Started)};
    for (int i = 0; i < kFieldCount; ++i)
        FFields[static_cast<std::size_t>(i)].Edit->SetText(texts[i]);

    // Cleared before either tree is built, because both trees append to it: Dep1Tree's records
    // come first, then Dep2Tree's. Without a monitor the trees are not rebuilt.
    FDepRecords.clear();
    if (!FMon) return;
    TSvcListMonThread& mon = *FMon;
    // Depends-on: the names in DependOnService are resolved through the monitor, and names it does
    // not know (empty Name) are dropped.
    FillDependencyTree(Dep1Tree, [&mon](const TServiceRecord& ARecord) {
        std::vector<TServiceRecord> out;
        for (const std::wstring& name : SplitDependencyList(ARecord.DependOnService))
            if (TServiceRecord r = mon.GetRecordByName(name); !r.Name.empty()) out.push_back(std::move(r));
        return out;
    });
    // Dependants: the monitor's list of services that depend on the record, resolved and filtered
    // the same way.
    FillDependencyTree(Dep2Tree, [&mon](const TServiceRecord& ARecord) {
        std::vector<TServiceRecord> out;
        for (const auto& [name, display] : mon.GetServiceDependants(ARecord.Name))
            if (TServiceRecord r = mon.GetRecordByName(name); !r.Name.empty()) out.push_back(std::move(r));
        return out;
    });
}

void Tdlg_kq_Svc::FillDependencyTree(TTreeList& ATree, const TNeighbours& AOf) {
    // Filled whole at once, every branch closed: the lists are short, and a branch that leads back to a
    // service already on its path stops there.
    std::vector<std::wstring> path{FRecord.Name};
    // Adds AOf's services of ARecord under AParent, sorted by display name without regard to case,
    // and recurses into each one. The path starts with the dialog's own service. For A -> B -> A,
    // B is added, but B's A is skipped because A is already on the path. The same service can
    // still appear in several branches.
    std::function<void(int, const TServiceRecord&)> add = [&](int AParent, const TServiceRecord& ARecord) {
        std::vector<TServiceRecord> next = AOf(ARecord);
        std::sort(next.begin(), next.end(), [](const TServiceRecord& A, const TServiceRecord& B) {
            return CompareTextNoCase(A.DisplayName, B.DisplayName) < 0;
        });
        for (TServiceRecord& r : next) {
            if (std::any_of(path.begin(), path.end(),
                            [&](const std::wstring& n) { return SameTextNoCase(n, r.Name); }))
                continue;
            const auto index = static_cast<std::uint32_t>(FDepRecords.size());
            FDepRecords.push_back(r);
            const int node = ATree.AddNode(AParent, index);
            // The path holds the root plus one name per level, so level-8 nodes are added but not
            // expanded; each tree has at most eight levels.
            if (path.size() < kMaxDependencyDepth) {
                path.push_back(r.Name);
                add(node, r);
                path.pop_back();
            }
        }
    };
    // kNoNode as the parent makes the service's direct neighbours the top-level nodes.
    ATree.BeginRebuild();
    add(kNoNode, FRecord);
    ATree.EndRebuild();
}

void ShowServiceDetails(TForm* AOwner, const TServiceRecord& ARecord, TSvcListMonThread* AMonitor,
                        TServiceDetailsHooks AHooks) {
    // Filled before ShowModal so the fields already hold their values when the dialog first
    // appears. The dialog and its copy of the record live only for this call.
    Tdlg_kq_Svc dlg(AOwner, ARecord, AMonitor, std::move(AHooks));
    dlg.RefreshData();
    dlg.ShowModal();
}

} // namespace vantora
