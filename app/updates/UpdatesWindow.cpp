/*
 * Builds the Windows Updates window over a shared TQalix_MUS: two tab bars switch cards holding
 * the available-updates and history lists, and Fill copies the component's records into FAvailable
 * and FHistory, whose indexes are the list nodes' values. Refresh empties both lists, hides its
 * button and runs RefreshData through RunUpdateTask; the done handler clears FTask and calls Fill.
 * This window's scans and the main window's scan cycle share one single-thread pool, so they run
 * one after another.
 */
#include "app/updates/UpdatesWindow.h"
#include "app/main/MainPage.h"
#include <cwchar>
#include "core/text/CompareSmart.h"
#include "core/text/Format.h"
#include "core/text/LocaleFormat.h"
#include "platform/base/OSVersionInfo.h"
#include "platform/text/UserLocale.h"
#include "platform/tools/SystemToolStart.h"
#include "ui/tasks/TaskPool.h"
#include "ui/tasks/UISynchronizer.h"
#include "ui/window/ClientSize.h"

namespace vantora {

namespace {

TTaskPool& UpdateTasks() {
    // One worker thread, made on first use and shared by every caller of RunUpdateTask.
    static TTaskPool pool(1);
    return pool;
}

// Severity: red, orange, yellow, grey; results: succeeded green, failed red, in progress blue, not started
// grey, aborted dark grey, succeeded with errors yellow.
constexpr COLORREF kImageColors[10] = {RGB(0xD0, 0x20, 0x20), RGB(0xF0, 0x80, 0x10), RGB(0xE8, 0xC8, 0x20),
                                       RGB(0x90, 0x90, 0x90), RGB(0x30, 0xA0, 0x40), RGB(0xD0, 0x20, 0x20),
                                       RGB(0x30, 0x70, 0xD0), RGB(0xB0, 0xB0, 0xB0), RGB(0x60, 0x60, 0x60),
                                       RGB(0xE8, 0xC8, 0x20)};

} // namespace

TImageList MakeUpdateImages() {
    // Each image a round icon: the mask keeps the corners transparent on light and dark lists alike.
    TImageList images(16);
    HDC screen = GetDC(nullptr);
    for (COLORREF color : kImageColors) {
        TBitmap picture(CreateCompatibleBitmap(screen, 16, 16));
        TBitmap mask(CreateBitmap(16, 16, 1, 1, nullptr));
        TMemoryDC dc(CreateCompatibleDC(screen));
        const RECT all{0, 0, 16, 16};
        HGDIOBJ old = SelectObject(dc.Get(), mask.Get());
        // In the mask, white marks transparent pixels and the black circle drawn next marks the
        // opaque ones.
        FillRect(dc.Get(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        HGDIOBJ oldBrush = SelectObject(dc.Get(), GetStockObject(BLACK_BRUSH));
        HGDIOBJ oldPen = SelectObject(dc.Get(), GetStockObject(NULL_PEN));
        Ellipse(dc.Get(), 2, 2, 15, 15);
        SelectObject(dc.Get(), picture.Get());
        // The picture is black wherever the mask is white, so those pixels show the list's own
        // background.
        FillRect(dc.Get(), &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        TBrush brush(CreateSolidBrush(color));
        SelectObject(dc.Get(), brush.Get());
        Ellipse(dc.Get(), 2, 2, 15, 15);
        SelectObject(dc.Get(), oldPen);
        SelectObject(dc.Get(), oldBrush);
        // Putting back the DC's original objects leaves neither bitmap nor the brush selected when
        // they go out of scope.
        SelectObject(dc.Get(), old);
        ICONINFO info{TRUE, 0, 0, mask.Get(), picture.Get()};
        TIcon icon(CreateIconIndirect(&info));
        if (icon) images.AddIcon(icon.Get());
    }
    ReleaseDC(nullptr, screen);
    return images;
}

std::shared_ptr<TTask> RunUpdateTask(std::shared_ptr<TUISynchronizer> ASync, std::function<void()> AWork,
                                     std::function<void()> ADone) {
    return UpdateTasks().Run(
        L"MUS", std::move(ASync), [work = std::move(AWork)](std::stop_token) { work(); }, std::move(ADone));
}

Twnd_kq_MU::Twnd_kq_MU(TForm* AOwner, TQalix_MUS& AMUS)
    : TLMForm({.ShortName = L"MUWindow",
               .Caption = L"Windows Updates",
               .Width = 700,
               .Height = 480,
               .Kind = TFormKind::fkTool,
               .ClassName = L"Twnd_kq_MU"}),
      pTabs(this, {.Height = 28, .Align = TAlign::alTop, .Name = L"pTabs"}),
      obAU(&pTabs, {.Caption = L"Available updates", .Width = 140, .Align = TAlign::alLeft, .Name = L"obAU"}),
      obUH(&pTabs, {.Caption = L"Update history", .Width = 120, .Align = TAlign::alLeft, .Name = L"obUH"}),
      pc(this, {.Align = TAlign::alClient, .Name = L"pc"}),
      vtAU(&pc.AddCard(L"tsAU"), {.Align = TAlign::alClient, .Name = L"vtAU"}),
      vtUH(&pc.AddCard(L"tsUH"), {.Align = TAlign::alClient, .Name = L"vtUH"}),
      pBottom(this, {.Height = 44, .Align = TAlign::alBottom, .Name = L"pBottom"}),
      bRunUpdate(&pBottom, {.Caption = L"Run system update",
                            .X = 8,
                            .Y = 10,
                            .Width = 130,
                            .Height = 25,
                            .Name = L"bRunUpdate"}),
      bRefresh(&pBottom,
               {.Caption = L"Refresh", .X = 508, .Y = 10, .Width = 80, .Height = 25, .Name = L"bRefresh"}),
      bOK(&pBottom, {.Caption = L"OK", .X = 596, .Y = 10, .Width = 80, .Height = 25, .Name = L"bOK"}),
      FMUS(AMUS), FImages(MakeUpdateImages()), FSync(std::make_shared<TUISynchronizer>()) {
    CloseAction = TCloseAction::caHide; // kept until the next main-window scan
    // Centred on the owner only when the owner has a window handle.
    if (AOwner && AOwner->Handle()) CenterTo(AOwner);
    int index = 0;
    for (TOmniBar* tab : {&obAU, &obUH}) {
        // The index is captured by value, so each tab selects its own card: obAU card 0, obUH card
        // 1.
        tab->MakeTab(1, index, [this, index] { SelectPage(index); });
        tab->SetTheme();
        ++index;
    }
    CreateLists();
    bOK.OnClick = [this] { Close(); };
    bRefresh.OnClick = [this] { Refresh(); };
    bRunUpdate.OnClick = [this] { RunSystemUpdate(); };
    SetLayoutControl(true);
    SetLayoutReadOnly(true);
    RegisterList(vtAU);
    RegisterList(vtUH);
    SelectPage(0);
    // Data the component already holds (the security flag or any available update) shows at once;
    // otherwise the window starts a scan of its own.
    if (FMUS.SecurityUpdates() || FMUS.GetAvailableUpdateCount() > 0)
        Fill();
    else
        Refresh();
}

Twnd_kq_MU::~Twnd_kq_MU() {
    Destroy();
}

void Twnd_kq_MU::DoDestroy() {
    // A scan still running finishes on its own; its delivery to this window is dropped.
    if (FTask) FTask->Cancel();
    FSync->Shutdown();
    TLMForm::DoDestroy();
}

void Twnd_kq_MU::CreateLists() {
    vtAU.AddColumn(L"Name", 420);
    vtAU.AddColumn(L"Size", 90, TTextAlign::taRightJustify);
    vtAU.AddColumn(L"Severity", 100);
    vtUH.AddColumn(L"Result", 60, TTextAlign::taCenter);
    vtUH.AddColumn(L"Name", 420);
    vtUH.AddColumn(L"Installed", 140);
    for (TTreeList* list : {&vtAU, &vtUH}) {
        list->ShowTreeLines = false;
        list->ShowButtons = false;
        list->Images = &FImages;
        list->HeaderPopupMenu = &pmHeader;
        // Both lists sort by the texts they show, as the user reads them.
        list->OnCompare = [list](int A, int B, int AColumn) {
            // OnGetText is read when the comparison runs, so it being assigned below is in time.
            return CompareSmart(list->OnGetText(A, AColumn), list->OnGetText(B, AColumn), UserLocale());
        };
    }
    // A node's value indexes FAvailable, and a value past its end shows empty text. Column 0 is
    // the title, column 1 the formatted size, any other the severity.
    vtAU.OnGetText = [this](int ANode, int AColumn) -> std::wstring {
        const auto i = vtAU.Nodes().Value(ANode);
        if (i >= FAvailable.size()) return {};
        const TUpdateEntryRecord& r = FAvailable[i];
        return AColumn == 0   ? r.Title
               : AColumn == 1 ? FormatSize(static_cast<double>(r.Size), UserLocale())
                              : r.Severity;
    };
    vtAU.OnGetImageIndex = [this](int ANode) {
        const auto i = vtAU.Nodes().Value(ANode);
        return i < FAvailable.size() ? SeverityImageIndex(FAvailable[i].Severity) : -1;
    };
    vtUH.MainColumn = 0;
    // Column 0 has no text, only the result image; column 1 is the title, any other the install
    // date.
    vtUH.OnGetText = [this](int ANode, int AColumn) -> std::wstring {
        const auto i = vtUH.Nodes().Value(ANode);
        if (i >= FHistory.size() || AColumn == 0) return {};
        return AColumn == 1 ? FHistory[i].Title : FormatLocaleDateTime(FHistory[i].InstallDate, UserLocale());
    };
    vtUH.OnGetImageIndex = [this](int ANode) {
        const auto i = vtUH.Nodes().Value(ANode);
        return i < FHistory.size() ? ResultImageIndex(FHistory[i].ResultCode) : -1;
    };
    pmHeader.Add(L"Grid", [this] {
        // vtAU's current state decides for both lists, which keeps their grid lines in step.
        const bool grid = !vtAU.HorzGridLines();
        vtAU.SetGridLines(grid, grid);
        vtUH.SetGridLines(grid, grid);
    });
}

void Twnd_kq_MU::SelectPage(int APage) {
    (APage == 0 ? obAU : obUH).SetSelected(true);
    pc.SetActiveCard(APage);
}

void Twnd_kq_MU::Refresh() {
    // Also refused while the main window's scan cycle has the component refreshing.
    if (FTask || FMUS.Refreshing()) return;
    for (TTreeList* list : {&vtAU, &vtUH}) {
        // Rebuilding with no nodes empties each list, so it shows the refreshing text until Fill
        // runs.
        list->SetEmptyText(kRefreshingText);
        list->BeginRebuild();
        list->EndRebuild();
    }
    FAvailable.clear();
    FHistory.clear();
    // Hidden until Fill shows it again, so a second click cannot start anything meanwhile.
    bRefresh.SetVisible(false);
    FTask = RunUpdateTask(
        FSync, [&mus = FMUS] { mus.RefreshData(); },
        [this] {
            FTask.reset();
            Fill();
        });
}

void Twnd_kq_MU::Fill() {
    FAvailable.clear();
    FHistory.clear();
    // The sum of all sizes for the tab caption: three updates of 10, 20 and 30 MB give "Available
    // updates (3 / " followed by 60 MB formatted for the user's locale.
    std::uint64_t total = 0;
    for (std::size_t i = 0; i < FMUS.GetAvailableUpdateCount(); ++i) {
        FAvailable.push_back(FMUS.GetAURecord(i));
        total += FAvailable.back().Size;
    }
    for (std::size_t i = 0; i < FMUS.GetUpdateHistoryCount(); ++i)
        FHistory.push_back(FMUS.GetUHRecord(i));
    vtAU.BeginRebuild();
    for (std::size_t i = 0; i < FAvailable.size(); ++i)
        vtAU.AddNode(kNoNode, static_cast<std::uint32_t>(i));
    vtAU.EndRebuild();
    // An empty available list shows the component's error text in its place.
    vtAU.SetEmptyText(FMUS.ErrMsg());
    vtUH.BeginRebuild();
    for (std::size_t i = 0; i < FHistory.size(); ++i)
        vtUH.AddNode(kNoNode, static_cast<std::uint32_t>(i));
    vtUH.EndRebuild();
    vtUH.SetEmptyText(L"");
    obAU.SetCaption(L"Available updates (" + std::to_wstring(FAvailable.size()) + L" / " +
                    FormatSize(static_cast<double>(total), UserLocale()) + L")");
    obUH.SetCaption(L"Update history (" + std::to_wstring(FHistory.size()) + L")");
    obAU.AdjustSize();
    obUH.AdjustSize();
    bRefresh.SetVisible(true);
}

void Twnd_kq_MU::RunSystemUpdate() {
    // Windows 10 and later open the settings page; earlier systems the control panel program.
    const std::wstring target = GetOSVersion() >= osWin10 ? L"ms-settings:windowsupdate" : L"wuapp.exe";
    // A handler, when set, takes the target instead of anything being started.
    if (OnRunSystemUpdate) {
        OnRunSystemUpdate(target);
        return;
    }
    // The control panel by its full path; the settings page is a protocol the shell resolves.
    const std::wstring file = target == L"wuapp.exe" ? SystemFolder() + L"\\wuapp.exe" : target;
    StartSystemTool(Handle(), {.File = file, .Shell = true});
}

} // namespace vantora
