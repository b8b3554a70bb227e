/*
 * Lists fixed physical disks, and optical and tape drives, by opening numbered device names and
 * querying the storage driver. FixedDisks first collects each non-removable drive's descriptor
 * facts, solid-state flag and size. It then reads every drive's temperature and power-on hours in
 * one call bounded by kDiskHealthLimitMs. Finally it merges those figures by index and adds the
 * USB version for USB disks. NVMe drives report health through the NVMe health log page; other
 * drives through the SMART attribute table. MediaDrives keeps only the devices for which
 * RemovableDriveKind names a kind.
 */
#include "platform/system/SystemDisks.h"
#include <windows.h>
#include <winioctl.h>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include "core/performance/SmartAttributes.h"
#include "core/system/BoundedCall.h"
#include "core/system/StorageDevices.h"
#include "core/text/Trim.h"
#include "platform/base/UniqueHandle.h"
#include "platform/disks/DiskTemperature.h"
#include "platform/system/UsbDevices.h"

namespace vantora {

namespace {

constexpr int kStorageBusNvme = 17;
constexpr DWORD kNvmeHealthLogPage = 2;

// A device by its name ("\\.\PhysicalDrive0", "\\.\CdRom0") without any "insert a disk" box.
TKernelHandle OpenDevice(const std::wstring& APath, DWORD AAccess) {
    // Critical-error boxes are turned off only around the open, and the earlier mode is restored,
    // so a drive without media fails quietly.
    const UINT oldMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    TKernelHandle device(CreateFileW(APath.c_str(), AAccess, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                     OPEN_EXISTING, 0, nullptr));
    SetErrorMode(oldMode);
    return device;
}

std::wstring NumberedDevice(const wchar_t* AName, int ANumber) {
    wchar_t path[40];
    // For example, (L"CdRom", 0) gives \\.\CdRom0. swprintf stops at 40 characters, which leaves
    // room for these names with any int.
    std::swprintf(path, 40, L"\\\\.\\%ls%d", AName, ANumber);
    return path;
}

std::wstring DescriptorText(const std::vector<BYTE>& ABuffer, DWORD AOffset) {
    // Offset 0 means the field is absent. An offset at or past the end of the returned data also
    // gives empty text.
    if (AOffset == 0 || AOffset >= ABuffer.size()) return {};
    std::wstring text;
    for (std::size_t i = AOffset; i < ABuffer.size() && ABuffer[i] != 0; ++i)
        text.push_back(static_cast<wchar_t>(ABuffer[i]));
    return Trim(text);
}

// What the storage device descriptor tells of a device.
struct TDeviceFacts {
    std::wstring Model, Serial;
    int Bus = 0;
    bool RemovableMedia = false;
};

std::optional<TDeviceFacts> QueryDeviceFacts(HANDLE ADevice) {
    STORAGE_PROPERTY_QUERY query{};
    query.PropertyId = StorageDeviceProperty;
    query.QueryType = PropertyStandardQuery;
    std::vector<BYTE> buffer(4096);
    DWORD returned = 0;
    if (!DeviceIoControl(ADevice, IOCTL_STORAGE_QUERY_PROPERTY, &query, sizeof query, buffer.data(),
                         static_cast<DWORD>(buffer.size()), &returned, nullptr) ||
        returned < sizeof(STORAGE_DEVICE_DESCRIPTOR))
        return std::nullopt;
    // Cut to what the driver returned, so DescriptorText never reads past its answer.
    buffer.resize(returned);
    STORAGE_DEVICE_DESCRIPTOR d;
    // Copied out of the byte buffer, so the fixed fields are read from an aligned structure.
    std::memcpy(&d, buffer.data(), sizeof d);
    TDeviceFacts facts;
    const std::wstring vendor = DescriptorText(buffer, d.VendorIdOffset);
    const std::wstring product = DescriptorText(buffer, d.ProductIdOffset);
    // For example, vendor "ATA" and product "Disk X" give "ATA Disk X". A product that already
    // starts with the vendor, or an empty vendor, keeps the product alone.
    facts.Model = vendor.empty() || product.starts_with(vendor) ? product : vendor + L" " + product;
    facts.Serial = DescriptorText(buffer, d.SerialNumberOffset);
    facts.Bus = static_cast<int>(d.BusType);
    facts.RemovableMedia = d.RemovableMedia != 0;
    return facts;
}

bool SolidState(HANDLE ADisk) {
    STORAGE_PROPERTY_QUERY query{};
    query.PropertyId = StorageDeviceSeekPenaltyProperty;
    query.QueryType = PropertyStandardQuery;
    DEVICE_SEEK_PENALTY_DESCRIPTOR seek{};
    DWORD returned = 0;
    // A disk counts as solid-state only when the query succeeds, returns the full descriptor and
    // reports no seek penalty.
    return DeviceIoControl(ADisk, IOCTL_STORAGE_QUERY_PROPERTY, &query, sizeof query, &seek, sizeof seek,
                           &returned, nullptr) &&
           returned >= sizeof seek && !seek.IncursSeekPenalty;
}

std::uint64_t DiskSize(HANDLE ADisk) {
    DISK_GEOMETRY_EX geometry{};
    DWORD returned = 0;
    // A failed geometry query gives size 0.
    if (!DeviceIoControl(ADisk, IOCTL_DISK_GET_DRIVE_GEOMETRY_EX, nullptr, 0, &geometry, sizeof geometry,
                         &returned, nullptr))
        return 0;
    return static_cast<std::uint64_t>(geometry.DiskSize.QuadPart);
}

// The NVMe health log page through the storage driver's protocol-specific query.
TNvmeHealth ReadNvmeHealth(HANDLE ADisk) {
    // The request is laid out as the query header up to AdditionalParameters, then the protocol
    // request, then room for the 512-byte page. The same buffer receives the answer.
    constexpr std::size_t kPage = 512;
    constexpr std::size_t kQuery = offsetof(STORAGE_PROPERTY_QUERY, AdditionalParameters);
    std::vector<BYTE> buffer(kQuery + sizeof(STORAGE_PROTOCOL_SPECIFIC_DATA) + kPage);
    STORAGE_PROPERTY_QUERY query{};
    query.PropertyId = StorageDeviceProtocolSpecificProperty;
    query.QueryType = PropertyStandardQuery;
    std::memcpy(buffer.data(), &query, kQuery);
    STORAGE_PROTOCOL_SPECIFIC_DATA request{};
    request.ProtocolType = ProtocolTypeNvme;
    request.DataType = NVMeDataTypeLogPage;
    request.ProtocolDataRequestValue = kNvmeHealthLogPage;
    // Asks for the page right after the protocol request, counted from the request's start.
    request.ProtocolDataOffset = sizeof(STORAGE_PROTOCOL_SPECIFIC_DATA);
    request.ProtocolDataLength = kPage;
    std::memcpy(buffer.data() + kQuery, &request, sizeof request);
    DWORD returned = 0;
    if (!DeviceIoControl(ADisk, IOCTL_STORAGE_QUERY_PROPERTY, buffer.data(),
                         static_cast<DWORD>(buffer.size()), buffer.data(), static_cast<DWORD>(buffer.size()),
                         &returned, nullptr) ||
        returned < sizeof(STORAGE_PROTOCOL_DATA_DESCRIPTOR))
        return {};
    STORAGE_PROTOCOL_DATA_DESCRIPTOR answer;
    std::memcpy(&answer, buffer.data(), sizeof answer);
    // The page sits at the offset counted from the protocol data's start, within what was returned.
    const std::size_t start = offsetof(STORAGE_PROTOCOL_DATA_DESCRIPTOR, ProtocolSpecificData) +
                              answer.ProtocolSpecificData.ProtocolDataOffset;
    const std::size_t length = answer.ProtocolSpecificData.ProtocolDataLength;
    // Both the start and the length must lie within the returned bytes; if not, the figures are
    // empty. For example, with returned 560 and a start of 48, a length of 512 fits exactly.
    if (start > returned || length > returned - start) return {};
    return ParseNvmeHealthLog(std::span<const std::uint8_t>(buffer.data() + start, length));
}

// The drive's temperature and power-on hours; zeros when it does not answer (without elevation SMART is
// access denied, and always under Wine).
TNvmeHealth ReadDiskHealth(int ANumber, bool ANvme) {
    const std::wstring path = NumberedDevice(L"PhysicalDrive", ANumber);
    if (ANvme) {
        // NVMe drives are opened without access rights for the protocol query. The SMART path
        // below opens with read and write access.
        const TKernelHandle disk = OpenDevice(path, 0);
        return disk ? ReadNvmeHealth(disk.Get()) : TNvmeHealth{};
    }
    const TKernelHandle disk = OpenDevice(path, GENERIC_READ | GENERIC_WRITE);
    if (!disk) return {};
    const std::vector<std::uint8_t> table = ReadSmartAttributeTable(disk.Get());
    // Both figures come from the same attribute table; an empty table leaves whatever the two
    // functions give for it.
    return {SmartTemperature(table), SmartPowerOnHours(table)};
}

} // namespace

std::vector<TSIDisk> FixedDisks() {
    struct TFound {
        TSIDisk Disk;
        int Number;
        int Bus;
    };
    std::vector<TFound> found;
    // Physical drives are numbered from 0; a gap ends the list only after a few misses (a removed disk).
    for (int n = 0, misses = 0; n < 32 && misses < 4; ++n) {
        const TKernelHandle disk = OpenDevice(NumberedDevice(L"PhysicalDrive", n), 0);
        if (!disk) {
            ++misses;
            continue;
        }
        misses = 0;
        const auto facts = QueryDeviceFacts(disk.Get());
        // Drives whose descriptor cannot be read, and drives with removable media, are left out.
        // Because they opened, they still reset the miss count.
        if (!facts || facts->RemovableMedia) continue;
        TSIDisk d{.Model = facts->Model, .Serial = facts->Serial, .Bus = StorageBusName(facts->Bus)};
        d.SolidState = SolidState(disk.Get());
        d.SizeBytes = DiskSize(disk.Get());
        found.push_back({std::move(d), n, facts->Bus});
    }
    // The health reads after the descriptors, all on one thread (starting one cost about 40 ms under Wine
    // here, as much as the rest of the disks' part), given kDiskHealthLimitMs together: a drive that does
    // not answer leaves every disk's figures empty for this pass.
    std::vector<std::pair<int, bool>> drives;
    // Only each drive's number and NVMe flag go into the bounded call, copied by value, so it
    // shares nothing with found.
    for (const TFound& f : found)
        drives.emplace_back(f.Number, f.Bus == kStorageBusNvme);
    // With no drives the call is not made at all.
    const auto health =
        drives.empty()
            ? std::nullopt
            : CallWithin<std::vector<TNvmeHealth>>(std::chrono::milliseconds(kDiskHealthLimitMs), [drives] {
                  std::vector<TNvmeHealth> figures;
                  for (const auto& [number, nvme] : drives)
                      figures.push_back(ReadDiskHealth(number, nvme));
                  return figures;
              });
    std::vector<TSIDisk> disks;
    // drives was built in the same order as found, so entry i of health belongs to disk i. When
    // health has no value, or has too few entries, the figures keep their defaults.
    for (std::size_t i = 0; i < found.size(); ++i) {
        TSIDisk& d = found[i].Disk;
        if (health && i < health->size()) {
            d.Temperature = (*health)[i].Temperature;
            d.PowerOnHours = (*health)[i].PowerOnHours;
        }
        // The USB version is looked up by serial, and only for disks on the USB bus.
        if (d.Bus == L"USB")
            if (const auto usb = UsbVersionOfSerial(d.Serial)) {
                d.UsbMajor = usb->Major;
                d.UsbMinor = usb->Minor;
            }
        disks.push_back(std::move(d));
    }
    return disks;
}

std::vector<TSIMediaDrive> MediaDrives() {
    std::vector<TSIMediaDrive> drives;
    for (const wchar_t* name : {L"CdRom", L"Tape"})
        for (int n = 0, misses = 0; n < 16 && misses < 2; ++n) {
            const TKernelHandle device = OpenDevice(NumberedDevice(name, n), 0);
            if (!device) {
                ++misses;
                continue;
            }
            misses = 0;
            STORAGE_DEVICE_NUMBER number{};
            DWORD returned = 0;
            // A device that cannot report its number is skipped; that answer supplies the device
            // type RemovableDriveKind needs.
            if (!DeviceIoControl(device.Get(), IOCTL_STORAGE_GET_DEVICE_NUMBER, nullptr, 0, &number,
                                 sizeof number, &returned, nullptr))
                continue;
            const auto facts = QueryDeviceFacts(device.Get());
            if (!facts) continue;
            // A null kind means the device type and bus are not listed.
            if (const wchar_t* kind = RemovableDriveKind(number.DeviceType, facts->Bus))
                drives.push_back({kind, facts->Model});
        }
    return drives;
}

} // namespace vantora
