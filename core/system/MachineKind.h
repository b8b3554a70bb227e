#pragma once
// The kind of virtual machine the program runs in, told by the firmware's manufacturer, product and BIOS
// vendor strings: "VMWare", "VirtualPC", "VirtualBox" or "QEMU"; empty on real hardware (or a machine not
// known here). The header's session kinds take it.
#include <string_view>

namespace vantora {

std::wstring_view VirtualMachineKind(std::wstring_view AManufacturer, std::wstring_view AProduct,
                                     std::wstring_view ABIOSVendor);

} // namespace vantora
