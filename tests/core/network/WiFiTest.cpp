// The Wi-Fi panel's texts from the platform's 802.11 numbers.
#include "core/network/WiFi.h"
#include <gtest/gtest.h>

using namespace vantora;

// The name function is chosen per case through a function pointer. Unnamed values give an empty
// text from the auth and cipher functions, as 0 and 3 show, while PhyTypeName names 0 "Unknown".
// 0xFFFFFFFF reads "IHV-END" for both auth and phy types.
TEST(WiFiTexts, AlgorithmAndPhyNames) {
    struct TCase {
        std::wstring_view (*Name)(std::uint32_t);
        std::uint32_t Value;
        const wchar_t* Text;
    };
    const TCase cases[] = {
        {AuthAlgorithmName, 1, L"80211 Open"},
        {AuthAlgorithmName, 4, L"WPA-PSK"},
        {AuthAlgorithmName, 7, L"RSNA-PSK"},
        {AuthAlgorithmName, 0x80000000u, L"IHV-START"},
        {AuthAlgorithmName, 0xFFFFFFFFu, L"IHV-END"},
        {AuthAlgorithmName, 0, L""},
        {CipherAlgorithmName, 0, L"None"},
        {CipherAlgorithmName, 4, L"CCMP"},
        {CipherAlgorithmName, 5, L"WEP104"},
        {CipherAlgorithmName, 0x100, L"WPA Use Group Key / RSN Use Group Key"},
        {CipherAlgorithmName, 0x101, L"WEP"},
        {CipherAlgorithmName, 3, L""},
        {PhyTypeName, 0, L"Unknown"},
        {PhyTypeName, 4, L"802.11a"},
        {PhyTypeName, 5, L"High-rate DSSS"},
        {PhyTypeName, 7, L"IEEE 802.11n"},
        {PhyTypeName, 8, L"IEEE 802.11ac"},
        {PhyTypeName, 0xFFFFFFFFu, L"IHV-END"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(c.Name(c.Value), c.Text) << c.Value;
}

TEST(WiFiTexts, PanelTexts) {
    TWiFiConnection c;
    c.SSID = L"HomeNet";
    c.InterfaceName = L"Wireless Adapter";
    c.AuthAlgorithm = 7;
    c.CipherAlgorithm = 4;
    c.PhyType = 8;
    c.FrequencyKHz = 5'180'000;
    c.SpeedMbps = 866;
    EXPECT_EQ(WiFiDetailText(c, InvariantLocale()), L"RSNA-PSK/CCMP - IEEE 802.11ac 5.180 GHz");
    TLocaleFormat comma;
    comma.DecimalSeparator = L',';
    c.FrequencyKHz = 2'412'000;
    EXPECT_EQ(WiFiDetailText(c, comma), L"RSNA-PSK/CCMP - IEEE 802.11ac 2,412 GHz");
    EXPECT_EQ(WiFiInterfaceText(c), L"Wireless Adapter\r\n866 Mbps");
    EXPECT_EQ(NetworkKeyCaption(c), L"HomeNet Network Key");
}
