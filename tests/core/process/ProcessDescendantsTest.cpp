#include "core/process/ProcessDescendants.h"
#include <gtest/gtest.h>

using namespace vantora;

TEST(ProcessDescendants, EveryDescendantWhateverTheListOrder) {
    struct TCase {
        const char* Name;
        std::vector<TProcessLink> Links;
        std::vector<std::uint32_t> Expected;
    };
    const TCase cases[] = {
        {"parents first", {{1, 0, 1}, {2, 1, 2}, {3, 2, 3}, {9, 0, 1}}, {2, 3}},
        // The grandchild is listed before its parent, as after a parent id was reused in the list order.
        {"grandchild first", {{3, 2, 3}, {1, 0, 1}, {5, 3, 4}, {2, 1, 2}, {4, 1, 2}}, {2, 4, 3, 5}},
        // Process 7 names 1 as its parent, but was created before 1: it was the child of an earlier process
        // with that id.
        {"reused parent id", {{1, 0, 10}, {7, 1, 5}, {8, 1, 11}}, {8}},
        // Ids reused in a circle must not loop.
        {"cycle", {{1, 2, 0}, {2, 1, 0}, {3, 2, 0}}, {2, 3}},
        {"root not listed", {{2, 1, 2}, {3, 2, 3}}, {2, 3}},
        {"no children", {{1, 0, 1}, {2, 0, 1}}, {}},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(CollectDescendants(c.Links, 1), c.Expected) << c.Name;
}
