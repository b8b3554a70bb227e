/*
 * Checks the text helpers behind the window views. These include the filter that hides windows by
 * text or class name, and hex and decimal renderings of handles, rectangles, affinity and
 * elevation codes. They also include the one-line box description, colour names and brightness,
 * and the captions and confirmation question for window actions. Each test feeds fixed values and
 * compares the resulting strings.
 */
#include "core/windows/WindowTexts.h"
#include <gtest/gtest.h>

using namespace vantora;

TEST(WindowTexts, FilterMatchesTextOrClassWithoutRegardToCaseAndEmptyShowsAll) {
    TWindowRecord w;
    w.Text = L"Save As";
    w.ClassName = L"#32770";
    // A window stays shown when the filter is a case-insensitive substring of the field the mode
    // picks, and an empty filter hides nothing.
    struct {
        const wchar_t* Filter;
        TWindowFilterMode Mode;
        bool Out;
    } const cases[] = {
        {L"", wfText, false},         {L"", wfClassname, false},   {L"save", wfText, false},
        {L"E A", wfText, false},      {L"32770", wfText, true},    {L"32770", wfClassname, false},
        {L"save", wfClassname, true}, {L"Save As!", wfText, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WindowFilteredOut(w, c.Filter, c.Mode), c.Out) << c.Filter << " mode " << c.Mode;
}

TEST(WindowTexts, HandlesRectanglesAndIdsKeepSignAndFullWidth) {
    EXPECT_EQ(HexDecText(0x1F4), L"0x1f4 (500)");
    // HexDecText keeps the sign, so -1 shows as all ones across the full native width, followed by
    // -1 in decimal.
    EXPECT_EQ(HexDecText(-1), sizeof(NativeInt) == 8 ? L"0xffffffffffffffff (-1)" : L"0xffffffff (-1)");
    // DecHexText takes an unsigned value, so 4000000000 does not turn negative.
    EXPECT_EQ(DecHexText(4000000000u), L"4000000000 (0xee6b2800)");
    EXPECT_EQ(RectText({-8, -8, 1928, 1048}), L"(-8,-8,1928,1048)");
    EXPECT_EQ(DisplayAffinityText(0), L"WDA_NONE");
    EXPECT_EQ(DisplayAffinityText(1), L"WDA_MONITOR");
    // Codes without a name here give an empty text.
    EXPECT_EQ(DisplayAffinityText(0x11), L"");
    EXPECT_EQ(ElevationText(1), L"N/A");
    EXPECT_EQ(ElevationText(3), L"Limited");
    EXPECT_EQ(ElevationText(0), L"");
}

TEST(WindowTexts, BoxLineShowsEightHexDigitsDecimalClassAndQuotedText) {
    // The handle is padded to eight hex digits and repeated in decimal, for example 0x1005E is
    // 65630.
    EXPECT_EQ(WindowBoxLine(0x1005E, L"Button", L"OK"), L"0x0001005e (65630): Button - \"OK\"");
    EXPECT_EQ(WindowBoxLine(0x20, L"Static", L""), L"0x00000020 (32): Static - \"\"");
}

TEST(WindowTexts, ColoursByConstantNameHtmlChannelsAndBrightness) {
    // Colours with a named constant use that name, and others fall back to the $00BBGGRR hex form,
    // so red 0x12, green 0xAB and blue 0xEF give $00EFAB12.
    struct {
        TColorRef Color;
        const wchar_t* Constant;
        const wchar_t* Html;
        const wchar_t* Rgb;
        int Brightness;
    } const cases[] = {
        {MakeColorRef(0, 0, 0), L"clBlack", L"#000000", L"R:0  G:0  B:0", 0},
        {MakeColorRef(255, 255, 255), L"clWhite", L"#ffffff", L"R:255  G:255  B:255", 255},
        {MakeColorRef(0, 0, 128), L"clNavy", L"#000080", L"R:0  G:0  B:128", 33},
        {MakeColorRef(192, 220, 192), L"clMoneyGreen", L"#c0dcc0", L"R:192  G:220  B:192", 212},
        {MakeColorRef(0x12, 0xAB, 0xEF), L"$00EFAB12", L"#12abef", L"R:18  G:171  B:239", 155},
        {MakeColorRef(255, 0, 0), L"clRed", L"#ff0000", L"R:255  G:0  B:0", 125},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ColorConstantText(c.Color), c.Constant);
        EXPECT_EQ(HtmlColorText(c.Color), c.Html);
        EXPECT_EQ(RgbText(c.Color), c.Rgb);
        EXPECT_EQ(ColorBrightness(c.Color), c.Brightness) << c.Html;
    }
}

TEST(WindowTexts, ActionCaptionsFollowTheWindowsStateAndTheQuestionNamesIt) {
    TWindowRecord w;
    w.Visible = true;
    w.ExStyle = 0x108; // topmost
    // For a visible, disabled, topmost window, the first captions offer the opposite state: Hide,
    // Enable and, for on-top, Normal.
    const wchar_t* const shown[waCount] = {L"Hide",    L"Enable", L"Maximize", L"Minimize",
                                           L"Restore", L"Normal", L"Close",    L"Hide/Show Caption"};
    for (int a = 0; a < waCount; ++a)
        EXPECT_EQ(WindowActionCaption(static_cast<TWindowAction>(a), w), shown[a]);
    w = {};
    w.Enabled = true;
    EXPECT_EQ(WindowActionCaption(waShow, w), L"Show");
    EXPECT_EQ(WindowActionCaption(waEnable, w), L"Disable");
    EXPECT_EQ(WindowActionCaption(waOnTop, w), L"Stay On Top");
    // The question puts the handle in decimal, in brackets, before the class name.
    EXPECT_EQ(WindowActionQuestion(L"Hide", 0x1005E, L"Button"),
              L"Do you really want to Hide window [65630]Button?");
}

// If either caption bit is set, WS_BORDER or WS_DLGFRAME, both are cleared, and if neither is set,
// both bits (0x00C00000) are added.
TEST(WindowTexts, CaptionToggleClearsBothBitsWhenEitherIsSet) {
    EXPECT_EQ(ToggledCaptionStyle(0x10C80000), 0x10080000);
    EXPECT_EQ(ToggledCaptionStyle(0x10800000), 0x10000000); // a border alone still counts as a caption bit
    EXPECT_EQ(ToggledCaptionStyle(0x10000000), 0x10C00000);
}
