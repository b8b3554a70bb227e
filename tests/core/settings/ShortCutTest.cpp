/*
 * Checks that shortcut codes and their text convert both ways for a table of pairs. Parsing
 * ignores the order and case of modifiers. Unknown keys, unknown modifiers, empty text and a
 * modifier without a key give scNone.
 */
#include "core/settings/ShortCut.h"
#include <gtest/gtest.h>

using namespace vantora;

TEST(ShortCut, TextAndCodeRoundTrip) {
    struct Case {
        TShortCut Code;
        const wchar_t* Text;
    };
    const Case cases[] = {
        {0xE07B, L"Ctrl+Alt+Shift+F12"},
        {0xE07A, L"Ctrl+Alt+Shift+F11"},
        {0x404E, L"Ctrl+N"},
        {0x0078, L"F9"},
        {0x0074, L"F5"},
        {0x202E, L"Shift+Del"},
        {0x8030, L"Alt+0"},
        {0x406B, L"Ctrl+Num +"},
        {0x0060, L"Num 0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ShortCutToText(c.Code), c.Text);
        EXPECT_EQ(TextToShortCut(c.Text), c.Code) << c.Text;
    }
}

TEST(ShortCut, ParsingAcceptsAnyOrderAndCaseAndRejectsUnknownKeys) {
    EXPECT_EQ(TextToShortCut(L"shift+ctrl+ALT+f12"), 0xE07B);
    EXPECT_EQ(TextToShortCut(L"ctrl+n"), 0x404E);
    EXPECT_EQ(TextToShortCut(L""), scNone);
    EXPECT_EQ(TextToShortCut(L"Ctrl+"), scNone);
    EXPECT_EQ(TextToShortCut(L"Ctrl+Banana"), scNone);
    EXPECT_EQ(TextToShortCut(L"Hyper+N"), scNone);
    // Code 0 and a code whose key has no name both format as empty text.
    EXPECT_EQ(ShortCutToText(0), L"");
    EXPECT_EQ(ShortCutToText(scCtrl | 0xFF), L"");
}
