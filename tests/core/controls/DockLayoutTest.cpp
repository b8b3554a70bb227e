/*
 * Checks DockLayout, which takes a container rectangle and a vector of dock items and writes the
 * Bounds of each visible docked item in place. Rectangles read as left, top, right, bottom. Top
 * strips are placed first, then bottom, then left and right, and the client takes what is left,
 * whatever order the vector lists them in. Hidden items and alNone items keep the bounds they came
 * with. Strips are cut down to the space that remains, and an inverted container collapses to its
 * top-left corner.
 */
#include "core/controls/DockLayout.h"
#include <gtest/gtest.h>

using namespace vantora;

namespace {

// Bounds start at the origin, so right and bottom carry the wanted width and height. Top and
// bottom strips read only the height, and left and right strips read only the width.
TDockItem Item(TAlign a, int w, int h, bool visible = true) {
    return {a, visible, {0, 0, w, h}};
}

} // namespace

TEST(DockLayout, StripsTakeTheirSideInPassOrderAndClientTakesTheRest) {
    // Listed out of pass order on purpose: a bottom bar before the top bar, the client in the middle.
    std::vector<TDockItem> items = {
        Item(TAlign::alBottom, 0, 20),     Item(TAlign::alClient, 0, 0), Item(TAlign::alTop, 0, 30),
        Item(TAlign::alLeft, 100, 0),      Item(TAlign::alRight, 50, 0), Item(TAlign::alTop, 0, 10),
        Item(TAlign::alTop, 0, 99, false), Item(TAlign::alNone, 7, 8),
    };
    // Trace: the tops fill y 0..30 and 30..40, the bottom fills 280..300 at full width, the left
    // takes x 0..100 and the right 350..400 between y 40 and 280, and the client gets
    // 100,40,350,280.
    DockLayout({0, 0, 400, 300}, items);
    EXPECT_EQ(items[2].Bounds, (TRectI{0, 0, 400, 30}));
    EXPECT_EQ(items[5].Bounds, (TRectI{0, 30, 400, 40}));
    EXPECT_EQ(items[0].Bounds, (TRectI{0, 280, 400, 300}));
    EXPECT_EQ(items[3].Bounds, (TRectI{0, 40, 100, 280}));
    EXPECT_EQ(items[4].Bounds, (TRectI{350, 40, 400, 280}));
    EXPECT_EQ(items[1].Bounds, (TRectI{100, 40, 350, 280}));
    EXPECT_EQ(items[6].Bounds, (TRectI{0, 0, 0, 99})) << "hidden items keep their bounds";
    EXPECT_EQ(items[7].Bounds, (TRectI{0, 0, 7, 8}));
}

TEST(DockLayout, StripsShrinkToTheSpaceLeftNeverBelowZero) {
    std::vector<TDockItem> items = {Item(TAlign::alTop, 0, 80), Item(TAlign::alTop, 0, 80),
                                    Item(TAlign::alLeft, 500, 0), Item(TAlign::alClient, 0, 0)};
    // In a 100 by 100 box at 10,10, the first top gets 80 rows, 10..90. The second top asks for 80
    // but only 20 remain, 90..110. The left strip has zero height, and its width of 500 is cut to
    // 100. The client ends up empty at 110,110.
    DockLayout({10, 10, 110, 110}, items);
    EXPECT_EQ(items[0].Bounds, (TRectI{10, 10, 110, 90}));
    EXPECT_EQ(items[1].Bounds, (TRectI{10, 90, 110, 110}));
    EXPECT_EQ(items[2].Bounds, (TRectI{10, 110, 110, 110}));
    EXPECT_EQ(items[3].Bounds, (TRectI{110, 110, 110, 110}));
    std::vector<TDockItem> inverted = {Item(TAlign::alClient, 0, 0)};
    // Right and bottom lie before left and top here, and the client still comes out as an empty
    // rectangle at 50,50 rather than a negative one.
    DockLayout({50, 50, 10, 10}, inverted);
    EXPECT_EQ(inverted[0].Bounds, (TRectI{50, 50, 50, 50}));
}
