#pragma once
// What the storage and USB devices report, decoded for the System page: the bus of a storage device
// descriptor, the drive kind of a device number, the USB version of a device descriptor and the serial
// number in a USB device's instance id.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vantora {

// The name of a storage bus type (STORAGE_BUS_TYPE: 1 "SCSI" ... 17 "NVMe"); empty for 0 and unknown types.
std::wstring StorageBusName(int ABusType);

// "CD-ROM", "Tape" or "DVD" for a device type of the device number (2, 31, 51) on a bus of type 1 to 11
// (SCSI to SATA: the buses such drives attach to); nullptr for anything else.
const wchar_t* RemovableDriveKind(std::uint32_t ADeviceType, int ABusType);

struct TUsbVersion {
    int Major = 0, Minor = 0;
    bool operator==(const TUsbVersion&) const = default;
};

// The USB version of a device descriptor's bcdUSB (0x0210 -> 2.1, 0x0320 -> 3.2); nothing for 0 or a value
// that is not binary-coded decimal.
std::optional<TUsbVersion> UsbVersionFromBcd(std::uint16_t ABcd);

// The serial number a USB device's instance id ends with ("USB\VID_0781&PID_5583\4C530001" ->
// "4C530001"); empty when the system made the last part up because the device has no serial (it then
// holds '&': "5&2A0F1C3&0&3").
std::wstring UsbSerialFromInstanceId(std::wstring_view AInstanceId);

// A disk's serial as its descriptor gives it and a USB device's serial name the same device: equal without
// regard to case or surrounding blanks, neither empty.
bool SameDeviceSerial(std::wstring_view ADisk, std::wstring_view AUsb);

} // namespace vantora
