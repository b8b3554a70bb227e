/*
 * Checks BuildProcessTree and TProcessExpandedState. BuildProcessTree takes a flat list of process
 * records and a pass flag for each record. It returns nodes ordered parents first, and each node
 * holds its record's list index plus its parent's result index, or -1 at the top level. Records
 * turns short links into records, and Shape renders the nodes as one comparable string while
 * checking that every parent precedes its children. TProcessExpandedState is driven as BeginPass,
 * one Visit per shown process, then EndPass, and entries not visited during a pass are dropped
 * when the pass ends.
 */
#include "core/processlist/ProcessExpandedState.h"
#include "core/processlist/ProcessTree.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace vantora;

namespace {

// Bare parent link of one process. Created fills CreationTime, which the tree uses to tell a true
// parent from a later process that reused the id.
struct TLink {
    std::uint32_t PID, ParentPID;
    double Created;
};

// One record per link in the same order, so Hidden indexes and node Index values both refer to
// link positions.
std::vector<TProcessRecord> Records(const std::vector<TLink>& ALinks) {
    std::vector<TProcessRecord> list;
    for (const TLink& l : ALinks) {
        TProcessRecord r;
        r.PID = l.PID;
        r.ParentPID = l.ParentPID;
        r.CreationTime = l.Created;
        list.push_back(r);
    }
    return list;
}

// The tree as "pid(parent pid)" entries in result order, "-" for the top level.
std::string Shape(const std::vector<TProcessRecord>& AList, const std::vector<TProcessTreeNode>& ANodes) {
    std::string s;
    for (const TProcessTreeNode& n : ANodes) {
        if (!s.empty()) s += ' ';
        s += std::to_string(AList[n.Index].PID) + '(';
        s += n.Parent < 0 ? std::string("-") : std::to_string(AList[ANodes[n.Parent].Index].PID);
        s += ')';
        // The pointer difference is this node's own result index. A parent of -1 or any earlier
        // index passes, so a child placed before its parent fails.
        EXPECT_LT(n.Parent, static_cast<std::int32_t>(&n - ANodes.data())) << "parents come first";
    }
    return s;
}

} // namespace

TEST(ProcessTree, PlacesEveryProcessUnderItsParent) {
    struct TCase {
        const char* Name;
        std::vector<TLink> Links;
        std::vector<std::uint8_t> Hidden; // indexes left out by the filters
        const char* Tree;
        const char* List;
    };
    // In the list layout (third argument false) every node is top level and input order is kept.
    // In "reused parent id", 20 was created at 9, later than child 30 at 5, so 30 stays top level,
    // while 40 (created at 10) goes under 20. In "filtered parent", hiding index 1 drops pid 20,
    // and its child 30 rises to the top level rather than going under 10.
    const TCase cases[] = {
        // The idle and kernel processes stay at the top level (the kernel names the idle one as parent).
        {"parents first",
         {{0, 0, 0}, {4, 0, 1}, {100, 4, 2}, {200, 100, 3}, {300, 100, 4}},
         {},
         "0(-) 4(-) 100(4) 200(100) 300(100)",
         "0(-) 4(-) 100(-) 200(-) 300(-)"},
        {"child before its parent",
         {{300, 200, 5}, {200, 100, 3}, {100, 1, 2}},
         {},
         "100(-) 200(100) 300(200)",
         "300(-) 200(-) 100(-)"},
        {"parent exited", {{10, 7, 5}, {11, 10, 6}}, {}, "10(-) 11(10)", "10(-) 11(-)"},
        {"own parent", {{10, 10, 5}}, {}, "10(-)", "10(-)"},
        // 20 reuses the id its child 30 remembers, but was created later: not the parent.
        {"reused parent id",
         {{30, 20, 5}, {20, 1, 9}, {40, 20, 10}},
         {},
         "30(-) 20(-) 40(20)",
         "30(-) 20(-) 40(-)"},
        // Unknown creation times and ids reused in a circle.
        {"circle", {{10, 20, 0}, {20, 10, 0}, {30, 20, 0}}, {}, "20(-) 10(20) 30(20)", "10(-) 20(-) 30(-)"},
        {"filtered parent", {{10, 1, 1}, {20, 10, 2}, {30, 20, 3}}, {1}, "10(-) 30(-)", "10(-) 30(-)"},
        {"siblings keep list order",
         {{50, 1, 1}, {52, 50, 3}, {51, 50, 2}},
         {},
         "50(-) 52(50) 51(50)",
         "50(-) 52(-) 51(-)"},
    };
    for (const TCase& c : cases) {
        const auto list = Records(c.Links);
        // Every record passes unless its index is listed in Hidden.
        std::vector<std::uint8_t> passes(list.size(), 1);
        for (auto h : c.Hidden)
            passes[h] = 0;
        EXPECT_EQ(Shape(list, BuildProcessTree(list, passes, true)), c.Tree) << c.Name;
        EXPECT_EQ(Shape(list, BuildProcessTree(list, passes, false)), c.List) << c.Name;
    }
}

TEST(ProcessTree, LongChainsAndEmptyLists) {
    // A chain of 20,000 listed children first: no recursion to run out of stack.
    std::vector<TLink> links;
    // Counting i down makes each child come before its parent. Link i is pid i+10 under i+9, so
    // pid 11, whose parent 10 is absent, is the only root and is listed last.
    for (std::uint32_t i = 20000; i >= 1; --i)
        links.push_back({i + 10, i + 9, static_cast<double>(i)});
    const auto list = Records(links);
    const auto nodes = BuildProcessTree(list, std::vector<std::uint8_t>(list.size(), 1), true);
    ASSERT_EQ(nodes.size(), list.size());
    // In a single chain the root comes first and each node's parent is the node just before it, so
    // the last node's parent is index size-2.
    EXPECT_EQ(list[nodes.front().Index].PID, 11u);
    EXPECT_EQ(nodes.back().Parent, static_cast<std::int32_t>(nodes.size()) - 2);
    // Empty records and empty pass flags give no nodes.
    EXPECT_TRUE(BuildProcessTree({}, {}, true).empty());
}

TEST(ProcessExpandedState, NewBranchesOpenGoneOnesForgotten) {
    TProcessExpandedState nl;
    // Key joins the id and the name with an underscore, so the same id under another name is a
    // different key, as the last pass shows.
    const std::wstring a = TProcessExpandedState::Key(100, L"svchost.exe"),
                       b = TProcessExpandedState::Key(7, L"x");
    EXPECT_EQ(a, L"100_svchost.exe");

    // In the first pass, unknown keys are added as expanded and Visit returns true.
    nl.BeginPass();
    EXPECT_TRUE(nl.Visit(a)) << "a new process starts expanded";
    EXPECT_TRUE(nl.Visit(b));
    nl.EndPass();
    // Set changes a kept entry outside any pass.
    nl.Set(a, false);

    nl.BeginPass();
    // After BeginPass and before its Visit, Text shows the entry with a leading colon, marking it
    // as not yet seen in this pass.
    EXPECT_NE(nl.Text().find(L":100_svchost.exe=0"), std::wstring::npos) << "marked until seen";
    EXPECT_FALSE(nl.Visit(a)) << "a collapsed branch stays collapsed";
    nl.EndPass();
    // EndPass removed b, which was not visited in the second pass, while a survives with its
    // collapsed state.
    EXPECT_EQ(nl.Count(), 1u) << "the process that ended loses its entry";
    EXPECT_FALSE(nl.Find(b));
    // Text writes each entry as key=value ending in CR LF, with 0 for the collapsed one.
    EXPECT_EQ(nl.Text(), L"100_svchost.exe=0\r\n");

    // The same id with another name is another process.
    nl.BeginPass();
    EXPECT_TRUE(nl.Visit(TProcessExpandedState::Key(100, L"other.exe")));
    nl.EndPass();
    EXPECT_FALSE(nl.Find(a));
}
