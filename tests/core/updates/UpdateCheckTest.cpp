/*
 * Covers the update check: parsing the version document, comparing dotted version numbers,
 * deciding which addresses may be fetched, and the outcome CheckForUpdate reports for each answer
 * of a fake HTTP transport. ParseUpdateInfo must refuse malformed, oversized or unsafe documents.
 * CheckForUpdate must not reach the transport without an allowed address. Its result carries a
 * state, an error text and whether the download page may be opened.
 */
#include "core/updates/UpdateCheck.h"
#include <gtest/gtest.h>
#include "tests/core/FakeHttpTransport.h"

using namespace vantora;

TEST(UpdateCheck, TheDocumentIsCheckedBeforeItIsBelieved) {
    const auto good = ParseUpdateInfo(R"({"version":"2.10.0","page":"https://example.org/get"})");
    ASSERT_TRUE(good);
    EXPECT_EQ(good->Version, L"2.10.0");
    EXPECT_EQ(good->Page, L"https://example.org/get");
    // Each refused document breaks one rule. It must be a JSON object with text fields and a page.
    // The version must be made of non-empty numeric parts, not too many of them and none longer
    // than nine digits. The page must hold no line breaks or direction overrides.
    const char* refused[] = {
        "",                                                      // empty
        "not json",                                              // not JSON
        R"(["2.0","https://x"])",                                // another shape
        R"({"version":2,"page":"https://x"})",                   // a number, not a text
        R"({"version":"2.0"})",                                  // no page
        R"({"version":"2.0-beta","page":"https://x"})",          // not numbers only
        R"({"version":"1.2.3.4.5","page":"https://x"})",         // too many parts
        R"({"version":"1..2","page":"https://x"})",              // an empty part
        R"({"version":"9999999999","page":"https://x"})",        // a part past 9 digits
        R"({"version":"2.0","page":"https://x/\u202egnp.exe"})", // a direction override in the page
        R"({"version":"2.0","page":"https://x/a\nb"})",          // a line break in the page
    };
    for (const char* doc : refused)
        EXPECT_FALSE(ParseUpdateInfo(doc)) << doc;
    // The size limit is checked as well, so a document one byte over kUpdateDocumentMaxBytes is
    // refused.
    EXPECT_FALSE(ParseUpdateInfo(std::string(kUpdateDocumentMaxBytes + 1, ' ')));
}

TEST(UpdateCheck, VersionsCompareByNumbers) {
    struct Case {
        const wchar_t *A, *B;
        int Sign;
    };
    // Missing parts count as zero and parts compare as numbers, so 1.0 equals 1 and 2 is below 10.
    // Each pair is also checked reversed to keep the sign symmetric.
    const Case cases[] = {{L"1.10", L"1.9", 1},
                          {L"1.0", L"1", 0},
                          {L"1.0.0.1", L"1", 1},
                          {L"0.9.9", L"1.0", -1},
                          {L"2", L"10", -1}};
    for (const Case& c : cases) {
        EXPECT_EQ(CompareVersions(c.A, c.B), c.Sign) << std::wstring_view(c.A).size();
        EXPECT_EQ(CompareVersions(c.B, c.A), -c.Sign);
    }
}

TEST(UpdateCheck, AddressesAndOutcomes) {
    EXPECT_TRUE(IsCheckAddressAllowed(L"https://example.org/v.json"));
    EXPECT_TRUE(IsCheckAddressAllowed(L"http://127.0.0.1:8080/v.json"));
    EXPECT_TRUE(IsCheckAddressAllowed(L"HTTP://localhost/v.json"));
    EXPECT_FALSE(IsCheckAddressAllowed(L"http://example.org/v.json"));
    EXPECT_FALSE(IsCheckAddressAllowed(L"http://127.0.0.1.example.org/v.json"));
    EXPECT_FALSE(IsCheckAddressAllowed(L"http://127.0.0.1@example.org/v.json"));
    EXPECT_FALSE(IsCheckAddressAllowed(L"file:///C:/v.json"));
    EXPECT_FALSE(IsHttpsAddress(L"https://"));

    test::TFakeHttpTransport http;
    std::string body;
    std::uint32_t status = 200;
    http.Answer = [&](const test::THttpRequest&) {
        THttpResponse r;
        r.Connected = true;
        r.Status = status;
        r.Body = body;
        return r;
    };
    // Nothing is contacted without an address, nor at a refused one.
    EXPECT_EQ(CheckForUpdate(http, L"", L"1.0.0.0").State, TUpdateCheckState::ucNotChecked);
    // A refused address gives ucFailed and an empty one gives ucNotChecked, and neither reaches
    // the transport.
    EXPECT_EQ(CheckForUpdate(http, L"http://example.org/v", L"1.0.0.0").State, TUpdateCheckState::ucFailed);
    EXPECT_TRUE(http.Requests().empty());

    body = R"({"version":"1.2","page":"https://example.org/get"})";
    TUpdateCheckResult r = CheckForUpdate(http, L"https://example.org/v", L"1.0.0.0");
    EXPECT_EQ(r.State, TUpdateCheckState::ucNewer);
    EXPECT_TRUE(r.PageAllowed);
    // The download is capped at the document size limit.
    EXPECT_EQ(http.LastMaxBytes, kUpdateDocumentMaxBytes);
    body = R"({"version":"1.2","page":"http://example.org/get"})";
    r = CheckForUpdate(http, L"https://example.org/v", L"1.0.0.0");
    EXPECT_EQ(r.State, TUpdateCheckState::ucNewer);
    EXPECT_FALSE(r.PageAllowed) << "an http page is never opened";
    body = R"({"version":"0.9","page":"https://example.org/get"})";
    EXPECT_EQ(CheckForUpdate(http, L"https://example.org/v", L"1.0.0.0").State,
              TUpdateCheckState::ucUpToDate);
    // A 404 answer is reported as an error text carrying the status code.
    status = 404;
    EXPECT_EQ(CheckForUpdate(http, L"https://example.org/v", L"1.0.0.0").Error, L"HTTP status 404");
}
