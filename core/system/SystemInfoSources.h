#pragma once
// Where the inventory reads each of its parts. The system's implementation lives in platform/system; a
// source the system lacks (under Wine: the security centre, the firmware's TPM, disk properties) leaves its
// part empty and never fails the pass. Each call may block (firmware tables, instrumentation, devices), so
// the inventory is gathered on a background task only.
#include <cstdint>
#include <stop_token>
#include <string>
#include <vector>
#include "core/system/SystemInventory.h"

namespace vantora {

class ISystemInfoSources {
public:
    virtual ~ISystemInfoSources() = default;
    // The raw SMBIOS table with its 8-byte header; empty when the firmware offers none.
    virtual std::vector<std::uint8_t> SmbiosTable() = 0;
    virtual TSIFirmwareStrings FirmwareStrings() = 0;
    virtual TSIProcessor Processor() = 0;
    virtual std::uint64_t InstalledMemory() = 0;
    virtual std::vector<TSIDisplayAdapter> Graphics() = 0;
    // The fixed disks with their health figures (each drive's SMART read bounded in time).
    virtual std::vector<TSIDisk> Disks() = 0;
    virtual std::vector<TSIMediaDrive> MediaDrives() = 0;
    virtual TSITpm Tpm() = 0;
    // The adapter of the machine's primary address: its name and the address.
    virtual void NetworkAdapter(std::wstring& AName, std::wstring& AAddress) = 0;
    virtual std::wstring SoundCard() = 0;
    virtual std::vector<TSIMonitor> Monitors() = 0;
    virtual TSIMachine Machine() = 0;
    virtual TSIOperatingSystem OperatingSystem() = 0;
    // The operating system's licence and user counts (asked of the instrumentation service).
    virtual void UserCounts(std::wstring& ALicenses, std::wstring& AUsers) = 0;
    // The Microsoft account the user is signed in with; empty when none.
    virtual std::wstring SignedInAccount() = 0;
    virtual TSITimeZone TimeZone() = 0;
    virtual std::vector<TSISecurityProduct> SecurityProducts() = 0;
    virtual std::optional<bool> UserAccountControl() = 0;
    virtual std::optional<bool> Virtualization() = 0;
};

// One pass over every source of the scope. A source that throws leaves its part empty; its message is kept in
// the inventory's Errors and the pass goes on with the next source. A stop request ends the pass before the
// next source (the window closing does not wait for the slow ones).
TSystemInventory CollectInventory(ISystemInfoSources& ASources,
                                  TInventoryScope AScope = TInventoryScope::Full, std::stop_token AStop = {});

} // namespace vantora
