/*
 * Checks TvtFileReportCache, a store of per-hash reports matched without regard to case. Reports
 * enter as waiting placeholders through Add or CollectUnanswered, or as answers through
 * SetReports, which replaces the entry for a known hash or appends a new one. Lookups go through
 * IndexOfSHA1, GetReport and GetResult, and removal through Delete and Clear. Which response codes
 * count as a valid answer is checked by index with IsValidReport.
 */
#include "core/reputation/VirusTotalCache.h"
#include <gtest/gtest.h>

using namespace vantora;

namespace {

// Builds an answer holding only what the cache reads: the two hash fields used as keys, the code,
// and positives and total for the result text.
TvtFileReport Answer(std::wstring AResource, std::wstring ASHA1, std::int32_t ACode,
                     std::int32_t APositives = 0, std::int32_t ATotal = 0) {
    TvtFileReport r;
    r.resource = std::move(AResource);
    r.sha1 = std::move(ASHA1);
    r.response_code = ACode;
    r.positives = APositives;
    r.total = ATotal;
    return r;
}

} // namespace

// Each code is stored under its own new hash, so entry i holds codes[i]. Per the table,
// vtrcWaiting, vtrcConnectionFailed, 201, 203 and 204 are not valid, while 0, 1, 200, 205, 400,
// 403 and 500 are. Indices outside the list give false.
TEST(VirusTotalCache, OnlyAnswersAndRefusalsCountAsValid) {
    TvtFileReportCache cache;
    const std::int32_t codes[] = {vtrcWaiting, vtrcConnectionFailed, 0, 1, 200, 201, 203, 204, 205, 400, 403,
                                  500};
    const bool valid[] = {false, false, true, true, true, false, false, false, true, true, true, true};
    for (std::int32_t code : codes)
        cache.SetReports({Answer(L"H" + std::to_wstring(code), std::wstring(), code)});
    for (std::size_t i = 0; i < std::size(codes); ++i)
        EXPECT_EQ(cache.IsValidReport(static_cast<int>(i)), valid[i]) << codes[i];
    EXPECT_FALSE(cache.IsValidReport(-1));
    EXPECT_FALSE(cache.IsValidReport(static_cast<int>(std::size(codes))));
}

// Add ignores an empty hash. SetReports keys each answer by resource, else by sha1, and drops an
// answer with neither. An answer with only a resource gets that resource as its sha1, and AAAA
// keeps index 0 because its entry is replaced in place. GetReport on an unknown hash returns a
// waiting report naming that hash.
TEST(VirusTotalCache, StoresAnswersByResourceElseSha1AndCaseInsensitively) {
    TvtFileReportCache cache;
    cache.Add(L"AAAA");
    cache.Add(L"");
    ASSERT_EQ(cache.Count(), 1u);
    EXPECT_EQ(cache.GetReport(L"aaaa").response_code, vtrcWaiting);

    cache.SetReports({
        Answer(L"aaaa", L"aaaa", 1, 2, 60), // replaces the waiting entry
        Answer(L"BBBB", L"", 0),            // not known: stored under the hash asked for
        Answer(L"", L"CCCC", 1, 0, 50),     // no resource: keyed by sha1
        Answer(L"", L"", 204),              // an error of the whole request: no hash, not stored
    });
    ASSERT_EQ(cache.Count(), 3u);
    EXPECT_EQ(cache.IndexOfSHA1(L"AAAA"), 0);
    EXPECT_EQ(cache.IndexOfSHA1(L"bbbb"), 1);
    EXPECT_EQ(cache.GetReport(L"bbbb").sha1, L"BBBB");
    EXPECT_EQ(cache.IndexOfSHA1(L"cccc"), 2);
    EXPECT_EQ(cache.IndexOfSHA1(L"dddd"), -1);

    // GetResult gives positives/total, so 2 and 60 give "2/60". Code 0 and unknown hashes give
    // empty text.
    EXPECT_EQ(cache.GetResult(L"aaaa"), L"2/60");
    EXPECT_EQ(cache.GetResult(L"CCCC"), L"0/50");
    EXPECT_EQ(cache.GetResult(L"BBBB"), L""); // code 0 has no result
    EXPECT_EQ(cache.GetResult(L"DDDD"), L"");

    const TvtFileReport missing = cache.GetReport(L"DDDD");
    EXPECT_EQ(missing.sha1, L"DDDD");
    EXPECT_EQ(missing.response_code, vtrcWaiting);
}

// Within one batch the later answer for a hash replaces the earlier one, so the single entry shows
// 3/70.
TEST(VirusTotalCache, AHashAnsweredTwiceInOneBatchKeepsOneEntry) {
    TvtFileReportCache cache;
    cache.SetReports({Answer(L"EEEE", L"", 0), Answer(L"eeee", L"", 1, 3, 70)});
    ASSERT_EQ(cache.Count(), 1u);
    EXPECT_EQ(cache.GetResult(L"EEEE"), L"3/70");
}

// CollectUnanswered returns, in input order and once each, the hashes without a valid answer. It
// skips empty strings, treats "d" as "D", and adds a waiting entry for every new hash. Here that
// is B (204 is not valid) plus the new D and E, giving five entries; A and C (403 is valid) are
// not asked again. Delete(9) on five entries changes nothing, while Delete(1) shifts the later
// entries down by one.
TEST(VirusTotalCache, CollectsEachUnansweredHashOnceAndDeletesInOrder) {
    TvtFileReportCache cache;
    cache.SetReports({Answer(L"A", L"", 1), Answer(L"B", L"", 204), Answer(L"C", L"", 403)});
    const auto batch = cache.CollectUnanswered({L"A", L"B", L"D", L"", L"d", L"C", L"E"});
    EXPECT_EQ(batch, (std::vector<std::wstring>{L"B", L"D", L"E"}));
    ASSERT_EQ(cache.Count(), 5u);
    EXPECT_EQ(cache.GetReport(L"D").response_code, vtrcWaiting);
    // Still waiting: asked for again.
    EXPECT_EQ(cache.CollectUnanswered({L"D"}), (std::vector<std::wstring>{L"D"}));
    EXPECT_EQ(cache.Count(), 5u);

    cache.Delete(1);
    cache.Delete(9);
    EXPECT_EQ(cache.IndexOfSHA1(L"C"), 1);
    EXPECT_EQ(cache.IndexOfSHA1(L"E"), 3);
    cache.Clear();
    EXPECT_EQ(cache.Count(), 0u);
}
