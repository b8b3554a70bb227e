#pragma once
// The USB version a USB disk is attached with, found in the USB device tree by its serial number.
#include <optional>
#include <string_view>
#include "core/system/StorageDevices.h"

namespace vantora {

// The bcdUSB of the present USB device whose instance id ends with ASerial, as its hub reports its device
// descriptor; nothing when no such device is found, the serial is empty or the hub does not answer.
std::optional<TUsbVersion> UsbVersionOfSerial(std::wstring_view ASerial);

} // namespace vantora
