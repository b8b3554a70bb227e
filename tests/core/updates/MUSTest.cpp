/*
 * Drives the MUS scanner against the fake update agent. The tests check how a refresh fills the
 * available-update and history lists, which flags shape the search criteria, and how an agent
 * failure is kept. They also check how severity and result codes map to image indexes. Each test
 * sets the agent's records before RefreshData, then reads the lists back through the index
 * getters.
 */
#include "core/updates/MUS.h"
#include <gtest/gtest.h>
#include "tests/core/updates/FakeUpdateAgent.h"

using namespace vantora;

namespace {

// Builds an agent update with only title, severity and KB ids set, so type and deployment action
// keep their defaults.
TAgentUpdate MusAgentUpdate(std::wstring ATitle, std::wstring ASeverity,
                            std::vector<std::wstring> AKBs = {}) {
    TAgentUpdate u;
    u.Title = std::move(ATitle);
    u.MsrcSeverity = std::move(ASeverity);
    u.KBArticleIDs = std::move(AKBs);
    return u;
}

TUpdateHistoryRecord MusHistoryEntry(std::wstring ATitle, TDateTime ADate, int AResult) {
    return {.Title = std::move(ATitle), .InstallDate = ADate, .Operation = 1, .ResultCode = AResult};
}

} // namespace

TEST(MUS, ScanFillsBothListsAndFlagsOnlyUpdatesWithASeverity) {
    auto agent = std::make_shared<test::TFakeUpdateAgent>();
    // The history is given out of date order, and the scanner lists it newest first by
    // InstallDate: 46000, 45500, 45000.
    agent->History = {MusHistoryEntry(L"old", 45000, 2), MusHistoryEntry(L"new", 46000, 3),
                      MusHistoryEntry(L"mid", 45500, 4)};
    TAgentUpdate driver = MusAgentUpdate(L"Driver", L"", {});
    driver.Type = 2;
    driver.DeploymentAction = 3;
    agent->Updates = {MusAgentUpdate(L"Plain", L"", {L"5001"}), driver};
    TQalix_MUS mus(agent);
    mus.RefreshData();
    EXPECT_FALSE(mus.Refreshing());
    // Without the hidden or online flags, the criteria leave out both installed and hidden
    // updates.
    EXPECT_EQ(agent->LastCriteria, L"IsInstalled=0 and IsHidden=0");
    ASSERT_EQ(mus.GetAvailableUpdateCount(), 2u);
    EXPECT_FALSE(mus.SecurityUpdates()) << "pending updates without a severity do not warn";
    // Defaults where the agent gave no type or deployment action.
    EXPECT_EQ(mus.GetAURecord(0).Typ, 1);
    EXPECT_EQ(mus.GetAURecord(0).DeploymentAction, 0);
    EXPECT_EQ(mus.GetAURecord(0).KBIds, L"5001");
    EXPECT_EQ(mus.GetAURecord(1).Typ, 2);
    EXPECT_EQ(mus.GetAURecord(1).DeploymentAction, 3);
    EXPECT_EQ(mus.GetAURecord(1).KBIds, L"");
    ASSERT_EQ(mus.GetUpdateHistoryCount(), 3u);
    EXPECT_EQ(mus.GetUHRecord(0).Title, L"new");
    EXPECT_EQ(mus.GetUHRecord(1).Title, L"mid");
    EXPECT_EQ(mus.GetUHRecord(2).Title, L"old");

    agent->Updates.push_back(MusAgentUpdate(L"Security", L"Important", {L"1", L"2"}));
    // Including hidden updates drops the IsHidden clause, and the online flag is handed to the
    // agent's Search.
    mus.FIncludeHidden = true;
    mus.FOnlineSearch = true;
    mus.RefreshData();
    EXPECT_TRUE(mus.SecurityUpdates());
    EXPECT_EQ(agent->LastCriteria, L"IsInstalled=0");
    EXPECT_TRUE(agent->LastOnline);
    // Several KB ids are joined with a comma and a space.
    EXPECT_EQ(mus.GetAURecord(2).KBIds, L"1, 2");
    EXPECT_EQ(mus.ErrMsg(), L"");
}

TEST(MUS, AFailureKeepsWhatWasReadAndItsMessage) {
    auto agent = std::make_shared<test::TFakeUpdateAgent>();
    agent->History = {MusHistoryEntry(L"a", 1, 2)};
    agent->HistoryError = L"Unknown name.";
    agent->Updates = {MusAgentUpdate(L"never searched", L"Critical")};
    TQalix_MUS mus(agent);
    mus.RefreshData();
    EXPECT_EQ(mus.ErrMsg(), L"Unknown name.");
    EXPECT_EQ(mus.GetUpdateHistoryCount(), 1u);
    EXPECT_EQ(mus.GetAvailableUpdateCount(), 0u);
    // A failing history read ends the refresh before the search, so no updates are listed.
    EXPECT_EQ(agent->Searches, 0);
    EXPECT_FALSE(mus.SecurityUpdates());

    // A later good scan clears the message; history only skips the search.
    agent->HistoryError.clear();
    // With FScanOnlyHistory set, the search is skipped even though the history now succeeds.
    mus.FScanOnlyHistory = true;
    mus.RefreshData();
    EXPECT_EQ(mus.ErrMsg(), L"");
    EXPECT_EQ(agent->Searches, 0);
    // Out-of-range reads give empty records rather than failing.
    EXPECT_EQ(mus.GetAURecord(5).Title, L"");
}

TEST(MUS, ImagesBySeverityAndResult) {
    const std::pair<const wchar_t*, int> severities[] = {
        {L"Critical", 0}, {L"important", 1}, {L"MODERATE", 2}, {L"Low", 3}, {L"", 3}};
    for (const auto& [text, image] : severities)
        EXPECT_EQ(SeverityImageIndex(text), image);
    // results[code] is the expected image for result codes 0 to 5, and code 6 lies past them and
    // gives -1.
    const int results[] = {7, 6, 4, 9, 5, 8};
    for (int code = 0; code < 6; ++code)
        EXPECT_EQ(ResultImageIndex(code), results[code]);
    EXPECT_EQ(ResultImageIndex(6), -1);
}
