/*
 * Maps the platform's 802.11 authentication, cipher and PHY numbers to names through small
 * value-name tables, and builds the Wi-Fi panel's texts from a connection. The three name
 * functions share one linear Lookup. WiFiDetailText joins their names with the frequency, written
 * with the locale's decimal separator.
 */
#include "core/network/WiFi.h"
#include <charconv>

namespace vantora {

namespace {

// The platform's vendor ranges, shared by the three enumerations.
constexpr std::uint32_t kIhvStart = 0x80000000u, kIhvEnd = 0xFFFFFFFFu;

// One table row: a platform number and the literal name shown for it.
struct TNamed {
    std::uint32_t Value;
    const wchar_t* Name;
};

// A linear scan where the first match wins. A number not in the table gives an empty view, so an
// unknown value leaves its part of the detail text empty. The names are literals, so the view
// outlives the call.
template <std::size_t N> std::wstring_view Lookup(const TNamed (&ATable)[N], std::uint32_t AValue) {
    for (const TNamed& e : ATable)
        if (e.Value == AValue) return e.Name;
    return {};
}

// Only the two ends of the vendor range are named; a number between them finds no row.
constexpr TNamed kAuth[] = {
    {1, L"80211 Open"}, {2, L"80211 Shared Key"},  {3, L"WPA"},          {4, L"WPA-PSK"},  {5, L"WPA-NONE"},
    {6, L"RSNA"},       {7, L"RSNA-PSK"},          {8, L"WPA3"},         {9, L"WPA3-SAE"}, {10, L"OWE"},
    {11, L"WPA3-ENT"},  {kIhvStart, L"IHV-START"}, {kIhvEnd, L"IHV-END"}};
constexpr TNamed kCipher[] = {{0, L"None"},         {1, L"WEP40"},
                              {2, L"TKIP"},         {4, L"CCMP"},
                              {5, L"WEP104"},       {6, L"BIP"},
                              {8, L"GCMP"},         {9, L"GCMP-256"},
                              {10, L"CCMP-256"},    {0x100, L"WPA Use Group Key / RSN Use Group Key"},
                              {0x101, L"WEP"},      {kIhvStart, L"IHV-START"},
                              {kIhvEnd, L"IHV-END"}};
constexpr TNamed kPhy[] = {{0, L"Unknown"},
                           {1, L"FHSS"},
                           {2, L"DSSS"},
                           {3, L"IR"},
                           {4, L"802.11a"},
                           {5, L"High-rate DSSS"},
                           {6, L"IEEE 802.11g"},
                           {7, L"IEEE 802.11n"},
                           {8, L"IEEE 802.11ac"},
                           {10, L"IEEE 802.11ax"},
                           {kIhvStart, L"IHV-START"},
                           {kIhvEnd, L"IHV-END"}};

} // namespace

std::wstring_view AuthAlgorithmName(std::uint32_t AAlgorithm) {
    return Lookup(kAuth, AAlgorithm);
}

std::wstring_view CipherAlgorithmName(std::uint32_t AAlgorithm) {
    return Lookup(kCipher, AAlgorithm);
}

std::wstring_view PhyTypeName(std::uint32_t APhyType) {
    return Lookup(kPhy, APhyType);
}

std::wstring WiFiDetailText(const TWiFiConnection& AConnection, const TLocaleFormat& ALocale) {
    // Without printf, whose decimal point follows the C locale.
    char number[64];
    // Fixed form with three decimals: 2412000 kHz gives "2.412". The largest 32-bit value gives
    // about 4294.967, well inside the buffer.
    const auto end = std::to_chars(number, number + sizeof number, AConnection.FrequencyKHz / 1000000.0,
                                   std::chars_format::fixed, 3)
                         .ptr;
    std::wstring ghz;
    for (const char* c = number; c != end; ++c)
        ghz += *c == '.' ? ALocale.DecimalSeparator : static_cast<wchar_t>(*c);
    // For example, numbers 7, 4 and 8 at 2412000 kHz give "RSNA-PSK/CCMP - IEEE 802.11ac 2.412
    // GHz".
    return std::wstring(AuthAlgorithmName(AConnection.AuthAlgorithm)) + L"/" +
           std::wstring(CipherAlgorithmName(AConnection.CipherAlgorithm)) + L" - " +
           std::wstring(PhyTypeName(AConnection.PhyType)) + L" " + ghz + L" GHz";
}

std::wstring WiFiInterfaceText(const TWiFiConnection& AConnection) {
    // The CR-LF pair puts the speed on a second line.
    return AConnection.InterfaceName + L"\r\n" + std::to_wstring(AConnection.SpeedMbps) + L" Mbps";
}

std::wstring NetworkKeyCaption(const TWiFiConnection& AConnection) {
    return AConnection.SSID + L" Network Key";
}

} // namespace vantora
