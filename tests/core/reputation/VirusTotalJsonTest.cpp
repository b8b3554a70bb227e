/*
 * Tests the readers for the service's JSON answers. ParseVTReportAnswer turns a report body into
 * one record per hash asked, ParseVTScanAnswer reads an upload answer, and ParseVTScanDate turns a
 * date string into a UTC value that DecodeDateTime splits back into fields. Each reader returns a
 * result that tests false when the body is not JSON of an accepted shape. A well-formed body with
 * missing, null or mistyped members still yields records, with those fields left empty or zero.
 */
#include "core/reputation/VirusTotalJson.h"
#include <gtest/gtest.h>

using namespace vantora;

namespace {

// A found report whose engines are listed out of alphabetical order, with null strings and a
// non-boolean detected flag, so ordering and type handling show in one record.
constexpr const char* KFound = R"({
  "scans": {
    "Zeta": {"detected": true, "version": "2.1", "result": "Trojan.Generic", "update": "20240501"},
    "Alpha": {"detected": false, "version": null, "result": null, "update": "20240430"},
    "Mid": {"detected": "yes"}
  },
  "scan_id": "abc-123",
  "sha1": "3395856ce81f2b7382dee72602f798b642f14140",
  "resource": "3395856CE81F2B7382DEE72602F798B642F14140",
  "response_code": 1,
  "scan_date": "2024-05-01 13:45:10",
  "permalink": "https:\/\/www.example.com\/file\/abc\/analysis\/",
  "verbose_msg": "Scan finished, information embedded",
  "total": 3,
  "positives": 1,
  "sha256": "275a021bbfb6489e54d471899f7db9d1663fc695ec2fe2a2c4538aabf651fd0f",
  "md5": "44d88612fea8a8f36de82e1278abb02f"
})";

// A not-found answer: code 0, a resource, and no sha1 member.
constexpr const char* KUnknown =
    R"({"response_code": 0, "resource": "0000000000000000000000000000000000000000",
        "verbose_msg": "The requested resource is not among the finished, queued or pending scans"})";

} // namespace

TEST(VirusTotalJson, ReadsAFoundReportWithItsEnginesInTheServicesOrder) {
    // The second argument is the number of hashes asked, which fixes the size of the result.
    const auto answer = ParseVTReportAnswer(KFound, 1);
    ASSERT_TRUE(answer);
    ASSERT_EQ(answer->size(), 1u);
    const TvtFileReport& r = answer->front();
    EXPECT_EQ(r.scan_id, L"abc-123");
    EXPECT_EQ(r.sha1, L"3395856ce81f2b7382dee72602f798b642f14140");
    EXPECT_EQ(r.resource, L"3395856CE81F2B7382DEE72602F798B642F14140");
    EXPECT_EQ(r.permalink, L"https://www.example.com/file/abc/analysis/");
    EXPECT_EQ(r.verbose_msg, L"Scan finished, information embedded");
    EXPECT_EQ(r.md5, L"44d88612fea8a8f36de82e1278abb02f");
    EXPECT_EQ(r.sha256.size(), 64u);
    EXPECT_EQ(r.response_code, 1);
    EXPECT_EQ(r.total, 3);
    EXPECT_EQ(r.positives, 1);
    // scan_date is held as a date-time value; decoding it gives back the fields, with 0
    // milliseconds.
    EXPECT_EQ(DecodeDateTime(r.scan_date), (TDateTimeParts{2024, 5, 1, 13, 45, 10, 0}));
    // Engines keep the order they have in the body (Zeta before Alpha), and null strings read as
    // empty.
    const std::vector<TvtAntiVirusItemFile> scans = {
        {L"Zeta", true, L"2.1", L"Trojan.Generic", L"20240501"},
        {L"Alpha", false, L"", L"", L"20240430"},
        {L"Mid", false, L"", L"", L""}, // a "detected" that is not a boolean is not a detection
    };
    EXPECT_EQ(r.scans, scans);
}

TEST(VirusTotalJson, ReadsAnArrayElementByElementAgainstTheHashesAsked) {
    // Array elements pair with hashes by position. The count asked sets the result size, padding
    // with default records or leaving extra elements unused.
    const std::string array = std::string("[") + KFound + "," + KUnknown + "]";
    // More hashes than elements: the rest stay empty waiting records.
    auto answer = ParseVTReportAnswer(array, 3);
    ASSERT_TRUE(answer);
    ASSERT_EQ(answer->size(), 3u);
    EXPECT_EQ((*answer)[0].response_code, 1);
    EXPECT_EQ((*answer)[1].response_code, 0);
    // The not-found element keeps its resource but has an empty sha1, because the body has none.
    EXPECT_EQ((*answer)[1].sha1, L"");
    EXPECT_EQ((*answer)[1].resource, L"0000000000000000000000000000000000000000");
    EXPECT_EQ((*answer)[1].verbose_msg.substr(0, 26), L"The requested resource is ");
    EXPECT_EQ((*answer)[2], TvtFileReport{});
    // Fewer hashes than elements: the extra elements are not used.
    answer = ParseVTReportAnswer(array, 1);
    ASSERT_TRUE(answer);
    ASSERT_EQ(answer->size(), 1u);
    EXPECT_EQ((*answer)[0].response_code, 1);
    // An object answers the first hash only.
    answer = ParseVTReportAnswer(KUnknown, 2);
    ASSERT_TRUE(answer);
    EXPECT_EQ((*answer)[0].response_code, 0);
    EXPECT_EQ((*answer)[1], TvtFileReport{});
}

// A null string reads as empty, and a number where text is expected becomes its text (12 becomes
// "12"). A string code reads as 0 and a fractional total is truncated (3.9 becomes 3). A count
// beyond 32 bits reads as 0, an unreadable date as 0, and a non-object scans member as no engines.
TEST(VirusTotalJson, MissingNullAndMistypedMembersReadAsEmptyOrZero) {
    const auto answer = ParseVTReportAnswer(
        R"({"sha1": null, "md5": 12, "response_code": "1", "total": 3.9, "positives": 99999999999,
            "scan_date": "yesterday", "scans": [1, 2], "verbose_msg": "caf\u00e9 \ud83d\ude00"})",
        1);
    ASSERT_TRUE(answer);
    const TvtFileReport& r = answer->front();
    EXPECT_EQ(r.sha1, L"");
    EXPECT_EQ(r.md5, L"12");
    EXPECT_EQ(r.response_code, 0);
    EXPECT_EQ(r.total, 3);
    EXPECT_EQ(r.positives, 0);
    EXPECT_EQ(r.scan_date, 0);
    EXPECT_TRUE(r.scans.empty());
    std::wstring expected = L"caf\u00e9 ";
    if constexpr (sizeof(wchar_t) == 2)
        expected += L"\xD83D\xDE00";
    else
        expected += static_cast<wchar_t>(0x1F600);
    EXPECT_EQ(r.verbose_msg, expected);
}

// Empty, blank, HTML, truncated and trailing-comma bodies, as well as a top-level string, number
// or null, all make both readers fail.
TEST(VirusTotalJson, BodiesThatAreNotJsonGiveNothing) {
    for (const char* body : {"", "   ", "<html><body><h1>502 Bad Gateway</h1></body></html>",
                             "{\"response_code\": 1", "[1, 2,]", "\"text\"", "42", "null"}) {
        SCOPED_TRACE(body);
        EXPECT_FALSE(ParseVTReportAnswer(body, 1));
        EXPECT_FALSE(ParseVTScanAnswer(body));
    }
}

// The braced values follow the member order of TvtFileSend: the message, the two ids, then
// permalink, sha256, sha1 and md5. response_code is not kept.
TEST(VirusTotalJson, ReadsTheUploadAnswer) {
    const auto send = ParseVTScanAnswer(
        R"({"scan_id": "x-1", "sha1": "aa", "resource": "x-1", "response_code": 1, "sha256": "bb",
            "permalink": "https:\/\/host\/file\/x\/", "md5": "cc", "verbose_msg": "Scan request successfully queued"})");
    ASSERT_TRUE(send);
    EXPECT_EQ(*send, (TvtFileSend{L"Scan request successfully queued", L"x-1", L"x-1",
                                  L"https://host/file/x/", L"bb", L"aa", L"cc"}));
}

// Accepted forms are a date alone or a date with a time after a space or T, with seconds optional.
// Fractions become milliseconds (.25 gives 250). A Z is accepted, and a numeric offset is
// subtracted to reach UTC, so 15:45 at +02:00 gives 13:45 and 00:30 at -01:00 gives 01:30.
// Unpadded fields, impossible dates such as 29 February 2023 or hour 24, trailing text, an hour
// without minutes and slashes are rejected.
TEST(VirusTotalJson, ReadsScanDatesAsUtc) {
    struct Case {
        const char* text;
        TDateTimeParts parts;
    } good[] = {
        {"2024-05-01 13:45:10", {2024, 5, 1, 13, 45, 10, 0}},
        {"2024-05-01T13:45:10", {2024, 5, 1, 13, 45, 10, 0}},
        {"2024-05-01T13:45:10Z", {2024, 5, 1, 13, 45, 10, 0}},
        {"2024-05-01T13:45:10.25", {2024, 5, 1, 13, 45, 10, 250}},
        {"2024-05-01T15:45:10+02:00", {2024, 5, 1, 13, 45, 10, 0}},
        {"2024-05-01T00:30:00-01:00", {2024, 5, 1, 1, 30, 0, 0}},
        {"2024-05-01T13:45", {2024, 5, 1, 13, 45, 0, 0}},
        {"2024-02-29", {2024, 2, 29, 0, 0, 0, 0}},
    };
    for (const Case& c : good) {
        SCOPED_TRACE(c.text);
        const auto value = ParseVTScanDate(c.text);
        ASSERT_TRUE(value);
        EXPECT_EQ(DecodeDateTime(*value), c.parts);
    }
    for (const char* bad : {"", "2024-5-1 13:45:10", "2023-02-29 00:00:00", "2024-05-01 24:00:00",
                            "2024-05-01 13:45:10 extra", "2024-05-01T13", "2024/05/01"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(ParseVTScanDate(bad));
    }
}
