#pragma once
// The temperature a drive reports through SMART. A read may block for as long as the drive takes to answer,
// so callers run it off the UI thread (engine/DiskTemperatureReader.h).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vantora {

class IDiskTemperatureSource {
public:
    virtual ~IDiskTemperatureSource() = default;
    // °C of the physical disk that holds the volume ADrive ("C:"); 0 when the drive reports none or cannot
    // be asked (access denied, as under Wine, or no SMART).
    virtual int ReadTemperature(const std::wstring& ADrive) = 0;
};

// SMART through the disk's device: first the SMART "read attributes" command, then the same command through
// ATA pass-through.
std::shared_ptr<IDiskTemperatureSource> CreateSmartTemperatureSource();

// The SMART attribute table of a physical drive opened for reading and writing, by the same two commands;
// empty when the drive answers neither (access denied without elevation, and always under Wine).
std::vector<std::uint8_t> ReadSmartAttributeTable(void* APhysicalDrive /* HANDLE */);

} // namespace vantora
