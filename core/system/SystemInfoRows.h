#pragma once
// The rows of the System page from an inventory: groups ("System", "Components", "Monitors", "Machine",
// "Operating System", "TimeZone", "Security"), their items and the items' own children, in the order and
// with the texts the page shows. Also the texts other places take from the inventory (the processor line,
// "Copy All to Clipboard").
#include <string>
#include <vector>
#include "core/system/PnpVendors.h"
#include "core/system/SystemInventory.h"
#include "core/text/LocaleFormat.h"

namespace vantora {

struct TSIRow {
    int Level = 0; // 0 group, 1 item, 2 an item's child
    std::wstring Name, Value;
};

std::vector<TSIRow> SystemInfoRows(const TSystemInventory& AInv, const TPnpVendors& AVendors,
                                   const TLocaleFormat& ALocale);

// "%d x %s - %d MHz (%d cores, %d threads)".
std::wstring ProcessorText(const TSIProcessor& AProcessor);
// The "Memory" item: from the SMBIOS memory devices, else the installed size in MB.
std::wstring MemoryText(const TSmbiosInfo& ASmbios, std::uint64_t AInstalledBytes);
// The Performance page's memory panel caption from the same modules ("Memory Composition - DDR4 DIMM
// 3200 MHz (2 of 4 slots)"); empty without SMBIOS memory devices.
std::wstring MemoryCompositionCaption(const TSmbiosInfo& ASmbios);
// A "Graphics" item: the adapter's name, with " - %d MB" of its memory when known.
std::wstring GraphicsText(const TSIDisplayAdapter& AAdapter);
// The GPU page's caption: every adapter's text, one per line (CR LF).
std::wstring GraphicsCaption(const std::vector<TSIDisplayAdapter>& AAdapters);
// The "Monitors" item's name and value.
std::wstring MonitorName(const TSIMonitor& AMonitor);
std::wstring MonitorText(const TSIMonitor& AMonitor, const TPnpVendors& AVendors);
// The security centre's product state: "Enabled" or "Disabled", then ", Up to date" or ", Out of date".
std::wstring SecurityStateText(std::uint32_t AState);
// "Copy All to Clipboard": one "name=value" line per item row (level 1), joined by CR LF, trimmed.
std::wstring SystemInfoCopyAllText(const std::vector<TSIRow>& ARows);

} // namespace vantora
