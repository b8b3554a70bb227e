/*
 * Tests that a TCardPanel shows only its active card, sized to its client area, and that
 * OnCardChange gets the old and new index, with -1 meaning no card was active.
 */
#include <gtest/gtest.h>
#include <utility>
#include <vector>
#include "ui/controls/CardPanel.h"
#include "ui/window/Form.h"

using namespace vantora;

TEST(CardPanel, ShowsOneCardAndReportsChanges) {
    TForm form({.ShortName = L"Cards", .Caption = L"Cards"});
    TCardPanel pc(&form, {.Align = TAlign::alClient, .Name = L"pc"});
    std::vector<std::pair<int, int>> changes;
    pc.OnCardChange = [&](int o, int n) { changes.emplace_back(o, n); };
    pc.AddCard(L"tsProc", L"Processes");
    pc.AddCard(L"tsSvc", L"Services");
    pc.AddCard(L"tsSes", L"Sessions");
    EXPECT_EQ(pc.ActiveCard(), 0);
    // Only the first AddCard activates a card (-1 to 0); the next two cards are added hidden, with
    // no event.
    EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{-1, 0}}));

    pc.SetActiveCard(2);
    pc.SetActiveCard(2); // no change, no event
    pc.SetActiveCard(7); // out of range: ignored
    pc.SetActiveCard(-1);
    EXPECT_EQ(pc.ActiveCard(), 2);
    EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{-1, 0}, {0, 2}}));
    for (size_t i = 0; i < pc.CardCount(); ++i)
        EXPECT_EQ(pc.Card(i).Visible(), i == 2) << i;
    EXPECT_EQ(pc.Card(2).BoundsRect(), pc.ClientRect());
    EXPECT_EQ(pc.Card(2).Name(), L"tsSes");
}
