#pragma once
#include <string>

namespace vantora {

// The product and edition of the running Windows as the registry names it ("Windows 10 Pro"), with " SP "
// and the service-pack number when one is installed; empty when unknown. Read once.
const std::wstring& OperatingSystemName();

} // namespace vantora
