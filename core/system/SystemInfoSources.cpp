#include "core/system/SystemInfoSources.h"
#include <exception>
#include "core/text/Utf8.h"

namespace vantora {

namespace {

template <typename Fn> void Guarded(TSystemInventory& AInv, const wchar_t* APart, Fn AFn) {
    try {
        AFn();
    } catch (const std::exception& e) {
        AInv.Errors.push_back(std::wstring(APart) + L": " + WideFromUtf8(e.what()));
    } catch (...) {
        AInv.Errors.push_back(std::wstring(APart) + L": unknown error");
    }
}

} // namespace

TSystemInventory CollectInventory(ISystemInfoSources& S) {
    TSystemInventory inv;
    Guarded(inv, L"SMBIOS", [&] { inv.Smbios = ParseSmbios(S.SmbiosTable()); });
    Guarded(inv, L"Firmware", [&] { inv.Firmware = S.FirmwareStrings(); });
    Guarded(inv, L"Processor", [&] { inv.Processor = S.Processor(); });
    Guarded(inv, L"Memory", [&] { inv.InstalledMemory = S.InstalledMemory(); });
    Guarded(inv, L"Graphics", [&] { inv.Graphics = S.Graphics(); });
    Guarded(inv, L"Disks", [&] { inv.Disks = S.Disks(); });
    Guarded(inv, L"Network", [&] { S.NetworkAdapter(inv.NetworkAdapter, inv.NetworkAddress); });
    Guarded(inv, L"Sound", [&] { inv.SoundCard = S.SoundCard(); });
    Guarded(inv, L"Monitors", [&] { inv.Monitors = S.Monitors(); });
    Guarded(inv, L"Machine", [&] { inv.Machine = S.Machine(); });
    Guarded(inv, L"Operating System", [&] { inv.OS = S.OperatingSystem(); });
    Guarded(inv, L"TimeZone", [&] { inv.TimeZone = S.TimeZone(); });
    Guarded(inv, L"Security", [&] {
        inv.Security = S.SecurityProducts();
        inv.UserAccountControl = S.UserAccountControl();
        inv.Virtualization = S.Virtualization();
    });
    // The processor's name and figures from the firmware where the system's own are missing.
    TSIProcessor& p = inv.Processor;
    if (p.Name.empty()) p.Name = inv.Smbios.ProcessorVersion;
    if (p.MHz == 0) p.MHz = inv.Smbios.ProcessorMaxMHz;
    if (p.Cores == 0) p.Cores = inv.Smbios.ProcessorCores;
    if (p.Threads == 0) p.Threads = inv.Smbios.ProcessorThreads;
    return inv;
}

} // namespace vantora
