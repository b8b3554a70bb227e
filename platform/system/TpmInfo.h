#pragma once
// The Trusted Platform Module through the TPM base services: its version from the device information and
// its maker, model and firmware from its own "GetCapability" answer. Empty when the services or the module
// are missing (Wine has neither).
#include "core/system/SystemInventory.h"

namespace vantora {

TSITpm ReadTpm();

} // namespace vantora
