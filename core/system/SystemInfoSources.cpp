/*
 * Fills one inventory by asking each source in turn. Each call is wrapped by Guarded, so a source
 * that throws records an error and the pass continues with the next one. A stop request is checked
 * before each source. The Quick scope skips the TPM, security products, user counts and signed-in
 * account. After all sources have run, processor fields the system left empty are filled from the
 * parsed SMBIOS data.
 */
#include "core/system/SystemInfoSources.h"
#include <exception>
#include "core/text/Utf8.h"

namespace vantora {

namespace {

template <typename Fn>
void Guarded(TSystemInventory& AInv, const std::stop_token& AStop, const wchar_t* APart, Fn AFn) {
    // The stop check comes before each part, so a part that is already running finishes but no
    // later part starts.
    if (AStop.stop_requested()) return;
    try {
        AFn();
    } catch (const std::exception& e) {
        // The message is tagged with its part, e.g. "Disks: " followed by the exception's UTF-8
        // text converted to wide text.
        AInv.Errors.push_back(std::wstring(APart) + L": " + WideFromUtf8(e.what()));
    } catch (...) {
        AInv.Errors.push_back(std::wstring(APart) + L": unknown error");
    }
}

} // namespace

TSystemInventory CollectInventory(ISystemInfoSources& S, TInventoryScope AScope, std::stop_token AStop) {
    TSystemInventory inv;
    inv.Scope = AScope;
    const bool full = AScope == TInventoryScope::Full;
    Guarded(inv, AStop, L"SMBIOS", [&] { inv.Smbios = ParseSmbios(S.SmbiosTable()); });
    Guarded(inv, AStop, L"Firmware", [&] { inv.Firmware = S.FirmwareStrings(); });
    Guarded(inv, AStop, L"Processor", [&] { inv.Processor = S.Processor(); });
    Guarded(inv, AStop, L"Memory", [&] { inv.InstalledMemory = S.InstalledMemory(); });
    Guarded(inv, AStop, L"Graphics", [&] { inv.Graphics = S.Graphics(); });
    Guarded(inv, AStop, L"TPM", [&] {
        if (full) inv.Tpm = S.Tpm();
    });
    Guarded(inv, AStop, L"Disks", [&] { inv.Disks = S.Disks(); });
    Guarded(inv, AStop, L"Drives", [&] { inv.MediaDrives = S.MediaDrives(); });
    Guarded(inv, AStop, L"Network", [&] { S.NetworkAdapter(inv.NetworkAdapter, inv.NetworkAddress); });
    Guarded(inv, AStop, L"Sound", [&] { inv.SoundCard = S.SoundCard(); });
    Guarded(inv, AStop, L"Monitors", [&] { inv.Monitors = S.Monitors(); });
    Guarded(inv, AStop, L"Machine", [&] { inv.Machine = S.Machine(); });
    Guarded(inv, AStop, L"Operating System", [&] {
        inv.OS = S.OperatingSystem();
        if (!full) return;
        S.UserCounts(inv.OS.Licenses, inv.OS.Users);
        inv.OS.LiveID = S.SignedInAccount();
    });
    Guarded(inv, AStop, L"TimeZone", [&] { inv.TimeZone = S.TimeZone(); });
    Guarded(inv, AStop, L"Security", [&] {
        if (full) inv.Security = S.SecurityProducts();
        // User Account Control and virtualization are read in both scopes; only the product list
        // needs a full pass.
        inv.UserAccountControl = S.UserAccountControl();
        inv.Virtualization = S.Virtualization();
    });
    // The processor's name and figures from the firmware where the system's own are missing.
    TSIProcessor& p = inv.Processor;
    // These fallbacks run after every source, even after a stop. If the SMBIOS part was skipped or
    // failed, they stay at zero or empty.
    if (p.Name.empty()) p.Name = inv.Smbios.ProcessorVersion;
    if (p.MHz == 0) p.MHz = inv.Smbios.ProcessorMaxMHz;
    if (p.Cores == 0) p.Cores = inv.Smbios.ProcessorCores;
    if (p.Threads == 0) p.Threads = inv.Smbios.ProcessorThreads;
    return inv;
}

} // namespace vantora
