// The file-reputation report window against a scripted service: what it shows for each kind of answer, the
// fetch on a background task, and the upload.
#include "app/reputation/VTWindow.h"
#include <gtest/gtest.h>
#include <atomic>
#include <mutex>
#include <thread>
#include "core/reputation/VirusTotalAPI.h"
#include "platform/base/UniqueHandle.h"
#include "tests/app/DialogDriver.h"
#include "tests/support/Screenshot.h"
#include "tests/ui/UiTestUtil.h"
#include "ui/paint/Theme.h"

using namespace vantora;
using namespace vantora::test;

namespace {

// SHA-1, MD5 and SHA-256 of "abc".
constexpr wchar_t kSha1[] = L"a9993e364706816aba3e25717850c26c9cd0d89d";
// The MD5 and SHA-256 constants are upper case because the window shows every hash that way; the
// SHA-1 box also shows kSha1 upper-cased. kSha1 stays lower case because it is the key the report
// carries and the cache is looked up by.
constexpr wchar_t kMd5[] = L"900150983CD24FB0D6963F7D28E17F72";
constexpr wchar_t kSha256[] = L"BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD";

// The service as the test scripts it: every request is recorded and answered by Answer.
class TFakeService : public IHttpTransport {
public:
    // Set before each Open. It runs outside FLock, on whatever thread calls Post, so an Answer
    // that blocks holds up only that request.
    std::function<THttpResponse(const std::wstring& AUrl)> Answer;
    // Calls counts requests begun and Returned counts requests answered; while they differ, a
    // request is still under way. They are atomic because Post may run off the test thread.
    std::atomic<int> Calls{0}, Returned{0};
    // These keep only the most recent request and are written under FLock. Tests read them once
    // the window has finished loading or submitting.
    std::wstring LastUrl;
    std::string LastBody;

    // Records the URL and body, then answers. The middle argument is ignored.
    THttpResponse Post(std::wstring_view AUrl, std::string_view, std::string_view ABody) override {
        {
            std::lock_guard lock(FLock);
            LastUrl = AUrl;
            LastBody = ABody;
        }
        // Calls rises before Answer runs, so a test can see that a request has started while a
        // blocking Answer still holds it.
        ++Calls;
        THttpResponse r = Answer(std::wstring(AUrl));
        ++Returned;
        return r;
    }

private:
    std::mutex FLock;
};

// A connected reply with status 200 and the given body; every other field keeps its default.
THttpResponse Ok(std::string ABody) {
    return {.Connected = true, .Status = 200, .Body = std::move(ABody)};
}

// The answer for a known file has three engines, and only Beta detects, so total is 3 and
// positives is 1. These drive the dial's maximum and position and the one row that is not grey.
// The permalink is on the service's own host, which is what enables the web button. The link test
// replaces exactly this permalink text.
const std::string kFoundJson =
    R"({"scans": {"Alpha": {"detected": false, "version": "1.0", "result": null, "update": "20240101"},)"
    R"( "Beta": {"detected": true, "version": "2.5", "result": "Trojan.Test", "update": "20240102"},)"
    R"( "Gamma": {"detected": false, "version": "3.1", "result": null, "update": "20240103"}},)"
    R"( "scan_id": "x-1", "sha1": "a9993e364706816aba3e25717850c26c9cd0d89d", "resource": )"
    R"("a9993e364706816aba3e25717850c26c9cd0d89d", "response_code": 1, "scan_date": "2024-01-03 10:20:30",)"
    R"( "permalink": "https:\/\/www.virustotal.com\/gui\/file\/ba78\/detection", "verbose_msg": "Scan )"
    R"(finished, information embedded", "total": 3, "positives": 1, "md5": "900150983cd24fb0d6963f7d28e17f72",)"
    R"( "sha256": "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"})";

// Kept as a narrow array so that sizeof minus one gives its length without the terminator when it
// is widened for comparison.
const char kUnknownMessage[] = "The requested resource is not among the finished, queued or pending scans";

// A file holding "abc" in the temporary folder.
class TAbcFile {
public:
    // GetTempFileNameW with 0 creates an empty, uniquely named file. CREATE_ALWAYS then reopens it
    // so the three bytes can be written.
    TAbcFile() {
        wchar_t dir[MAX_PATH], name[MAX_PATH];
        GetTempPathW(MAX_PATH, dir);
        GetTempFileNameW(dir, L"vtw", 0, name);
        FPath = name;
        TKernelHandle f(CreateFileW(name, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
        DWORD written = 0;
        ::WriteFile(f.Get(), "abc", 3, &written, nullptr);
    }
    // Removes the file when the fixture is destroyed.
    ~TAbcFile() { DeleteFileW(FPath.c_str()); }
    const std::wstring& Path() const { return FPath; }

private:
    std::wstring FPath;
};

// A report that carries only the SHA-1, so the window asks the service for the rest. The no-key
// test shows that its code stays vtrcWaiting when nothing is asked.
TvtFileReport Waiting() {
    TvtFileReport r;
    r.sha1 = kSha1;
    return r;
}

class VTWindow : public ::testing::Test {
protected:
    // The owner is shown first so that each report window has a visible owner to centre on.
    void SetUp() override { FOwner.Show(); }

    // The transport factory hands out the one shared fake, so every request the window makes is
    // recorded in the same place. The no-key test passes an empty key.
    TVTReportSource Source(std::wstring AKey = L"test-key") {
        return {.ApiKey = std::move(AKey), .ServiceAddress = {}, .Transport = [this] { return FService; }};
    }
    // Opens the window on its own and waits until it has shown what it fetched and computed.
    std::unique_ptr<Twnd_qrn_VT> Open(const TvtFileReport& AReport, TVTReportSource ASource) {
        // Construct, show, then pump until Loading() is false. If the wait times out, it is
        // recorded as a failure, but the window is still returned so the test can inspect it.
        auto wnd = std::make_unique<Twnd_qrn_VT>(&FOwner, FFile.Path(), AReport, std::move(ASource));
        wnd->Show();
        EXPECT_TRUE(PumpUntil([&] { return !wnd->Loading(); }));
        return wnd;
    }

    // Larger than the window, so that the window centred on it lies wholly on the screen for the screenshots.
    TForm FOwner{TFormArgs{.ShortName = L"VTOwner", .Caption = L"Owner", .Width = 800, .Height = 600}};
    TAbcFile FFile;
    // A shared_ptr so that the transport factory in Source can hand it out to the window.
    std::shared_ptr<TFakeService> FService = std::make_shared<TFakeService>();
    THookCapture FHook;
};

} // namespace

TEST_F(VTWindow, KnownFileShowsEnginesDialAndLinkToTheService) {
    FService->Answer = [](const std::wstring&) { return Ok(kFoundJson); };
    auto wnd = Open(Waiting(), Source());
    // Exactly one request, to the report endpoint, carrying the SHA-1 in its body.
    EXPECT_EQ(FService->Calls, 1);
    EXPECT_NE(FService->LastUrl.find(L"/vtapi/v2/file/report"), std::wstring::npos);
    EXPECT_NE(FService->LastBody.find("a9993e364706816aba3e25717850c26c9cd0d89d"), std::string::npos);
    HWND h = wnd->Handle();
    wchar_t cls[64] = {};
    GetClassNameW(h, cls, 64);
    EXPECT_STREQ(cls, L"Qalix.QRN.UI.VTDialog");
    EXPECT_EQ(TextOf(h), L"VirusTotal Report");
    RECT client{};
    GetClientRect(h, &client);
    // The client area is 649 by 486 at the window's own DPI scale.
    EXPECT_EQ(client.right, wnd->Scale(649));
    EXPECT_EQ(client.bottom, wnd->Scale(486));

    EXPECT_EQ(wnd->eFile.Text(), FFile.Path());
    // Rounded to three decimals.
    EXPECT_EQ(wnd->eEntropy.Text(), L"1.585"); // three values once each: log2 3
    EXPECT_EQ(wnd->ePos.Text(), L"1");
    EXPECT_FALSE(wnd->eDate.Text().empty());
    EXPECT_EQ(wnd->eSHA1.Text(), L"A9993E364706816ABA3E25717850C26C9CD0D89D");
    EXPECT_EQ(wnd->eMD5.Text(), kMd5);
    EXPECT_EQ(wnd->eSHA256.Text(), kSha256);
    // The dial's maximum is the engine total (3) and its position is the number of positives (1).
    EXPECT_EQ(wnd->Wheel.Max(), 3);
    EXPECT_EQ(wnd->Wheel.Position(), 1);
    EXPECT_TRUE(wnd->bWeb.Enabled());
    // A file the service already knows is not offered for upload.
    EXPECT_FALSE(wnd->bSubmit.Enabled());
    EXPECT_EQ(wnd->tb.Caption(), L"3 item(s)");

    ASSERT_EQ(wnd->Tree.Nodes().Count(), 3);
    const wchar_t* names[] = {L"Alpha", L"Beta", L"Gamma"};
    for (int n = 0; n < 3; ++n) {
        EXPECT_EQ(wnd->Tree.OnGetText(n, 0), names[n]);
        TCellStyle style;
        wnd->Tree.OnGetCellStyle(n, 2, style);
        EXPECT_EQ(style.Text, n == 1 ? CLR_INVALID : RGB(0x80, 0x80, 0x80)) << n; // clean engines are grey
    }
    EXPECT_EQ(wnd->Tree.OnGetText(1, 1), L"2.5");
    EXPECT_EQ(wnd->Tree.OnGetText(1, 2), L"Trojan.Test");
    PumpUntilIdle();
    SaveScreenshot(h, L"vt_report_found");
    {
        test::TLightThemeAfter restore;
        TTheme::Instance().SetDark(true);
        PumpUntilIdle();
        SaveScreenshot(h, L"vt_report_found_dark");
    }

    // Incremental search over the engine rows.
    wnd->Tree.SetFocus();
    // Typing 'g' moves the focus to the first row that starts with that letter, Gamma, at index 2.
    SendMessageW(wnd->Tree.Handle(), WM_CHAR, L'g', 0);
    EXPECT_EQ(wnd->Tree.FocusedNode(), 2);

    // Opened with the report the cache now holds: nothing is asked again.
    auto again = Open(wnd->Report(), Source());
    EXPECT_EQ(FService->Calls, 1);
    EXPECT_EQ(again->Tree.Nodes().Count(), 3);
    EXPECT_EQ(again->Wheel.Position(), 1);
    EXPECT_TRUE(again->bWeb.Enabled());
    EXPECT_FALSE(again->bSubmit.Enabled());
}

TEST_F(VTWindow, LinksElsewhereThanTheServiceAreNotOffered) {
    // Four near misses: plain http, a host that only begins with the service's name, a service
    // name placed before '@' so the real host follows it, and a file URL. Each report still parses
    // as found, yet the web button stays off.
    const std::string links[] = {
        "http:\\/\\/www.virustotal.com\\/gui\\/file\\/ba78", "https:\\/\\/www.virustotal.com.example.net\\/x",
        "https:\\/\\/www.virustotal.com@example.net\\/x", "file:\\/\\/\\/C:\\/x.exe"};
    for (const auto& link : links) {
        std::string json = kFoundJson;
        // The JSON escapes '/' as "\/", and the C++ literal doubles the backslash, so this finds
        // the permalink as it sits in the body.
        const auto at = json.find("https:\\/\\/www.virustotal.com\\/gui\\/file\\/ba78\\/detection");
        json.replace(at, std::string("https:\\/\\/www.virustotal.com\\/gui\\/file\\/ba78\\/detection").size(),
                     link);
        FService->Answer = [json](const std::wstring&) { return Ok(json); };
        auto wnd = Open(Waiting(), Source());
        EXPECT_EQ(wnd->Report().response_code, vtrcFound) << link;
        EXPECT_FALSE(wnd->bWeb.Enabled()) << link;
    }
}

TEST_F(VTWindow, UnknownFileGetsLocalHashesMayBeSubmittedAndIsCached) {
    FService->Answer = [](const std::wstring&) {
        return Ok(
            std::string(R"({"response_code": 0, "resource": "a9993e364706816aba3e25717850c26c9cd0d89d",)") +
            R"( "verbose_msg": ")" + kUnknownMessage + "\"}");
    };
    // ShowCachedVirusTotalReport returns only after the window has closed, so the driver reads
    // these while the window is shown and the test checks them afterwards. Rows starts at -1 so
    // that a driver that never ran cannot pass as zero rows.
    struct {
        std::wstring EmptyText, MD5, SHA256, Entropy;
        bool Web = true, Submit = false;
        int Rows = -1;
    } seen;
    TWhenShown driver(L"Qalix.QRN.UI.VTDialog", [&](HWND wnd) {
        auto* dlg = TWhenShown::Dialog<Twnd_qrn_VT>(wnd);
        ASSERT_NE(dlg, nullptr);
        ASSERT_TRUE(PumpUntil([&] { return !dlg->Loading(); }));
        seen = {dlg->Tree.EmptyText(), dlg->eMD5.Text(),       dlg->eSHA256.Text(),      dlg->eEntropy.Text(),
                dlg->bWeb.Enabled(),   dlg->bSubmit.Enabled(), dlg->Tree.Nodes().Count()};
        PumpUntilIdle();
        SaveScreenshot(wnd, L"vt_report_not_found");
        Click(dlg->bOK.Handle());
    });
    TvtFileReportCache cache;
    ShowCachedVirusTotalReport(&FOwner, FFile.Path(), kSha1, cache, Source());
    ASSERT_TRUE(driver.Ran());
    // sizeof counts the terminating null, hence the minus one.
    EXPECT_EQ(seen.EmptyText, std::wstring(kUnknownMessage, kUnknownMessage + sizeof kUnknownMessage - 1));
    EXPECT_EQ(seen.MD5, kMd5);
    EXPECT_EQ(seen.SHA256, kSha256);
    EXPECT_EQ(seen.Entropy, L"1.585");
    EXPECT_FALSE(seen.Web);
    // An unknown file may be uploaded, and the web button is off because there is no permalink.
    EXPECT_TRUE(seen.Submit);
    EXPECT_EQ(seen.Rows, 0);
    // The answer comes back to the caller, which stores it in the cache under the hash it asked for.
    ASSERT_EQ(cache.Count(), 1u);
    // The cache is keyed by the lower-case SHA-1 that was asked for.
    const TvtFileReport report = cache.GetReport(kSha1);
    EXPECT_EQ(report.response_code, vtrcNotFound);
    EXPECT_EQ(report.sha1, kSha1);
    EXPECT_EQ(report.md5, kMd5);
}

TEST_F(VTWindow, RefusalsAndFailuresShowTheirMessageAndOfferNoUpload) {
    struct {
        THttpResponse Response;
        std::int32_t Code;
        const wchar_t* Message;
    } cases[] = {
        {{.Connected = true, .Status = 204}, 204, L"Request rate limit exceeded."},
        {{.Connected = true, .Status = 403}, 403, L"Forbidden."},
        {{.Connected = false, .Error = L"The host name cannot be resolved."},
         vtrcConnectionFailed,
         L"The host name cannot be resolved."},
    };
    for (const auto& c : cases) {
        // c is captured by reference. Each window finishes loading before the loop moves on, so
        // the answer is read while c is the current case.
        FService->Answer = [&](const std::wstring&) { return c.Response; };
        auto wnd = Open(Waiting(), Source());
        // A refused HTTP status becomes the report code itself. A failed connection becomes
        // vtrcConnectionFailed and shows the transport's error text.
        EXPECT_EQ(wnd->Report().response_code, c.Code);
        EXPECT_EQ(wnd->Report().sha1, kSha1);
        EXPECT_NE(wnd->Tree.EmptyText().find(c.Message), std::wstring::npos) << wnd->Tree.EmptyText();
        EXPECT_EQ(wnd->eMD5.Text(), kMd5);
        EXPECT_FALSE(wnd->bWeb.Enabled());
        // 204 and 403 are above 200: no upload. A failed connection may be retried by an upload.
        EXPECT_EQ(wnd->bSubmit.Enabled(), c.Code == vtrcConnectionFailed) << c.Code;
    }
    // None of the failures left any line in FHook.
    EXPECT_TRUE(FHook.Lines().empty());
}

TEST_F(VTWindow, WithoutAKeyNothingIsAskedAndTheWindowSaysWhy) {
    FService->Answer = [](const std::wstring&) { return Ok(kFoundJson); };
    auto wnd = Open(Waiting(), Source(L""));
    EXPECT_EQ(FService->Calls, 0);
    // The tree shows vtNoApiKeyMessage instead of a fetch result, while the local hashes are still
    // computed.
    EXPECT_EQ(wnd->Tree.EmptyText(), std::wstring(vtNoApiKeyMessage));
    EXPECT_EQ(wnd->Report().response_code, vtrcWaiting); // nothing for the caller to store
    EXPECT_EQ(wnd->eMD5.Text(), kMd5);
    EXPECT_FALSE(wnd->bSubmit.Enabled());
    EXPECT_FALSE(wnd->bWeb.Enabled());
}

TEST_F(VTWindow, OpensAtOnceAndClosesSafelyBeforeTheAnswer) {
    TKernelHandle release(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    FService->Answer = [&](const std::wstring&) {
        // Bounded by kStateWaitMs so that a missing release cannot hold the transport forever.
        WaitForSingleObject(release.Get(), kStateWaitMs);
        return Ok(kFoundJson);
    };
    {
        // A stack window, destroyed at the end of this block while Answer is still blocked.
        Twnd_qrn_VT wnd(&FOwner, FFile.Path(), Waiting(), Source());
        wnd.Show();
        ASSERT_TRUE(PumpUntil([&] { return FService->Calls == 1; }));
        // The request is under way and the window answers messages meanwhile.
        EXPECT_TRUE(wnd.Loading());
        DWORD_PTR result = 0;
        // SendMessageTimeoutW returns nonzero only if the window's thread handles WM_NULL within
        // 1000 ms, which shows it is not blocked on the request.
        EXPECT_NE(SendMessageTimeoutW(wnd.Handle(), WM_NULL, 0, 0, SMTO_BLOCK, 1000, &result), 0);
        EXPECT_EQ(wnd.Tree.EmptyText(), L"Fetching the report, please wait...");
        EXPECT_FALSE(wnd.bSubmit.Enabled());
        EXPECT_FALSE(wnd.bWeb.Enabled());
    }
    // Released only after the window is gone, so the answer arrives with no window to take it.
    SetEvent(release.Get());
    ASSERT_TRUE(PumpUntil([&] { return FService->Returned == 1; }));
    PumpFor(300); // the dropped answer must not reach the destroyed window
    EXPECT_TRUE(FHook.Lines().empty());
}

TEST_F(VTWindow, SubmitAsksFirstAndReportsTheOutcome) {
    struct {
        std::string ScanAnswer;
        const wchar_t* ResultTitle;
        const wchar_t* ResultText;
        bool SubmitAfter;
    } cases[] = {
        {R"({"scan_id": "ba78-1", "verbose_msg": "Scan request successfully queued"})", L"Information",
         L"File has been succesfully submitted.", false},
        {R"({"verbose_msg": "Invalid submission"})", L"Error", L"Submit request failed.", true},
    };
    for (const auto& c : cases) {
        // Routed by URL. The scan endpoint gets the case's answer. The report endpoint answers not
        // found so that the submit button is enabled.
        FService->Answer = [&](const std::wstring& AUrl) {
            return AUrl.ends_with(L"/vtapi/v2/file/scan") ? Ok(c.ScanAnswer) : Ok(R"({"response_code": 0})");
        };
        auto wnd = Open(Waiting(), Source());
        ASSERT_TRUE(wnd->bSubmit.Enabled());
        TSeenBox question, result;
        // Runs on its own thread because bSubmit.Click blocks until the box is answered. It
        // answers the box titled Confirmation with IDYES and keeps its text in question.
        std::thread confirm = AnswerBox(L"Confirmation", IDYES, question);
        wnd->bSubmit.Click(); // the confirmation box runs its own loop until answered
        confirm.join();
        EXPECT_NE(question.Text.find(L"third-party"), std::wstring::npos) << question.Text;
        EXPECT_NE(question.Text.find(L"Are you sure that you don't try to submit the same file twice?"),
                  std::wstring::npos);
        // Started before pumping so that it can answer the outcome box, which appears only once
        // the upload has finished.
        std::thread outcome = AnswerBox(c.ResultTitle, IDOK, result);
        EXPECT_TRUE(PumpUntil([&] { return !wnd->Submitting(); }));
        outcome.join();
        EXPECT_EQ(result.Text, c.ResultText);
        EXPECT_NE(FService->LastUrl.find(L"/vtapi/v2/file/scan"), std::wstring::npos);
        EXPECT_NE(FService->LastBody.find("abc"), std::string::npos); // the file's content went up
        // A queued upload turns the submit button off. A failed one leaves it on so the upload can
        // be tried again.
        EXPECT_EQ(wnd->bSubmit.Enabled(), c.SubmitAfter);
    }
}
