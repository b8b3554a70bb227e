/*
 * Tests TPerformanceCounterList over an in-memory IPerfQuery and German name tables. The list
 * takes English counter paths and adds the machine name. When the tables know the path's names, it
 * adds the translated local path through the local call; otherwise it adds the English path
 * through the English call. After Collect, values are read back by the English path. A wildcard
 * path is expanded into one counter per instance and read as a sum.
 */
#include "core/performance/PerformanceCounters.h"
#include <gtest/gtest.h>
#include <map>

using namespace vantora;

namespace {

// A performance-data library with a few counters whose values the test sets.
struct TFakePerfQuery : IPerfQuery {
    // These flags let a test refuse adds, rule out the English add call, or make a collection
    // fail.
    bool FCanAdd = true, FCanEnglish = true, FCollectOk = true;
    std::map<std::wstring, double> FValues;                  // by path as added
    std::map<std::wstring, std::vector<std::wstring>> FWild; // wildcard path -> paths
    std::map<std::wstring, std::vector<std::wstring>> FObjects;
    std::vector<std::pair<std::wstring, bool>> FAdded; // path, English call
    std::map<std::uintptr_t, std::wstring> FHandles;
    std::vector<std::uintptr_t> FRemoved;
    std::uintptr_t FNext = 100;

    bool CanCollect() const override { return true; }
    bool CanAdd() const override { return FCanAdd; }
    bool CanAddEnglish() const override { return FCanEnglish; }
    // Any path containing "Missing" fails with PdhCStatusNoObject. Other paths get increasing
    // handles from 100, and each handle's path is remembered so that ReadValue finds the value set
    // for that path.
    TPdhStatus AddCounter(const std::wstring& APath, bool AEnglish, std::uintptr_t& AHandle) override {
        FAdded.emplace_back(APath, AEnglish);
        if (APath.find(L"Missing") != std::wstring::npos) return PdhCStatusNoObject;
        AHandle = FNext++;
        FHandles[AHandle] = APath;
        return 0;
    }
    void RemoveCounter(std::uintptr_t AHandle) override { FRemoved.push_back(AHandle); }
    bool Collect() override { return FCollectOk; }
    std::optional<double> ReadValue(std::uintptr_t AHandle) override {
        // A handle whose path has no value set gives nullopt, the failed read of one counter.
        auto it = FValues.find(FHandles[AHandle]);
        if (it == FValues.end()) return std::nullopt;
        return it->second;
    }
    // Both look-ups answer only for keys that a test has put into the maps.
    std::optional<std::vector<std::wstring>> ExpandWildCard(const std::wstring& APath) override {
        auto it = FWild.find(APath);
        if (it == FWild.end()) return std::nullopt;
        return it->second;
    }
    std::optional<std::vector<std::wstring>> ObjectInstances(const std::wstring& AObject) override {
        auto it = FObjects.find(AObject);
        if (it == FObjects.end()) return std::nullopt;
        return it->second;
    }
};

// Both tables use the same index strings, so a name reaches the other language through its index.
std::shared_ptr<TCounterNameTables> GermanNames() {
    auto t = std::make_shared<TCounterNameTables>();
    t->English = TCounterNameTable({{L"4", L"Memory"},
                                    {L"1380", L"Standby Cache Core Bytes"},
                                    {L"2000", L"GPU Engine"},
                                    {L"2002", L"Utilization Percentage"},
                                    {L"24", L"Available Bytes"}});
    t->Local = TCounterNameTable({{L"4", L"Speicher"},
                                  {L"1380", L"Standbycache-Kernbytes"},
                                  {L"2000", L"GPU-Modul"},
                                  {L"2002", L"Auslastung in Prozent"},
                                  {L"24", L"Verfügbare Bytes"}});
    return t;
}

struct PerformanceCounters : testing::Test {
    TFakePerfQuery FQuery;
    // The machine name "PC" is why every added path starts with "\\\\PC".
    TPerformanceCounterList FList{FQuery, GermanNames(), L"PC"};
};

} // namespace

TEST_F(PerformanceCounters, LocalisedPathsAreAddedByTheLocalCallAndReadBackByTheEnglishPath) {
    EXPECT_EQ(FList.AddCounter(L"\\Memory\\Standby Cache Core Bytes"), 0u);
    EXPECT_EQ(FList.AddCounter(L"\\System\\System Up Time"), 0u); // not in the tables: English call
    ASSERT_EQ(FQuery.FAdded.size(), 2u);
    EXPECT_EQ(FQuery.FAdded[0], std::pair(std::wstring(L"\\\\PC\\Speicher\\Standbycache-Kernbytes"), false));
    EXPECT_EQ(FQuery.FAdded[1], std::pair(std::wstring(L"\\\\PC\\System\\System Up Time"), true));

    FQuery.FValues[L"\\\\PC\\Speicher\\Standbycache-Kernbytes"] = 4096;
    FQuery.FValues[L"\\\\PC\\System\\System Up Time"] = 12;
    FList.Collect();
    EXPECT_EQ(FList.ReadCounter(L"\\Memory\\Standby Cache Core Bytes"), 4096);
    EXPECT_EQ(FList.ReadCounter(L"\\System\\System Up Time"), 12);
    // FindCounter ignores case and returns the list position or -1. An out-of-range GetCounter
    // gives an empty path, and English turns a local path back into its English form.
    EXPECT_EQ(FList.FindCounter(L"\\memory\\standby cache core bytes"), 0);
    EXPECT_EQ(FList.FindCounter(L"\\Memory\\Available Bytes"), -1);
    EXPECT_EQ(FList.GetCounter(0).Path, L"\\\\PC\\Speicher\\Standbycache-Kernbytes");
    EXPECT_EQ(FList.GetCounter(5).Path, L"");
    EXPECT_EQ(FList.English(L"\\Speicher\\Verfügbare Bytes"), L"\\Memory\\Available Bytes");
}

TEST_F(PerformanceCounters, WildcardsAddEveryInstanceAndReadAsSums) {
    const std::wstring p1 = L"\\\\PC\\GPU-Modul(pid_4_eng_0)\\Auslastung in Prozent";
    const std::wstring p2 = L"\\\\PC\\GPU-Modul(pid_8_eng_1)\\Auslastung in Prozent";
    // The key holds the translated wildcard without a machine name, so the add only succeeds if
    // the list expands exactly that text.
    FQuery.FWild[L"\\GPU-Modul(*)\\Auslastung in Prozent"] = {p1, p2};
    EXPECT_EQ(FList.AddCounter(L"\\GPU Engine(*)\\Utilization Percentage"), 0u);
    ASSERT_EQ(FList.Count(), 2u);
    FQuery.FValues[p1] = 2.5;
    FQuery.FValues[p2] = 4;
    FList.Collect();
    // The values 2.5 and 4 sum to 6.5. A path that no added counter matches reads 0.
    EXPECT_EQ(FList.ReadCounter(L"\\GPU Engine(*)\\Utilization Percentage"), 6.5);
    EXPECT_EQ(FList.ReadCounter(L"\\GPU Engine(pid_8*)\\Utilization Percentage"),
              4); // a mask without (*): first
    EXPECT_EQ(FList.ReadCounter(L"\\GPU Engine(*)\\Running Time"), 0);

    // Removing the wildcard path releases both expanded handles.
    FList.RemoveCounter(L"\\GPU Engine(*)\\Utilization Percentage");
    EXPECT_EQ(FList.Count(), 0u);
    EXPECT_EQ(FQuery.FRemoved.size(), 2u);
}

TEST_F(PerformanceCounters, FailuresLeaveTheListAndValuesAsTheyWere) {
    // A failed add returns the status and leaves the list empty.
    EXPECT_EQ(FList.AddCounter(L"\\Missing\\Counter"), PdhCStatusNoObject);
    EXPECT_EQ(FList.Count(), 0u);

    FList.AddCounter(L"\\Memory\\Available Bytes");
    FList.AddCounter(L"\\System\\Threads");
    FQuery.FValues[L"\\\\PC\\Speicher\\Verfügbare Bytes"] = 7;
    FQuery.FValues[L"\\\\PC\\System\\Threads"] = 9;
    FList.Collect();
    // After one good collection the values are 7 and 9. The failing collection with a changed
    // value of 10 shows whether the list reads anew.
    FQuery.FCollectOk = false;
    FQuery.FValues[L"\\\\PC\\System\\Threads"] = 10;
    FList.Collect(); // a failed collection keeps the last values
    EXPECT_EQ(FList.ReadCounter(L"\\System\\Threads"), 9);
    FQuery.FCollectOk = true;
    FQuery.FValues.erase(L"\\\\PC\\System\\Threads");
    FList.Collect(); // a failed read of one counter gives 0 for it alone
    EXPECT_EQ(FList.ReadCounter(L"\\System\\Threads"), 0);
    EXPECT_EQ(FList.ReadCounter(L"\\Memory\\Available Bytes"), 7);

    // Clear releases the two handles still held, so two removals are recorded.
    FList.Clear();
    EXPECT_EQ(FList.Count(), 0u);
    EXPECT_EQ(FQuery.FRemoved.size(), 2u);

    // When the query cannot add, AddCounter still returns 0 but adds nothing, so a status of 0
    // alone does not prove a counter was added.
    FQuery.FCanAdd = false;
    EXPECT_EQ(FList.AddCounter(L"\\Memory\\Available Bytes"), 0u);
    EXPECT_EQ(FList.Count(), 0u);
}

// Objects are looked up under their translated names. A bare object name is found even with no
// instances, as is a wildcard path whose object is known. A counter path without an instance part
// is not found even though its object exists, and neither is an unknown object.
// GetCounterInstances gives the instance names, or an empty list for an unknown object.
TEST_F(PerformanceCounters, ObjectsAndInstances) {
    FQuery.FObjects[L"Speicher"] = {};
    FQuery.FObjects[L"GPU-Modul"] = {L"pid_4_eng_0", L"pid_8_eng_1"};
    EXPECT_TRUE(FList.CounterExists(L"Memory"));
    EXPECT_FALSE(FList.CounterExists(L"\\Memory\\Available Bytes"));
    EXPECT_TRUE(FList.CounterExists(L"\\GPU Engine(*)\\Utilization Percentage"));
    EXPECT_FALSE(FList.CounterExists(L"Processor Information"));
    EXPECT_EQ(FList.GetCounterInstances(L"\\GPU Engine(*)\\Utilization Percentage"),
              (std::vector<std::wstring>{L"pid_4_eng_0", L"pid_8_eng_1"}));
    EXPECT_TRUE(FList.GetCounterInstances(L"Nothing").empty());
}
