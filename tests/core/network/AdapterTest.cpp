// The adapter tables of the Network page: interface types and icons, MAC, speed and mask texts.
#include "core/network/Adapter.h"
#include <gtest/gtest.h>

using namespace vantora;

TEST(Adapter, TypesAndIconsFollowTheInterfaceTypeOnlyWhenConnected) {
    struct TCase {
        std::uint32_t IfType;
        std::optional<TAdapterType> Type;
        std::int32_t Image;
    };
    // Several interface types share an icon (7 for Ethernet and token ring, 8 for 802.11 and
    // 802.16, 12 for both WWAN types); unlisted numbers such as 53 and 0 give no type and icon 0.
    const TCase cases[] = {
        {1, atOther, 1},
        {6, atEthernet, 7},
        {9, atTokenRing, 7},
        {15, atFDDI, 9},
        {23, atPPP, 2},
        {24, atLoopback, 10},
        {37, atATM, 3},
        {71, atIEEE80211, 8},
        {131, atTunnel, 11},
        {144, atIEEE1394, 4},
        {237, atIEEE80216_WMAN, 8},
        {243, atWWANPP, 12},
        {244, atWWANPP2, 12},
        {53, std::nullopt, 0},
        {0, std::nullopt, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.IfType);
        EXPECT_EQ(AdapterTypeOf(c.IfType), c.Type);
        // Operational and connected both count as connected for choosing the icon.
        EXPECT_EQ(AdapterImageIndex(c.IfType, aosOperational), c.Image);
        EXPECT_EQ(AdapterImageIndex(c.IfType, aosConnected), c.Image);
        // Below "connected" every adapter shows icon 0.
        for (auto status : {aosNonOperational, aosUnreachable, aosDisconnected, aosConnecting})
            EXPECT_EQ(AdapterImageIndex(c.IfType, status), 0);
    }
    EXPECT_EQ(OperationalStatusOf(5), aosOperational);
    EXPECT_EQ(OperationalStatusOf(7), aosNonOperational);
    EXPECT_TRUE(AdapterConnected(aosConnected));
    // Connecting is not yet connected, which is why it shows icon 0 above.
    EXPECT_FALSE(AdapterConnected(aosConnecting));
}

TEST(Adapter, Texts) {
    const std::uint8_t mac[] = {0x00, 0x1A, 0x2b, 0xF0, 0x0d, 0xFF};
    // Bytes print as lowercase two-digit hex joined by colons; an empty span gives empty text.
    EXPECT_EQ(FormatMacAddress(mac), L"00:1a:2b:f0:0d:ff");
    EXPECT_EQ(FormatMacAddress({}), L"");

    // Bits per second are divided by a million and truncated, so 54,500,000 shows as 54; zero
    // prints nothing.
    EXPECT_EQ(FormatLinkSpeed(10'000'000'000ull), L"10000 Mbps");
    EXPECT_EQ(FormatLinkSpeed(100'000'000), L"100 Mbps");
    EXPECT_EQ(FormatLinkSpeed(54'500'000), L"54 Mbps");
    EXPECT_EQ(FormatLinkSpeed(0), L"");

    EXPECT_EQ(IPv4MaskOfPrefix(24), L"255.255.255.0");
    EXPECT_EQ(IPv4MaskOfPrefix(8), L"255.0.0.0");
    // Prefix 20 fills two octets and the top four bits of the third, giving 0xF0 = 240.
    EXPECT_EQ(IPv4MaskOfPrefix(20), L"255.255.240.0");
    EXPECT_EQ(IPv4MaskOfPrefix(0), L"0.0.0.0");
    EXPECT_EQ(IPv4MaskOfPrefix(32), L"255.255.255.255");
    // Prefixes above 32 give the same mask as 32.
    EXPECT_EQ(IPv4MaskOfPrefix(40), L"255.255.255.255");
}

TEST(Adapter, DetailRowsListEveryAddressInOrder) {
    TAdapter a;
    a.Description = L"Fast NIC";
    a.Alias = L"Ethernet 2";
    a.MACAddress = L"00:11:22:33:44:55";
    a.MTU = 1500;
    a.MaxSpeed = 10'000'000'000ull;
    a.Typ = atEthernet;
    a.DHCPEnabled = true;
    a.IPv4Address = {{L"192.168.1.5", L"255.255.255.0"}, {L"10.0.0.5", L"255.0.0.0"}};
    a.Gateways_v4 = {L"192.168.1.1"};
    a.DNSServers_v4 = {L"192.168.1.1", L"8.8.4.4"};
    a.IPv6Address = {{L"fe80::1", L"64"}};
    a.DNSServers_v6 = {L"fec0::1"};
    // Rows keep a fixed order: each IPv4 address row is followed by its mask row, and each list
    // entry gets its own row under a repeated label. An unset scalar such as the DNS suffix still
    // gets an empty row, while empty lists give none.
    const std::vector<TAdapterDetailRow> expected = {
        {L"Description", L"Fast NIC"},
        {L"Alias", L"Ethernet 2"},
        {L"MAC Address", L"00:11:22:33:44:55"},
        {L"MTU", L"1500"},
        {L"Link speed", L"10000 Mbps"},
        {L"Type", L"Ethernet"},
        {L"DNS connection suffix", L""},
        {L"DHCP Enabled", L"Yes"},
        {L"IPv4", L"192.168.1.5"},
        {L"IPv4 Mask", L"255.255.255.0"},
        {L"IPv4", L"10.0.0.5"},
        {L"IPv4 Mask", L"255.0.0.0"},
        {L"IPv4 Default Gateway", L"192.168.1.1"},
        {L"IPv4 DNS Server", L"192.168.1.1"},
        {L"IPv4 DNS Server", L"8.8.4.4"},
        {L"Link-local IPv6", L"fe80::1"},
        {L"IPv6 DNS Server", L"fec0::1"},
    };
    EXPECT_EQ(AdapterDetailRows(a), expected);
}
