/*
 * Exercises TVirusTotalAPI against a fake HTTP transport that records every request and answers
 * through a replaceable callback, so no network is used. The fixture gives each test a shared
 * transport and a client that already holds the key "k3y". Tests set transport->Answer, call
 * reportFile or scanFile, then read transport->Requests() to see what was sent. Report lookups are
 * checked for batching in groups of four, for the order of the joined results, and for how
 * refused, unreadable or failed answers become records. Uploads are checked for the multipart body
 * and for the parsed scan answer.
 */
#include "core/reputation/VirusTotalAPI.h"
#include "tests/core/FakeHttpTransport.h"
#include <gtest/gtest.h>

using namespace vantora;
using namespace vantora::test;

namespace {

// The transport is declared before api, so member initialisation order builds it first and it can
// be passed to the client's constructor. The test and the client use the same transport object, so
// setting transport->Answer later still takes effect.
struct VirusTotalAPIFixture : testing::Test {
    std::shared_ptr<TFakeHttpTransport> transport = std::make_shared<TFakeHttpTransport>();
    TVirusTotalAPI api{transport};
    // Every test starts with a key set here; WithoutAKeyNothingIsSent clears it to reach the
    // no-key path.
    VirusTotalAPIFixture() { api.SetApiKey(L"k3y"); }
};

// Answers each report request with an array of found reports for the hashes it names.
THttpResponse AnswerAll(const THttpRequest& ARequest) {
    // Splits the "resource" form field on ", " and adds one found element per hash, so the reply
    // keeps the order of the hashes asked. For example, "H4, H5, H6, H7" yields four elements.
    // json starts as "[", so json.size() > 1 tells whether a comma must come before the next
    // element.
    std::string resource = FormField(ARequest.Body, "resource"), json = "[";
    for (std::size_t at = 0; at < resource.size();) {
        std::size_t end = resource.find(", ", at);
        if (end == std::string::npos) end = resource.size();
        json += (json.size() > 1 ? "," : "") + FoundJson(resource.substr(at, end - at));
        // Skips the two-character separator. After the last hash, at becomes size + 2, which ends
        // the loop.
        at = end + 2;
    }
    return TFakeHttpTransport::Reply(200, json + "]");
}

} // namespace

using VirusTotalAPI = VirusTotalAPIFixture;

// Nine hashes split 4, 4, 1, giving three requests. Each request carries the key and a multipart
// body, and the nine records come back in asking order. The report path is appended to the base
// set by SetServiceAddress.
TEST_F(VirusTotalAPI, AsksForAtMostFourHashesPerRequestAndJoinsTheAnswersInOrder) {
    transport->Answer = AnswerAll;
    api.SetServiceAddress(L"http://127.0.0.1:8080/");
    std::vector<std::wstring> hashes;
    for (int i = 0; i < 9; ++i)
        hashes.push_back(L"H" + std::to_wstring(i));
    const TvtFileReports result = api.reportFile(hashes);

    const auto requests = transport->Requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(FormField(requests[0].Body, "resource"), "H0, H1, H2, H3");
    EXPECT_EQ(FormField(requests[1].Body, "resource"), "H4, H5, H6, H7");
    EXPECT_EQ(FormField(requests[2].Body, "resource"), "H8");
    for (const THttpRequest& r : requests) {
        EXPECT_EQ(r.Url, L"http://127.0.0.1:8080/vtapi/v2/file/report");
        EXPECT_EQ(FormField(r.Body, "apikey"), "k3y");
        // rfind at position 0 tests only that the content type starts with the multipart prefix,
        // whatever boundary follows.
        EXPECT_EQ(r.ContentType.rfind("multipart/form-data; boundary=", 0), 0u);
    }
    ASSERT_EQ(result.size(), 9u);
    for (std::size_t i = 0; i < result.size(); ++i) {
        EXPECT_EQ(result[i].resource, L"H" + std::to_wstring(i));
        // Every hash was answered as found, so each record carries response_code 1.
        EXPECT_EQ(result[i].response_code, 1);
    }
}

// For each refusal status, the first batch of four is answered, the second request is refused and
// reportFile stops there. The result is the four good reports plus one error record, and the third
// batch is never requested.
TEST_F(VirusTotalAPI, ARefusedRequestEndsTheBatchWithOneErrorRecord) {
    struct Case {
        std::uint32_t status;
        const wchar_t* message;
    } cases[] = {
        {204, L"Request rate limit exceeded. You are making more requests than allowed."},
        {400, L"Bad request. Your request was somehow incorrect. This can be caused by missing arguments or "
              L"arguments "
              L"with wrong values."},
        {403, L"Forbidden. You don't have enough privileges to make the request. You may be doing a request "
              L"without "
              L"providing an API key or you may be making a request to a Private API without having the "
              L"appropriate "
              L"privileges."},
        {500, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        // A fresh transport and client per case keep the request count and the call counter at
        // zero at the start of each case.
        auto local = std::make_shared<TFakeHttpTransport>();
        int calls = 0;
        // The first request is answered, the second refused, the third never sent.
        local->Answer = [&](const THttpRequest& r) {
            // The refused reply always has the same HTML body, so the expected error text can only
            // come from the status code.
            return ++calls == 1 ? AnswerAll(r) : TFakeHttpTransport::Reply(c.status, "<html>busy</html>");
        };
        TVirusTotalAPI client(local);
        client.SetApiKey(L"k");
        const TvtFileReports result =
            client.reportFile({L"A", L"B", L"C", L"D", L"E", L"F", L"G", L"H", L"I"});
        EXPECT_EQ(local->Requests().size(), 2u);
        ASSERT_EQ(result.size(), 5u);
        EXPECT_EQ(result[3].resource, L"D");
        // The error record carries the HTTP status as its code, with a fixed message per status;
        // 500 has an empty message.
        EXPECT_EQ(result[4].response_code, static_cast<std::int32_t>(c.status));
        EXPECT_EQ(result[4].verbose_msg, c.message);
        // Concatenating the two fields checks both at once: the error record names no hash.
        EXPECT_EQ(result[4].resource + result[4].sha1, L"");
    }
}

// A 200 reply whose body is not JSON gives an empty list for a batch. For a single hash, it gives
// a default-constructed report.
TEST_F(VirusTotalAPI, AnUnreadableAnswerGivesNoRecords) {
    transport->Answer = [](const THttpRequest&) {
        return TFakeHttpTransport::Reply(200, "<html>oops</html>");
    };
    EXPECT_TRUE(api.reportFile(std::vector<std::wstring>{L"A", L"B"}).empty());
    // One hash: a waiting report, as before the request.
    EXPECT_EQ(api.reportFile(L"A"), TvtFileReport{});
}

// A response marked as failed, with status 0 and an error text, becomes vtrcConnectionFailed. Its
// message is a fixed line, then CRLF, then the transport's text. scanFile reports the same message
// and no scan id.
TEST_F(VirusTotalAPI, AConnectionFailureBecomesAReportCode) {
    transport->Answer = [](const THttpRequest&) {
        return THttpResponse{false, 0, {}, L"The server name cannot be resolved."};
    };
    const TvtFileReport report = api.reportFile(L"A");
    EXPECT_EQ(report.response_code, vtrcConnectionFailed);
    EXPECT_EQ(report.verbose_msg,
              L"The connection to VirusTotal failed.\r\nThe server name cannot be resolved.");
    const TvtFileSend send = api.scanFile(L"x.exe", "MZ");
    EXPECT_EQ(send.scan_id, L"");
    EXPECT_EQ(send.verbose_msg, report.verbose_msg);
}

// With an empty key no request is sent. A single lookup, a batch and an upload all return the
// no-key message, and the batch gives one record rather than one per hash.
TEST_F(VirusTotalAPI, WithoutAKeyNothingIsSent) {
    api.SetApiKey(L"");
    const TvtFileReport report = api.reportFile(L"A");
    EXPECT_EQ(report.response_code, vtrcNoApiKey);
    EXPECT_EQ(report.verbose_msg, L"No VirusTotal API key is set. Enter your key in the Preferences.");
    const TvtFileReports batch = api.reportFile(std::vector<std::wstring>{L"A", L"B"});
    ASSERT_EQ(batch.size(), 1u);
    EXPECT_EQ(batch[0].response_code, vtrcNoApiKey);
    EXPECT_EQ(api.scanFile(L"x.exe", "MZ").verbose_msg, report.verbose_msg);
    EXPECT_TRUE(transport->Requests().empty());
}

// No service address is set here, so the upload goes to the default public address. The file part
// names only the last path component, UTF-8 encoded (é as C3 A9), and the escaped slashes of the
// permalink are unescaped.
TEST_F(VirusTotalAPI, UploadsTheFileUnderItsNameAndReadsTheAnswer) {
    transport->Answer = [](const THttpRequest&) {
        return TFakeHttpTransport::Reply(
            200,
            R"({"scan_id": "s-1", "resource": "s-1", "permalink": "https:\/\/h\/f\/", "verbose_msg": "queued"})");
    };
    // The explicit length of 8 keeps the bytes after the embedded NUL. The content then tests that
    // NUL, 0x90 and CRLF pass through the multipart body unchanged.
    const std::string content("MZ\0\x90\r\n-x", 8);
    const TvtFileSend send = api.scanFile(L"C:\\Users\\someone\\tools\\app \u00e9.exe", content);
    EXPECT_EQ(send.scan_id, L"s-1");
    EXPECT_EQ(send.permalink, L"https://h/f/");
    const auto requests = transport->Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].Url, L"https://www.virustotal.com/vtapi/v2/file/scan");
    EXPECT_NE(requests[0].Body.find("name=\"file\"; filename=\"app \xC3\xA9.exe\"\r\n"), std::string::npos);
    EXPECT_EQ(FormField(requests[0].Body, "file"), content);
    EXPECT_EQ(FormField(requests[0].Body, "apikey"), "k3y");
}

// The final request count of 1 shows that the unreadable path sent nothing; only the 204 upload
// went out. That 204 reply gives the rate-limit message and an empty scan id.
TEST_F(VirusTotalAPI, AnUploadThatCannotBeReadOrIsRefusedHasNoScanId) {
    EXPECT_EQ(api.scanFile(L"/no/such/file/anywhere.exe").scan_id, L"");
    transport->Answer = [](const THttpRequest&) { return TFakeHttpTransport::Reply(204); };
    const TvtFileSend send = api.scanFile(L"a.exe", "MZ");
    EXPECT_EQ(send.scan_id, L"");
    EXPECT_EQ(send.verbose_msg, L"Request rate limit exceeded. You are making more requests than allowed.");
    EXPECT_EQ(transport->Requests().size(), 1u);
}
