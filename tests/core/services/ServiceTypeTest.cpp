/*
 * Checks the mapping from raw service-manager type values to TServiceType kinds and their display
 * names, and back from a TServiceTypes set to the raw enumeration mask. Each known raw value must
 * survive the round trip raw to kind to set to mask.
 */
#include "core/services/ServiceType.h"
#include <gtest/gtest.h>

using namespace vantora;

TEST(ServiceType, RawTypesMapToKindsAndKindsBackToTheEnumerationMask) {
    struct Case {
        std::uint32_t Raw;
        TServiceType Type;
        const wchar_t* Name;
    };
    // Only the exact listed combinations map to a kind. 0x30, with both the own and shared process
    // bits set, is unknown, and so is zero.
    const Case cases[] = {
        {0x1, TServiceType::svcKernelDriver, L"Kernel Driver"},
        {0x2, TServiceType::svcFileSystemDriver, L"File System Driver"},
        {0x4, TServiceType::svcAdapter, L"Adapter"},
        {0x8, TServiceType::svcRecognizerDriver, L"Recognizer Driver"},
        {0x10, TServiceType::svcOwnProcess, L"Own Process"},
        {0x20, TServiceType::svcSharedProcess, L"Shared Process"},
        {0x100, TServiceType::svcDesktopInteractiveProcess, L"Desktop Interactive Process"},
        {0x110, TServiceType::svcOwnInteractiveProcess, L"Own Interactive Process"},
        {0x120, TServiceType::svcShareInteractiveProcess, L"Share Interactive Process"},
        // Per-user service templates and instances, and nonsense, are unknown.
        {0x50, TServiceType::svcUnknown, L"Unknown"},
        {0xE0, TServiceType::svcUnknown, L"Unknown"},
        {0x0, TServiceType::svcUnknown, L"Unknown"},
        {0x30, TServiceType::svcUnknown, L"Unknown"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Raw);
        EXPECT_EQ(ServiceTypeFromRaw(c.Raw), c.Type);
        EXPECT_EQ(ServiceTypeName(c.Type), c.Name);
        if (c.Type != TServiceType::svcUnknown) {
            EXPECT_EQ(ServiceManagerTypeMask(TServiceTypes().Include(c.Type)), c.Raw);
        }
    }
    // TServiceTypes keeps one bit per kind, so All() has ten bits, 1023: nine known kinds plus
    // unknown. Its service-manager mask is the OR of the nine raw values, 0x13F. Unknown
    // contributes nothing, and higher bits given to the constructor are dropped.
    EXPECT_EQ(TServiceTypes::All().Mask(), 1023);
    EXPECT_EQ(ServiceManagerTypeMask(TServiceTypes::All()), 0x13Fu);
    EXPECT_EQ(ServiceManagerTypeMask(TServiceTypes().Include(TServiceType::svcUnknown)), 0u);
    EXPECT_EQ(TServiceTypes(0xFFFF), TServiceTypes::All());
}
