#pragma once
#include <cstdint>
#include <string>

namespace vantora {

// The product and edition of the running Windows as the registry names it ("Windows 10 Pro"), with " SP "
// and the service-pack number when one is installed; empty when unknown. Read once.
const std::wstring& OperatingSystemName();

struct TOSVersionNumbers {
    std::uint32_t Major = 0, Minor = 0, Build = 0;
};
// The running Windows' version numbers as the kernel reports them (not capped by the manifest). Read once.
const TOSVersionNumbers& OperatingSystemVersion();

} // namespace vantora
