/*
 * Reads a disk's SMART attribute table from the physical drive behind a volume, using the SMART
 * receive request first and ATA pass-through second. Each reader returns the raw attribute bytes,
 * or nothing on failure. TSmartTemperatureSource passes those bytes to SmartTemperature, while
 * ReadSmartAttributeTable returns them as they are.
 */
#include "platform/disks/DiskTemperature.h"
#include <windows.h>
#include <winioctl.h>
#include <ntddscsi.h>
#include <cstddef>
#include <cstring>
#include <vector>
#include "core/performance/SmartAttributes.h"
#include "platform/base/UniqueHandle.h"

namespace vantora {

namespace {

constexpr BYTE kSmartCylinderLow = 0x4F, kSmartCylinderHigh = 0xC2;

// The physical drive that holds the volume ADrive, opened for the SMART commands.
TKernelHandle OpenPhysicalDrive(const std::wstring& ADrive) {
    // Only the first two characters are used, so "C:\" opens "\\.\C:".
    const std::wstring volume = L"\\\\.\\" + ADrive.substr(0, 2);
    // Suppresses the "insert a disk" boxes of removable drives without media.
    const UINT oldMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    TKernelHandle handle(CreateFileW(volume.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                     OPEN_EXISTING, 0, nullptr));
    SetErrorMode(oldMode);
    if (!handle) return {};
    STORAGE_DEVICE_NUMBER number{};
    DWORD got = 0;
    if (!DeviceIoControl(handle.Get(), IOCTL_STORAGE_GET_DEVICE_NUMBER, nullptr, 0, &number, sizeof(number),
                         &got, nullptr))
        return {};
    // A volume on disk 0 gives "\\.\PhysicalDrive0", which is opened for reading and writing so
    // the SMART requests can go through it.
    const std::wstring drive = L"\\\\.\\PhysicalDrive" + std::to_wstring(number.DeviceNumber);
    return TKernelHandle(CreateFileW(drive.c_str(), GENERIC_READ | GENERIC_WRITE,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr));
}

std::vector<std::uint8_t> ReadBySmartCommand(HANDLE ADrive) {
    SENDCMDINPARAMS in{};
    in.cBufferSize = READ_ATTRIBUTE_BUFFER_SIZE;
    in.irDriveRegs.bFeaturesReg = READ_ATTRIBUTES;
    in.irDriveRegs.bSectorCountReg = 1;
    in.irDriveRegs.bSectorNumberReg = 1;
    in.irDriveRegs.bCylLowReg = kSmartCylinderLow;
    in.irDriveRegs.bCylHighReg = kSmartCylinderHigh;
    in.irDriveRegs.bDriveHeadReg = 0xA0;
    in.irDriveRegs.bCommandReg = SMART_CMD;
    std::vector<BYTE> out(sizeof(SENDCMDOUTPARAMS) + READ_ATTRIBUTE_BUFFER_SIZE);
    DWORD got = 0;
    // SENDCMDINPARAMS ends in a one-byte buffer that carries no input here, so it is left out of
    // the size.
    if (!DeviceIoControl(ADrive, SMART_RCV_DRIVE_DATA, &in, sizeof(in) - 1, out.data(),
                         static_cast<DWORD>(out.size()), &got, nullptr))
        return {};
    const std::size_t data = offsetof(SENDCMDOUTPARAMS, bBuffer);
    // Only the bytes the driver wrote past the output header are returned; a reply no longer than
    // the header gives an empty table.
    if (got <= data || got > out.size()) return {};
    return {out.begin() + static_cast<std::ptrdiff_t>(data), out.begin() + static_cast<std::ptrdiff_t>(got)};
}

std::vector<std::uint8_t> ReadByAtaPassThrough(HANDLE ADrive) {
    struct {
        ATA_PASS_THROUGH_EX Header;
        BYTE Data[kSmartDataSize];
    } request{};
    request.Header.Length = sizeof(ATA_PASS_THROUGH_EX);
    request.Header.AtaFlags = ATA_FLAGS_DATA_IN;
    request.Header.DataTransferLength = kSmartDataSize;
    request.Header.TimeOutValue = 3;
    request.Header.DataBufferOffset = offsetof(decltype(request), Data);
    // The task-file bytes repeat the SMART request's registers above, in the same order.
    request.Header.CurrentTaskFile[0] = READ_ATTRIBUTES;
    request.Header.CurrentTaskFile[1] = 1;
    request.Header.CurrentTaskFile[2] = 1;
    request.Header.CurrentTaskFile[3] = kSmartCylinderLow;
    request.Header.CurrentTaskFile[4] = kSmartCylinderHigh;
    request.Header.CurrentTaskFile[5] = 0xA0;
    request.Header.CurrentTaskFile[6] = SMART_CMD;
    DWORD got = 0;
    // One structure serves as both input and output, so the attribute bytes land in Data.
    if (!DeviceIoControl(ADrive, IOCTL_ATA_PASS_THROUGH, &request, sizeof(request), &request, sizeof(request),
                         &got, nullptr))
        return {};
    // The whole Data array is returned, whatever byte count came back.
    return {std::begin(request.Data), std::end(request.Data)};
}

class TSmartTemperatureSource : public IDiskTemperatureSource {
public:
    int ReadTemperature(const std::wstring& ADrive) override {
        if (ADrive.size() < 2) return 0;
        const TKernelHandle drive = OpenPhysicalDrive(ADrive);
        if (!drive) return 0;
        const int t = SmartTemperature(ReadBySmartCommand(drive.Get()));
        // A zero from the first reader's table leads to a second try through pass-through; 0 is
        // also returned for a name shorter than two characters or a drive that cannot be opened.
        return t ? t : SmartTemperature(ReadByAtaPassThrough(drive.Get()));
    }
};

} // namespace

std::vector<std::uint8_t> ReadSmartAttributeTable(void* APhysicalDrive) {
    std::vector<std::uint8_t> table = ReadBySmartCommand(APhysicalDrive);
    // Unlike the temperature path, this falls back only when the first reader returned no bytes at
    // all.
    return table.empty() ? ReadByAtaPassThrough(APhysicalDrive) : table;
}

std::shared_ptr<IDiskTemperatureSource> CreateSmartTemperatureSource() {
    return std::make_shared<TSmartTemperatureSource>();
}

} // namespace vantora
