#pragma once
// The connected wireless network as the Wi-Fi panel shows it, the source it comes from (the system's WLAN
// functions, or a test's fake), and the panel's texts.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include "core/text/LocaleFormat.h"

namespace vantora {

struct TWiFiConnection {
    std::wstring SSID;
    std::wstring InterfaceName;
    std::wstring InterfaceGuid; // the key of the interface's profiles
    std::wstring ProfileName;
    std::uint32_t AuthAlgorithm = 0;   // the platform's 802.11 authentication algorithm number
    std::uint32_t CipherAlgorithm = 0; // the platform's 802.11 cipher algorithm number
    std::uint32_t PhyType = 0;         // the platform's 802.11 PHY type number
    std::uint32_t FrequencyKHz = 0;    // channel centre frequency
    std::uint32_t SpeedMbps = 0;       // link speed
};

class IWiFiSource {
public:
    virtual ~IWiFiSource() = default;
    // Whether the machine has the WLAN service at all (Wine has not).
    virtual bool Available() = 0;
    // The network a wireless interface is connected to, with a saved profile of that SSID on that
    // interface; nothing when there is none.
    virtual std::optional<TWiFiConnection> ConnectedNetwork() = 0;
    // The key of the connection's profile in plain text; nothing when it cannot be read (the system hands
    // it out to elevated callers only).
    virtual std::optional<std::wstring> ProfileKey(const TWiFiConnection& AConnection) = 0;
};

// "80211 Open", "WPA-PSK", "RSNA-PSK" ...; empty for a number the platform does not define.
std::wstring_view AuthAlgorithmName(std::uint32_t AAlgorithm);
// "None", "TKIP", "CCMP" ...
std::wstring_view CipherAlgorithmName(std::uint32_t AAlgorithm);
// "802.11a", "IEEE 802.11n" ...
std::wstring_view PhyTypeName(std::uint32_t APhyType);

// "%s/%s - %s %1.3f GHz": authentication, cipher, PHY and the frequency in GHz.
std::wstring WiFiDetailText(const TWiFiConnection& AConnection, const TLocaleFormat& ALocale);
// The interface name, a line break and "%d Mbps".
std::wstring WiFiInterfaceText(const TWiFiConnection& AConnection);
// The caption of the key's box: the SSID and " Network Key".
std::wstring NetworkKeyCaption(const TWiFiConnection& AConnection);

} // namespace vantora
