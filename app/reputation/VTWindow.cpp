/*
 * Shows one file's reputation report in a modal dialog: its hashes, entropy, positives, scan date,
 * a gauge of positives against total, and a list of each engine's result. The constructor calls
 * StartLoading, which runs a task on a shared pool. The task fetches the report when the given one
 * is waiting and a key exists, and reads the file's hashes and entropy. The result returns through
 * the UI synchronizer to Loaded, which refills every control. SubmitFile uploads the file on the
 * same pool. ShowCachedVirusTotalReport runs the dialog over the cache and writes back a report
 * that stopped waiting. Closing the window cancels both tasks and shuts the synchronizer, so late
 * results are dropped.
 */
#include "app/reputation/VTWindow.h"
#include <shellapi.h>
#include <cstdio>
#include <exception>
#include "core/text/Hex.h"
#include "core/reputation/VirusTotalAPI.h"
#include "core/reputation/WebLink.h"
#include "engine/VirusTotalClient.h"
#include "platform/files/FileEntropy.h"
#include "platform/files/FileHash.h"
#include "platform/text/LocalTime.h"
#include "ui/window/ClientSize.h"
#include "ui/window/MessageBoxes.h"
#include "ui/tasks/TaskPool.h"
#include "ui/tasks/UISynchronizer.h"

namespace vantora {

namespace {

constexpr COLORREF kCleanEngineText = RGB(0x80, 0x80, 0x80);
constexpr wchar_t kFetching[] = L"Fetching the report, please wait...";
constexpr wchar_t kSubmitQuestion[] =
    L"The file will be uploaded to VirusTotal, a third-party service, which keeps its content and may share "
    L"it with others.\r\nAre you sure that you don't try to submit the same file twice?";

// The window's requests and file reads. Never destroyed: a request still running when the program ends must
// not hold up its exit, and a window that closes does not wait for its request either.
TTaskPool& ReportTasks() {
    static TTaskPool* pool = new TTaskPool(2);
    return *pool;
}

std::wstring UpperHex(std::wstring AText) {
    // Upper-cases the copy in place, so a hash text "ab12" shows as "AB12"; an empty text is
    // returned unchanged.
    if (!AText.empty()) CharUpperBuffW(AText.data(), static_cast<DWORD>(AText.size()));
    return AText;
}

std::wstring EntropyText(double AEntropy) {
    wchar_t buf[32];
    // Three decimals: an entropy of 7.99912 shows as "7.999".
    std::swprintf(buf, 32, L"%1.3f", AEntropy);
    return buf;
}

std::wstring ScanDateText(TDateTime AScanDate) {
    // Written as a negated comparison, so zero, negative values and NaN all give an empty date.
    if (!(AScanDate > 0)) return {};
    // The conversion can fail and give no value; the date text is then empty.
    const auto utc = DateTimeToFileTime(AScanDate);
    if (!utc) return {};
    const TDateTime local = FileTimeToLocalDateTime(*utc, true);
    return local > 0 ? DateTimeToText(local) : std::wstring();
}

TVirusTotalAPI MakeClient(const TVTReportSource& ASource, const std::wstring& AServiceAddress) {
    // The source's transport factory wins, so a caller can hand in its own transport; without one
    // the system's HTTP transport is used.
    TVirusTotalAPI api(ASource.Transport ? ASource.Transport() : SystemHttpTransport());
    api.SetApiKey(ASource.ApiKey);
    api.SetServiceAddress(AServiceAddress);
    return api;
}

} // namespace

// What the background load hands back to the UI thread. Entropy stays -1 when the file was not
// read.
struct Twnd_qrn_VT::TLoaded {
    TvtFileReport Report;
    double Entropy = -1;
};

Twnd_qrn_VT::Twnd_qrn_VT(TForm* AOwner, const std::wstring& AFileName, const TvtFileReport& AReport,
                         TVTReportSource ASource)
    : TForm({.ShortName = L"VTDialog",
             .Caption = L"VirusTotal Report",
             .Width = 665,
             .Height = 525,
             .Kind = TFormKind::fkDialog,
             .ClassName = L"Twnd_qrn_VT"}),
      eFile(this, {.X = 8, .Y = 8, .Width = 633, .Height = 21, .Name = L"eFile"}, ES_READONLY),
      lEntropy(this,
               {.Caption = L"Entropy:", .X = 8, .Y = 40, .Width = 56, .Height = 17, .Name = L"lEntropy"}),
      eEntropy(this, {.X = 66, .Y = 37, .Width = 64, .Height = 21, .Name = L"eEntropy"},
               ES_READONLY | ES_RIGHT),
      lPos(this, {.Caption = L"Positives:", .X = 142, .Y = 40, .Width = 56, .Height = 17, .Name = L"lPos"}),
      ePos(this, {.X = 200, .Y = 37, .Width = 56, .Height = 21, .Name = L"ePos"}, ES_READONLY | ES_RIGHT),
      lDate(this, {.Caption = L"Scan Date:", .X = 268, .Y = 40, .Width = 60, .Height = 17, .Name = L"lDate"}),
      eDate(this, {.X = 330, .Y = 37, .Width = 216, .Height = 21, .Name = L"eDate"}, ES_READONLY),
      Wheel(this, {.X = 557, .Y = 35, .Width = 84, .Height = 106, .Name = L"Wheel"}),
      lMD5(this, {.Caption = L"MD5:", .X = 8, .Y = 67, .Width = 56, .Height = 17, .Name = L"lMD5"}),
      eMD5(this, {.X = 66, .Y = 64, .Width = 480, .Height = 21, .Name = L"eMD5"}, ES_READONLY),
      lSHA1(this, {.Caption = L"SHA1:", .X = 8, .Y = 94, .Width = 56, .Height = 17, .Name = L"lSHA1"}),
      eSHA1(this, {.X = 66, .Y = 91, .Width = 480, .Height = 21, .Name = L"eSHA1"}, ES_READONLY),
      lSHA256(this, {.Caption = L"SHA256:", .X = 8, .Y = 121, .Width = 56, .Height = 17, .Name = L"lSHA256"}),
      eSHA256(this, {.X = 66, .Y = 118, .Width = 480, .Height = 21, .Name = L"eSHA256"}, ES_READONLY),
      Tree(this, {.X = 8, .Y = 150, .Width = 633, .Height = 258, .Name = L"Tree"}),
      tb(this, {.Caption = L"0 items(s)", .X = 8, .Y = 408, .Width = 633, .Height = 24, .Name = L"tb"}),
      bWeb(this, {.Caption = L"Go to Web", .X = 8, .Y = 451, .Width = 90, .Height = 25, .Name = L"bWeb"}),
      bSubmit(this,
              {.Caption = L"Submit File", .X = 104, .Y = 451, .Width = 90, .Height = 25, .Name = L"bSubmit"}),
      bOK(this, {.Caption = L"OK", .X = 561, .Y = 451, .Width = 80, .Height = 25, .Name = L"bOK"}),
      FFileName(AFileName), FReport(AReport), FSource(std::move(ASource)),
      FServiceAddress(FSource.ServiceAddress.empty() ? std::wstring(TVirusTotalAPI::DefaultServiceAddress)
                                                     : FSource.ServiceAddress),
      FSync(std::make_shared<TUISynchronizer>()) {
    // The owner form is the window's owner and pop-up parent.
    if (AOwner && AOwner->Handle() && FHandle)
        SetWindowLongPtrW(FHandle, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(AOwner->Handle()));
    // The window is sized by its client area rather than by the outer size given to the form.
    SetClientSize(*this, 649, 486);

    Wheel.SetHint(L"Threat probability");
    Wheel.SetGradientMode(TGradientMode::gmPosition);
    Wheel.SetColorDoneMin(33023);

    Tree.AddColumn(L"AntiVirus", 150);
    Tree.AddColumn(L"Version", 150);
    Tree.AddColumn(L"Result", 300);
    Tree.ShowTreeLines = false;
    Tree.ShowButtons = false;
    // Each node's value is the index of its scan in FReport.scans, set in Fill. An index past the
    // end gives empty text.
    Tree.OnGetText = [this](int ANode, int AColumn) -> std::wstring {
        const auto index = Tree.Nodes().Value(ANode);
        if (index >= FReport.scans.size()) return {};
        const auto& scan = FReport.scans[index];
        return AColumn == 0 ? scan.AVName : AColumn == 1 ? scan.version : scan.result;
    };
    // Engines that detected nothing are drawn in grey. Selected rows keep the selection colours.
    Tree.OnGetCellStyle = [this](int ANode, int, TCellStyle& AStyle) {
        const auto index = Tree.Nodes().Value(ANode);
        if (index < FReport.scans.size() && !FReport.scans[index].detected && !Tree.Nodes().Selected(ANode))
            AStyle.Text = kCleanEngineText;
    };
    tb.TabPosition = TTabPosition::tpBottom;

    bWeb.OnClick = [this] { GoToWeb(); };
    bSubmit.OnClick = [this] { SubmitFile(); };
    bOK.ModalResult = mrOk;
    // OK is both the default and the cancel button, so Enter and Esc both close the dialog with
    // mrOk.
    DefaultButton = &bOK;
    CancelButton = &bOK;
    bOK.SetDefault(true);
    DialogKeys = true;

    // Starts the load while the window is still being built; the result can only arrive through
    // FSync once the UI thread handles it.
    StartLoading();
    CenterTo(AOwner);
}

// StopTasks runs from both the destructor and DoDestroy, so a window ended by either path drops
// its pending results.
Twnd_qrn_VT::~Twnd_qrn_VT() {
    StopTasks();
    Destroy();
}

void Twnd_qrn_VT::DoDestroy() {
    StopTasks();
    TForm::DoDestroy();
}

void Twnd_qrn_VT::StopTasks() {
    // A request still on its way finishes on its own; its answer is dropped.
    if (FLoad) FLoad->Cancel();
    if (FSubmit) FSubmit->Cancel();
    // After Shutdown, results that come back through FSync no longer reach this window.
    FSync->Shutdown();
}

void Twnd_qrn_VT::StartLoading() {
    // A fetch needs a waiting report, a SHA-1 and a key. Without one, the task still reads the
    // local hashes and the entropy.
    const bool fetch =
        FReport.response_code == vtrcWaiting && !FReport.sha1.empty() && !FSource.ApiKey.empty();
    FLoading = true;
    FFetching = fetch;
    // With FLoading set, the first fill leaves entropy blank. When a fetch is pending, the list
    // shows the fetching text.
    Fill(-1);
    // Captures copies of the report, file name, source and address, so the task reads nothing of
    // the window, which can close while the task runs.
    auto work = [report = FReport, fetch, file = FFileName, source = FSource,
                 address = FServiceAddress](std::stop_token AStop) {
        TLoaded r{report, -1};
        try {
            if (fetch) r.Report = MakeClient(source, address).reportFile(report.sha1);
            // Stop checks between the steps end the work early. The partial result is dropped with
            // the window anyway.
            if (AStop.stop_requested()) return r;
            // For example, with no key the report stays waiting, so MD5 and SHA-256 are computed
            // from the file here.
            if (r.Report.response_code != vtrcFound) {
                // The service has no report (or refused): the hashes it would have given are made here.
                r.Report.sha1 = report.sha1;
                r.Report.md5 = BytesToHex(HashFile(file, kHashMd5, 1024));
                if (!AStop.stop_requested()) r.Report.sha256 = BytesToHex(HashFile(file, kHashSha256, 1024));
            }
            // A closed window wants nothing more: large files take a while to read.
            if (!AStop.stop_requested()) r.Entropy = FileEntropy(file);
        } catch (const std::exception&) {
            // On any exception the window keeps the report it opened with, and the list's empty
            // text shows the failure message.
            r.Report = report;
            r.Report.verbose_msg = L"The report cannot be fetched.";
        }
        return r;
    };
    // The completion runs Loaded on the UI thread through FSync.
    FLoad = ReportTasks().Run(L"VTReport", FSync, std::move(work),
                              [this](TLoaded ALoaded) { Loaded(std::move(ALoaded)); });
}

void Twnd_qrn_VT::Loaded(TLoaded&& AResult) {
    // Clears both flags before Fill, so the buttons and the empty text reflect the finished load.
    FReport = std::move(AResult.Report);
    FLoading = FFetching = false;
    Fill(AResult.Entropy);
}

void Twnd_qrn_VT::Fill(double AEntropy) {
    eFile.SetText(FFileName);
    eEntropy.SetText(FLoading ? std::wstring() : EntropyText(AEntropy));
    ePos.SetText(std::to_wstring(FReport.positives));
    eDate.SetText(ScanDateText(FReport.scan_date));
    eMD5.SetText(UpperHex(FReport.md5));
    eSHA1.SetText(UpperHex(FReport.sha1));
    eSHA256.SetText(UpperHex(FReport.sha256));

    // Rebuilds the list from scratch with one node per scan. Each node carries its index for
    // OnGetText and OnGetCellStyle.
    Tree.BeginRebuild();
    for (std::size_t i = 0; i < FReport.scans.size(); ++i)
        Tree.AddNode(kNoNode, static_cast<std::uint32_t>(i));
    Tree.EndRebuild();
    Tree.SetEmptyText(EmptyListText());
    tb.SetCaption(std::to_wstring(FReport.scans.size()) + L" item(s)");

    // The gauge shows positives out of total, for example position 3 of a maximum of 70.
    Wheel.SetMax(FReport.total);
    Wheel.SetPosition(FReport.positives);
    UpdateButtons();
}

std::wstring Twnd_qrn_VT::EmptyListText() const {
    // Order matters: the fetching text first, then the no-key message when a fetch was wanted but
    // no key exists, then nothing for a found report, else the service's message.
    if (FFetching) return kFetching;
    if (FReport.response_code == vtrcWaiting && !FReport.sha1.empty() && FSource.ApiKey.empty())
        return std::wstring(vtNoApiKeyMessage);
    return FReport.response_code == vtrcFound ? std::wstring() : FReport.verbose_msg;
}

void Twnd_qrn_VT::UpdateButtons() {
    const std::int32_t code = FReport.response_code;
    // The web button needs a finished load, a found report, and a permalink that IsServiceWebLink
    // accepts for this service address.
    bWeb.SetEnabled(!FLoading && code == vtrcFound && IsServiceWebLink(FReport.permalink, FServiceAddress));
    // An upload needs the key too: without one it could only fail.
    bSubmit.SetEnabled(!FLoading && !FSubmitting && !FSubmitted && code != vtrcFound && code <= 200 &&
                       !FSource.ApiKey.empty());
}

void Twnd_qrn_VT::GoToWeb() {
    // Only the service's own report pages reach the browser.
    if (FReport.response_code != vtrcFound || !IsServiceWebLink(FReport.permalink, FServiceAddress)) return;
    // Opens the permalink with the system's default handler for it.
    ShellExecuteW(FHandle, L"open", FReport.permalink.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

void Twnd_qrn_VT::SubmitFile() {
    // If the user declines the question, nothing is sent.
    if (!ConfirmBox(kSubmitQuestion)) return;
    // Disables the submit button while the upload runs, so a second click cannot start another
    // upload.
    FSubmitting = true;
    UpdateButtons();
    // Takes the file name from eFile, which Fill sets to FFileName.
    auto work = [file = eFile.Text(), source = FSource, address = FServiceAddress](std::stop_token) {
        try {
            return MakeClient(source, address).scanFile(file);
        } catch (const std::exception&) {
            // An exception becomes an empty answer, whose empty scan_id counts as a failed submit
            // below.
            return TvtFileSend{};
        }
    };
    FSubmit = ReportTasks().Run(L"VTSubmit", FSync, std::move(work), [this](TvtFileSend ASend) {
        FSubmitting = false;
        // Success is judged only by a non-empty scan_id. FSubmitted keeps the submit button
        // disabled afterwards.
        FSubmitted = !ASend.scan_id.empty();
        UpdateButtons();
        if (FSubmitted)
            InfoBox(L"File has been succesfully submitted.");
        else
            ErrorBox(L"Submit request failed.");
    });
}

// Runs the dialog modally and copies its final report back into AReport, so the caller sees a
// report fetched in the window.
void ShowVirusTotalReport(TForm* AOwner, const std::wstring& AFileName, TvtFileReport& AReport,
                          const TVTReportSource& ASource) {
    Twnd_qrn_VT wnd(AOwner, AFileName, AReport, ASource);
    wnd.ShowModal();
    AReport = wnd.Report();
}

TVTReportSource VTServiceSource(std::wstring AApiKey) {
    // The empty service address makes the window use TVirusTotalAPI::DefaultServiceAddress.
    return {.ApiKey = std::move(AApiKey), .ServiceAddress = {}, .Transport = SystemHttpTransportFactory()};
}

void ShowCachedVirusTotalReport(TForm* AOwner, const std::wstring& AFileName, const std::wstring& ASHA1,
                                TvtFileReportCache& ACache, const TVTReportSource& ASource) {
    TvtFileReport report = ACache.GetReport(ASHA1);
    const std::int32_t before = report.response_code;
    ShowVirusTotalReport(AOwner, AFileName, report, ASource);
    // The cache is written only when a waiting report got an answer. A report that was already
    // answered, or one still waiting, is left as it is.
    if (before == vtrcWaiting && report.response_code != vtrcWaiting) ACache.SetReports({report});
}

} // namespace vantora
