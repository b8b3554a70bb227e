#pragma once
// The inventory's sources on the running system: firmware tables, the registry's hardware and version
// keys, display and storage devices, the IP helper, the management instrumentation (security centre,
// licence figures). Every call returns what the system tells and an empty value for what it does not (Wine
// has no security centre, no disk properties and no TPM); nothing throws.
#include <memory>
#include <string>
#include "core/system/SystemInfoSources.h"

namespace vantora {

std::unique_ptr<ISystemInfoSources> CreateSystemInfoSources();

// The processor's name, clock, packages, cores and threads and its instruction sets. Cheap (registry
// values and the system's processor information), so the header reads it at start.
TSIProcessor ProcessorFacts();

// The virtual machine's kind from the firmware strings the system keeps in its registry ("QEMU",
// "VirtualBox" ...); empty on real hardware. Cheap: three registry values.
std::wstring MachineKindFromFirmware();

} // namespace vantora
