/*
 * Turns values that devices report into display text: bus type names by table index, the kind of
 * optical and tape drives on SCSI to SATA buses, BCD USB versions, and the serial at the end of a
 * USB instance id. SameDeviceSerial compares that serial with a disk's serial.
 */
#include "core/system/StorageDevices.h"
#include <iterator>
#include "core/text/CaseFold.h"
#include "core/text/Trim.h"

namespace vantora {

std::wstring StorageBusName(int ABusType) {
    static constexpr const wchar_t* kNames[] = {
        L"",    L"SCSI", L"ATAPI", L"ATA", L"1394",    L"SSA",     L"Fibre",  L"USB",  L"RAID", L"iSCSI",
        L"SAS", L"SATA", L"SD",    L"MMC", L"Virtual", L"Virtual", L"Spaces", L"NVMe", L"SCM",  L"UFS"};
    // The type indexes the table directly, so negative or past-the-end types give empty; types 14
    // and 15 both read "Virtual".
    if (ABusType < 0 || ABusType >= static_cast<int>(std::size(kNames))) return {};
    return kNames[ABusType];
}

const wchar_t* RemovableDriveKind(std::uint32_t ADeviceType, int ABusType) {
    constexpr int kFirstBus = 1 /* SCSI */, kLastBus = 11 /* SATA */;
    if (ABusType < kFirstBus || ABusType > kLastBus) return nullptr;
    switch (ADeviceType) {
    case 0x02:
        return L"CD-ROM"; // FILE_DEVICE_CD_ROM
    case 0x1F:
        return L"Tape"; // FILE_DEVICE_TAPE
    case 0x33:
        return L"DVD"; // FILE_DEVICE_DVD
    default:
        return nullptr;
    }
}

std::optional<TUsbVersion> UsbVersionFromBcd(std::uint16_t ABcd) {
    // Four BCD digits: 0x0210 splits into 0, 2, 1 and 0, giving 2.1. The last digit is checked but
    // not kept.
    const int tens = ABcd >> 12, ones = (ABcd >> 8) & 0xF, minor = (ABcd >> 4) & 0xF, sub = ABcd & 0xF;
    if (tens > 9 || ones > 9 || minor > 9 || sub > 9) return std::nullopt;
    const int major = tens * 10 + ones;
    if (major == 0) return std::nullopt;
    return TUsbVersion{major, minor};
}

std::wstring UsbSerialFromInstanceId(std::wstring_view AInstanceId) {
    const std::size_t slash = AInstanceId.rfind(L'\\');
    if (slash == std::wstring_view::npos) return {};
    const std::wstring_view last = AInstanceId.substr(slash + 1);
    // A last part holding '&' was made up by the system. An id ending in a backslash has an empty
    // last part, so its serial is empty.
    if (last.find(L'&') != std::wstring_view::npos) return {};
    return std::wstring(last);
}

bool SameDeviceSerial(std::wstring_view ADisk, std::wstring_view AUsb) {
    const std::wstring_view disk = TrimView(ADisk), usb = TrimView(AUsb);
    return !disk.empty() && SameTextNoCase(disk, usb);
}

} // namespace vantora
