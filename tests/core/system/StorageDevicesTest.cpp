/*
 * Checks the small helpers behind storage device listing. They map bus numbers to names, decide
 * which device types count as removable drives on which buses, read USB versions from BCD words,
 * and extract and match serials from USB instance IDs.
 */
#include <gtest/gtest.h>
#include <string>
#include "core/system/StorageDevices.h"

namespace vantora::storage_devices_test {

TEST(StorageDevices, BusNamesFollowTheDescriptorsBusType) {
    // Unlisted, negative and out-of-range bus numbers all give an empty name.
    const std::pair<int, const wchar_t*> cases[] = {{0, L""},      {1, L"SCSI"},  {3, L"ATA"},  {7, L"USB"},
                                                    {11, L"SATA"}, {17, L"NVMe"}, {19, L"UFS"}, {20, L""},
                                                    {-1, L""},     {0x7F, L""}};
    for (const auto& [bus, name] : cases)
        EXPECT_EQ(StorageBusName(bus), name) << bus;
}

TEST(StorageDevices, DriveKindsOnlyOnTheBusesSuchDrivesUse) {
    struct TCase {
        std::uint32_t Type;
        int Bus;
        const wchar_t* Kind;
    };
    // A kind comes back only for a recognised type on a bus that such drives use. The same types
    // on an unknown, SD or NVMe bus give null.
    const TCase cases[] = {
        {0x02, 2, L"CD-ROM"}, {0x33, 11, L"DVD"},  {0x1F, 1, L"Tape"},  {0x33, 7, L"DVD"}, // a USB DVD drive
        {0x07, 11, nullptr},                                                               // a disk
        {0x02, 0, nullptr},   {0x02, 12, nullptr}, {0x33, 17, nullptr}, // unknown bus, SD, NVMe
    };
    for (const TCase& c : cases) {
        const wchar_t* kind = RemovableDriveKind(c.Type, c.Bus);
        if (c.Kind)
            EXPECT_STREQ(kind, c.Kind) << c.Type << " on " << c.Bus;
        else
            EXPECT_EQ(kind, nullptr) << c.Type << " on " << c.Bus;
    }
}

TEST(StorageDevices, UsbVersionFromBinaryCodedDecimal) {
    // The major version is the high byte read as BCD, so 0x10 gives 10. The minor version is the
    // high nibble of the low byte, so 0x0210 gives 2.1.
    EXPECT_EQ(UsbVersionFromBcd(0x0200), (TUsbVersion{2, 0}));
    EXPECT_EQ(UsbVersionFromBcd(0x0210), (TUsbVersion{2, 1}));
    EXPECT_EQ(UsbVersionFromBcd(0x0320), (TUsbVersion{3, 2}));
    EXPECT_EQ(UsbVersionFromBcd(0x0110), (TUsbVersion{1, 1}));
    EXPECT_EQ(UsbVersionFromBcd(0x1000), (TUsbVersion{10, 0}));
    // A zero major version, or any nibble above 9, makes the word invalid.
    EXPECT_FALSE(UsbVersionFromBcd(0));
    EXPECT_FALSE(UsbVersionFromBcd(0x0010)); // no major version
    EXPECT_FALSE(UsbVersionFromBcd(0x02A0)); // not decimal
    EXPECT_FALSE(UsbVersionFromBcd(0xFFFF));
}

TEST(StorageDevices, SerialFromAUsbInstanceIdAndItsMatch) {
    // The serial is the third backslash-separated segment.
    EXPECT_EQ(UsbSerialFromInstanceId(L"USB\\VID_0781&PID_5583\\4C530001230314115085"),
              L"4C530001230314115085");
    // Made up by the system for a device without a serial.
    EXPECT_EQ(UsbSerialFromInstanceId(L"USB\\VID_046D&PID_C52B\\5&2A0F1C3&0&3"), L"");
    // Too few segments, or an empty last segment, give no serial.
    EXPECT_EQ(UsbSerialFromInstanceId(L"USB"), L"");
    EXPECT_EQ(UsbSerialFromInstanceId(L"USB\\VID_0781&PID_5583\\"), L"");

    // Matching ignores surrounding spaces and letter case but not a missing character. Two blank
    // serials never match.
    EXPECT_TRUE(SameDeviceSerial(L"  4c530001230314115085 ", L"4C530001230314115085"));
    EXPECT_FALSE(SameDeviceSerial(L"4C53000123031411508", L"4C530001230314115085"));
    EXPECT_FALSE(SameDeviceSerial(L"", L""));
    EXPECT_FALSE(SameDeviceSerial(L"  ", L""));
}

} // namespace vantora::storage_devices_test
