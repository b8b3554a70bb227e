#include "core/settings/LayoutManagerCipherer.h"
#include <gtest/gtest.h>

using namespace vantora;

TEST(LayoutManagerCipherer, EnciphersWithTheKeyShiftedByOne) {
    TLayoutManagerCipherer c;
    // 'A'^'y', 'B'^'z', 'C'^'x' (the first key byte is first used at the key's length), 'D'^'y'.
    EXPECT_EQ(c.EncryptText(L"ABCD", L"xyz"), L"38383B3D");
    EXPECT_EQ(c.EncryptText(L"AB", L"k"), L"2A29");
    EXPECT_EQ(c.DecryptText(L"38383B3D", L"xyz"), L"ABCD");
    EXPECT_EQ(c.DecryptText(L"38383b3d", L"xyz"), L"ABCD");
}

TEST(LayoutManagerCipherer, RoundTripsAsciiAndMapsOtherTextThroughTheCodePage) {
    TLayoutManagerCipherer c;
    const std::wstring key = L"0123456789AB";
    const std::wstring apiKey = L"3f1c0e8a9b7d6c5e4f3a2b1c0d9e8f7a6b5c4d3e2f1a0b9c8d7e6f5a4b3c2d1e";
    EXPECT_EQ(c.DecryptText(c.EncryptText(apiKey, key), key), apiKey);
    EXPECT_EQ(c.EncryptText(apiKey, key).size(), apiKey.size() * 2);
    // Characters of the code page come back as the character of their byte; others as its default "?".
    EXPECT_EQ(c.DecryptText(c.EncryptText(L"\u00E9\u20AC\u0414", key), key), L"\u00E9\u0080?");
}

TEST(LayoutManagerCipherer, EmptyAndMalformedText) {
    TLayoutManagerCipherer c;
    EXPECT_EQ(c.EncryptText(L"", L"key"), L"");
    EXPECT_EQ(c.DecryptText(L"", L"key"), L"");
    EXPECT_EQ(c.DecryptText(L"3G38", L"xyz"), L"");     // not hexadecimal
    EXPECT_EQ(c.DecryptText(L"DP1:0102", L"xyz"), L""); // not the old form at all
    EXPECT_EQ(TLayoutManagerCipherer::HexToString(L"414"), std::string("\x41\x04"));
    EXPECT_EQ(c.DecryptText(L"4142", L""), L"AB"); // no key: bytes unchanged
    EXPECT_EQ(TLayoutManagerCipherer::StringToHex(std::string("\x00\xFF", 2)), L"00FF");
}
