#pragma once
// The file-reputation report window: a file's hashes and entropy, how many of the service's engines flag
// it (as a dial and a number), the scan date and one row per engine. A file without a report is looked up
// when the window opens; a file the service does not know can be uploaded from it. The service is asked on
// a background task, so the window opens at once and stays responsive.
#include <memory>
#include <string>
#include "core/reputation/VTQueryThread.h"
#include "core/reputation/VirusTotalCache.h"
#include "core/reputation/VirusTotalReport.h"
#include "ui/controls/Button.h"
#include "ui/window/Form.h"
#include "ui/status/ProgressWheel.h"
#include "ui/controls/StdControls.h"
#include "ui/controls/TabBar.h"
#include "ui/lists/TreeList.h"

namespace vantora {

class TTask;
class TUISynchronizer;

// Where the window asks: the user's key (the VTApiKey setting), the service address (empty: the client's
// default) and the transport for each request (empty: the system's).
struct TVTReportSource {
    std::wstring ApiKey;
    std::wstring ServiceAddress;
    THttpTransportFactory Transport;
};

class Twnd_qrn_VT : public TForm {
public:
    Twnd_qrn_VT(TForm* AOwner, const std::wstring& AFileName, const TvtFileReport& AReport,
                TVTReportSource ASource);
    ~Twnd_qrn_VT() override;

    // The report shown: the one given, or the service's answer once it arrived.
    const TvtFileReport& Report() const noexcept { return FReport; }
    // True while the report, the local hashes or the entropy are still being worked out.
    bool Loading() const noexcept { return FLoading; }
    bool Submitting() const noexcept { return FSubmitting; }

    TEdit eFile;
    TLabel lEntropy;
    TEdit eEntropy;
    TLabel lPos;
    TEdit ePos;
    TLabel lDate;
    TEdit eDate;
    TProgressWheel Wheel;
    TLabel lMD5;
    TEdit eMD5;
    TLabel lSHA1;
    TEdit eSHA1;
    TLabel lSHA256;
    TEdit eSHA256;
    TTreeList Tree;
    TTabBar tb;
    TButton bWeb;
    TButton bSubmit;
    TButton bOK;

protected:
    void DoDestroy() override;

private:
    struct TLoaded;
    void StartLoading();
    void Loaded(TLoaded&& AResult);
    void Fill(double AEntropy);
    std::wstring EmptyListText() const;
    void UpdateButtons();
    void GoToWeb();
    void SubmitFile();
    void StopTasks();

    std::wstring FFileName;
    TvtFileReport FReport;
    TVTReportSource FSource;
    std::wstring FServiceAddress;
    bool FLoading = false;
    bool FFetching = false;
    bool FSubmitting = false;
    bool FSubmitted = false;
    std::shared_ptr<TUISynchronizer> FSync;
    std::shared_ptr<TTask> FLoad;
    std::shared_ptr<TTask> FSubmit;
};

// Shows the window modally over AOwner for the file AFileName and its cached report (a waiting report with
// the file's SHA-1 when the cache has none). AReport comes back as the window last showed it: the service's
// answer when one was fetched, with the locally computed MD5 and SHA-256 when the service has no report.
// Callers store it in the cache when it was waiting before and is not any more.
void ShowVirusTotalReport(TForm* AOwner, const std::wstring& AFileName, TvtFileReport& AReport,
                          const TVTReportSource& ASource);
// The callers' whole duty in one call: the window for the cache's report of ASHA1 (a waiting one when the
// cache has none); an answer fetched for a waiting report is stored in the cache.
void ShowCachedVirusTotalReport(TForm* AOwner, const std::wstring& AFileName, const std::wstring& ASHA1,
                                TvtFileReportCache& ACache, const TVTReportSource& ASource);
// The service itself over the system's HTTP client, with the user's key (the VTApiKey setting).
TVTReportSource VTServiceSource(std::wstring AApiKey);

} // namespace vantora
