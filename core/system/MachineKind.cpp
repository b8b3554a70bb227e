#include "core/system/MachineKind.h"
#include "core/text/CaseFold.h"

namespace vantora {

std::wstring_view VirtualMachineKind(std::wstring_view AManufacturer, std::wstring_view AProduct,
                                     std::wstring_view ABIOSVendor) {
    struct TSign {
        std::wstring_view Text;
        std::wstring_view Kind;
    };
    // Checked in order: a VirtualBox guest names "innotek" as maker and "VirtualBox" as product; QEMU's
    // machines name QEMU in the maker or the BIOS vendor (SeaBIOS builds say "QEMU" in the product).
    static constexpr TSign kSigns[] = {{L"VMware", L"VMWare"},      {L"VirtualBox", L"VirtualBox"},
                                       {L"innotek", L"VirtualBox"}, {L"Virtual Machine", L"VirtualPC"},
                                       {L"QEMU", L"QEMU"},          {L"Bochs", L"QEMU"}};
    for (const TSign& s : kSigns)
        for (std::wstring_view text : {AManufacturer, AProduct, ABIOSVendor})
            if (ContainsTextNoCase(text, s.Text)) return s.Kind;
    return {};
}

} // namespace vantora
