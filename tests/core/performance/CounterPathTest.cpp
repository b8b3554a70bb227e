/*
 * Tests the text side of performance counter paths. A path is split into machine, object, instance
 * and counter parts and joined back, its object name is extracted, a machine name is added when
 * none is given, and it is matched against wildcard masks. Translation between languages goes
 * through two name tables keyed by index strings: a name's index is looked up in one table and
 * that index's text in the other.
 */
#include "core/performance/CounterNames.h"
#include "core/performance/CounterPath.h"
#include "core/text/MatchesMask.h"
#include <gtest/gtest.h>

using namespace vantora;

// Spaces around the counter name are trimmed, so the joined text is the trimmed form. Nested
// parentheses, "/" and "#" stay inside the instance. No case here fills ParentInstance or
// InstanceIndex.
TEST(CounterPath, ParsesAndJoinsPaths) {
    struct Case {
        const wchar_t* Path;
        const wchar_t *Machine, *Object, *Instance, *Counter;
        const wchar_t* Joined;
    };
    const Case cases[] = {
        {L"\\\\PC\\Processor(_Total)\\% Processor Time", L"\\\\PC", L"Processor", L"_Total",
         L"% Processor Time", L"\\\\PC\\Processor(_Total)\\% Processor Time"},
        {L"\\Memory\\Available Bytes", L"", L"Memory", L"", L"Available Bytes", L"\\Memory\\Available Bytes"},
        {L"\\GPU Engine(*)\\Utilization Percentage", L"", L"GPU Engine", L"*", L"Utilization Percentage",
         L"\\GPU Engine(*)\\Utilization Percentage"},
        // Instances keep their own parentheses, and a parent or index stays part of the instance.
        {L"\\Network Interface(Intel(R) Ethernet)\\Bytes Total/sec", L"", L"Network Interface",
         L"Intel(R) Ethernet", L"Bytes Total/sec",
         L"\\Network Interface(Intel(R) Ethernet)\\Bytes Total/sec"},
        {L"\\Thread(svchost/3#2)\\Context Switches/sec", L"", L"Thread", L"svchost/3#2",
         L"Context Switches/sec", L"\\Thread(svchost/3#2)\\Context Switches/sec"},
        {L"\\Memory\\  Cache Bytes ", L"", L"Memory", L"", L"Cache Bytes", L"\\Memory\\Cache Bytes"},
        {L"Memory", L"", L"Memory", L"", L"", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Path);
        const TCounterPathParts p = ParseCounterName(c.Path);
        EXPECT_EQ(p.Machine, c.Machine);
        EXPECT_EQ(p.Object, c.Object);
        EXPECT_EQ(p.Instance, c.Instance);
        EXPECT_EQ(p.Counter, c.Counter);
        EXPECT_TRUE(p.ParentInstance.empty());
        EXPECT_EQ(p.InstanceIndex, 0);
        // Joined is null only for the bare object name, whose rebuilt text is not checked.
        if (c.Joined) {
            EXPECT_EQ(MakeCounterName(p), c.Joined);
        }
    }
}

// A leading machine part is skipped, and the object ends at "(" when an instance is present.
TEST(CounterPath, ObjectNamesAndMachineCompletion) {
    EXPECT_EQ(CounterObjectName(L"Memory"), L"Memory");
    EXPECT_EQ(CounterObjectName(L"\\GPU Engine(*)\\Utilization Percentage"), L"GPU Engine");
    EXPECT_EQ(CounterObjectName(L"\\\\PC\\Processor(_Total)\\% Idle Time"), L"Processor");
    // Without an instance part the counter stays attached, and no object has that name.
    EXPECT_EQ(CounterObjectName(L"\\Memory\\Available Bytes"), L"Memory\\Available Bytes");

    // The machine name is added after a double backslash only when the path starts with a single
    // backslash; a path that already names a machine keeps it.
    EXPECT_EQ(CompleteCounterPath(L"\\Memory\\Available Bytes", L"PC"), L"\\\\PC\\Memory\\Available Bytes");
    EXPECT_EQ(CompleteCounterPath(L"\\\\OTHER\\Memory\\Available Bytes", L"PC"),
              L"\\\\OTHER\\Memory\\Available Bytes");
}

// Matching ignores case; "*" matches any run of characters including none, and "?" matches exactly
// one character, so an empty text fails "?".
TEST(CounterPath, WildcardMasks) {
    struct Case {
        const wchar_t *Text, *Mask;
        bool Match;
    };
    const Case cases[] = {
        {L"\\\\PC\\GPU Engine(pid_4_eng_0)\\Utilization Percentage",
         L"\\\\pc\\gpu engine(*)\\utilization percentage", true},
        {L"\\\\PC\\GPU Engine(pid_4_eng_0)\\Utilization Percentage", L"\\\\PC\\GPU Engine(*)\\Running Time",
         false},
        {L"abc", L"a?c", true},
        {L"ac", L"a?c", false},
        {L"abc", L"*", true},
        {L"", L"*", true},
        {L"", L"?", false},
        {L"aXbXc", L"a*b*c", true},
        {L"aXbXd", L"a*b*c", false},
        {L"Intel[R] Ethernet", L"Intel[R]*", true}, // brackets are plain characters
        {L"Intel(R)", L"Intel[R]", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MatchesMask(c.Text, c.Mask), c.Match) << c.Text << " / " << c.Mask;
}

// The multi-string alternates index and text separated by nulls, so "1" pairs with "1847" and the
// last "7" has no text.
TEST(CounterNames, ReadsTablesAndTranslatesBothWays) {
    const wchar_t english[] = L"1\0"
                              L"1847\0"
                              L"4\0Memory\0"
                              L"1380\0Standby Cache Core Bytes\0"
                              L"238\0Processor\0"
                              L"6\0% Processor Time\0"
                              L"99\0Only English\0"
                              L"7\0";
    // Subtracting one drops the array's own closing null, so the view ends right after the last
    // "7\0".
    const TCounterNameTable en = TCounterNameTable::FromMultiString({english, std::size(english) - 1});
    ASSERT_EQ(en.Entries().size(), 6u); // the trailing index without a text is dropped
    // IndexOf ignores case and returns an empty text for a name that is not in the table.
    EXPECT_EQ(en.IndexOf(L"memory"), L"4");
    EXPECT_EQ(en.TextOf(L"1380"), L"Standby Cache Core Bytes");
    EXPECT_EQ(en.IndexOf(L"nothing"), L"");

    const TCounterNameTable de({{L"4", L"Speicher"},
                                {L"1380", L"Standbycache-Kernbytes"},
                                {L"238", L"Prozessor"},
                                {L"6", L"Prozessorzeit (%)"}});
    struct Case {
        const wchar_t *English, *Local;
    };
    const Case cases[] = {
        {L"\\Memory\\Standby Cache Core Bytes", L"\\Speicher\\Standbycache-Kernbytes"},
        {L"\\\\PC\\Processor(_Total)\\% Processor Time", L"\\\\PC\\Prozessor(_Total)\\Prozessorzeit (%)"},
        {L"Memory", L"Speicher"},
        {L"\\Unknown Object\\Memory", L"\\Unknown Object\\Speicher"},
    };
    // Each case is checked both ways. A name missing from the source table passes through
    // unchanged, as "Unknown Object" shows, while a known name after it is still translated.
    for (const auto& c : cases) {
        EXPECT_EQ(TranslateCounterPath(c.English, en, de), c.Local);
        EXPECT_EQ(TranslateCounterPath(c.Local, de, en), c.English);
    }
    // A name whose index the other table lacks keeps its name rather than turning blank.
    EXPECT_EQ(TranslateCounterPath(L"\\Memory\\Only English", en, de), L"\\Speicher\\Only English");
    // Without a local table nothing changes.
    EXPECT_EQ(TranslateCounterPath(L"\\Memory\\Cache Bytes", en, TCounterNameTable()),
              L"\\Memory\\Cache Bytes");
}
