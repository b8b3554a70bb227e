/*
 * Checks the rules that group bars under a shared parent, the press and release logic of bars in
 * button mode, and the geometry of the tab strip. A group member is a parent pointer plus a group
 * number, where group 0 means no group. GroupSiblingsToDeselect and GroupHasOthers work on an
 * array of members and an index into it. TabRect turns a TTabStripMetrics filled field by field
 * into the tab rectangle. ClampOpenedSize and ClosedSize give the sizes of the strip.
 */
#include "core/controls/TabGroup.h"
#include <gtest/gtest.h>
#include "core/controls/TabStripMetrics.h"

using namespace vantora;

TEST(TabGroup, SelectingOneBarDeselectsOnlyItsSiblingsOfTheSameGroup) {
    // Both parents hold 0 yet are separate objects, so the grouping compares the addresses, not
    // the values.
    const int parentA = 0, parentB = 0;
    const TGroupMember bars[] = {
        {&parentA, 1}, // 0: the one selected
        {&parentA, 1}, // 1: sibling
        {&parentA, 2}, // 2: other group, same parent
        {&parentB, 1}, // 3: same group number, other parent
        {&parentA, 1}, // 4: sibling
        {&parentA, 0}, // 5: no group
        {nullptr, 1},  // 6: no parent
    };
    // The result never holds the selected bar itself, and an index past the end gives an empty
    // list.
    EXPECT_EQ(GroupSiblingsToDeselect(bars, 0), (std::vector<std::size_t>{1, 4}));
    EXPECT_EQ(GroupSiblingsToDeselect(bars, 3), (std::vector<std::size_t>{}));
    EXPECT_EQ(GroupSiblingsToDeselect(bars, 5), (std::vector<std::size_t>{})) << "group 0 is no group";
    EXPECT_EQ(GroupSiblingsToDeselect(bars, 6), (std::vector<std::size_t>{})) << "a bar without parent";
    EXPECT_EQ(GroupSiblingsToDeselect(bars, 99), (std::vector<std::size_t>{}));
    EXPECT_TRUE(GroupHasOthers(bars, 1));
    EXPECT_FALSE(GroupHasOthers(bars, 2));
    EXPECT_FALSE(GroupHasOthers(bars, 3));
    EXPECT_FALSE(GroupHasOthers(bars, 5));
}

TEST(TabGroup, ButtonModePressAndRelease) {
    struct {
        bool Selected;
        int Group;
        bool Others;
        bool AfterPress, AfterRelease;
    } cases[] = {
        {false, 0, false, true, false}, // a plain button is pressed, then released
        {true, 0, false, true, false},  {false, 3, true, true, true}, // a group button becomes selected
        {true, 3, true, true, true},    // ... and stays so while its group has others
        {true, 3, false, false, false}, // alone in its group it toggles off
        {false, 3, false, true, true},
    };
    for (const auto& c : cases) {
        // In these cases a group-0 button is always selected on press and unselected on release. A
        // grouped button keeps on release what the press gave it, and a press turns it off only
        // when it was selected and alone in its group.
        const bool pressed = ButtonSelectedOnPress(c.Selected, c.Group, c.Others);
        EXPECT_EQ(pressed, c.AfterPress) << c.Selected << " " << c.Group << " " << c.Others;
        EXPECT_EQ(ButtonSelectedOnRelease(pressed, c.Group), c.AfterRelease);
    }
}

TEST(TabStripMetrics, TabSizeAndPlacement) {
    TTabStripMetrics m;
    m.ClientWidth = 300;
    m.ClientHeight = 30;
    m.CaptionWidth = 60;
    m.CaptionHeight = 13;
    m.TabIndent = 8;
    EXPECT_EQ(TabRect(m), (TRectI{8, 0, 78, 19})) << "caption + 10 wide, caption + 6 high";
    m.ImageWidth = m.ImageHeight = 16;
    m.Position = TTabPosition::tpBottom;
    // The image adds its width plus 5: 60 + 10 + 16 + 5 = 91 wide. Its height 16 + 6 = 22 beats
    // the caption's 19, and tpBottom places the tab at 30 - 22 = 8.
    EXPECT_EQ(TabRect(m), (TRectI{8, 8, 99, 30})) << "image + 5 more, image height rules";
    m.TabHeight = 20;
    m.TabWidth = 100;
    m.Alignment = TTextAlign::taRightJustify;
    // The fixed width 100 overrides the measured one. Right justification keeps the indent from
    // the right edge: 300 - 8 - 100 = 192.
    EXPECT_EQ(TabRect(m), (TRectI{192, 4, 292, 30}));
    m.Alignment = TTextAlign::taCenter;
    // Centring gives (300 - 100) / 2 = 100, and the indent plays no part.
    EXPECT_EQ(TabRect(m), (TRectI{100, 4, 200, 30}));
}

TEST(TabStripMetrics, OpenedAndClosedSizes) {
    // The opened size is raised to the minimum 40 and cut to the maximum 300, and a maximum of 0
    // sets no upper limit.
    EXPECT_EQ(ClampOpenedSize(10, 40, 0), 40);
    EXPECT_EQ(ClampOpenedSize(500, 40, 300), 300);
    EXPECT_EQ(ClampOpenedSize(200, 40, 0), 200);
    // csCollapse gives the first size when the flag is set and 0 otherwise. csCompact gives the
    // second size, and csNone gives -1.
    EXPECT_EQ(ClosedSize(TCloseStyle::csCollapse, true, 20, 40), 20);
    EXPECT_EQ(ClosedSize(TCloseStyle::csCollapse, false, 20, 40), 0);
    EXPECT_EQ(ClosedSize(TCloseStyle::csCompact, true, 20, 40), 40);
    EXPECT_EQ(ClosedSize(TCloseStyle::csNone, true, 20, 40), -1);
}
