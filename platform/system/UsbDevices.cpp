/*
 * Finds the USB version of a device from its serial number. It lists the present devices of the
 * USB enumerator through the configuration manager and keeps those whose instance ID carries a
 * matching serial. From each match it goes to the parent hub and the device's port address, opens
 * the hub's interface and reads the port's connection information for the device descriptor's
 * bcdUSB. The configuration-manager functions are bound once into a static table, and the search
 * gives up when any of them is missing. The first match whose hub answers wins.
 */
#include "platform/system/UsbDevices.h"
#include <windows.h>
#include <winioctl.h>
#include <cfgmgr32.h>
#include <usbioctl.h>
#include <string>
#include <vector>
#include "core/text/Trim.h"
#include "platform/base/SystemLibrary.h"
#include "platform/base/UniqueHandle.h"

namespace vantora {

namespace {

// GUID_DEVINTERFACE_USB_HUB.
constexpr GUID kUsbHubInterface = {
    0xf18a0e88, 0xc30c, 0x11d0, {0x88, 0x15, 0x00, 0xa0, 0xc9, 0x06, 0xbe, 0xd8}};

// The configuration manager's functions, bound on first use: only a machine with a USB disk needs them,
// and linking them would load the device installer's libraries into every start of the program.
struct TConfigManager {
    decltype(&CM_Get_Device_ID_List_SizeW) IdListSize =
        BindSystemFunction<decltype(IdListSize)>(L"cfgmgr32.dll", "CM_Get_Device_ID_List_SizeW");
    decltype(&CM_Get_Device_ID_ListW) IdList =
        BindSystemFunction<decltype(IdList)>(L"cfgmgr32.dll", "CM_Get_Device_ID_ListW");
    decltype(&CM_Locate_DevNodeW) Locate =
        BindSystemFunction<decltype(Locate)>(L"cfgmgr32.dll", "CM_Locate_DevNodeW");
    decltype(&CM_Get_Parent) Parent = BindSystemFunction<decltype(Parent)>(L"cfgmgr32.dll", "CM_Get_Parent");
    decltype(&CM_Get_Device_IDW) DeviceId =
        BindSystemFunction<decltype(DeviceId)>(L"cfgmgr32.dll", "CM_Get_Device_IDW");
    decltype(&CM_Get_DevNode_Registry_PropertyW) Property =
        BindSystemFunction<decltype(Property)>(L"cfgmgr32.dll", "CM_Get_DevNode_Registry_PropertyW");
    decltype(&CM_Get_Device_Interface_List_SizeW) InterfaceListSize =
        BindSystemFunction<decltype(InterfaceListSize)>(L"cfgmgr32.dll",
                                                        "CM_Get_Device_Interface_List_SizeW");
    decltype(&CM_Get_Device_Interface_ListW) InterfaceList =
        BindSystemFunction<decltype(InterfaceList)>(L"cfgmgr32.dll", "CM_Get_Device_Interface_ListW");

    // Every one of these functions lies on the search path, so a single missing export disables
    // the whole lookup.
    bool Complete() const {
        return IdListSize && IdList && Locate && Parent && DeviceId && Property && InterfaceListSize &&
               InterfaceList;
    }
};

// The items of a double-NUL-terminated list.
std::vector<std::wstring> MultiString(const std::vector<wchar_t>& AList) {
    std::vector<std::wstring> items;
    // The loop stops at the first empty item, which is the list's closing NUL, or at the buffer's
    // end; "A\0B\0\0", for example, gives A and B.
    for (std::size_t at = 0; at < AList.size() && AList[at] != 0;) {
        std::wstring item(AList.data() + at);
        // Steps past the item and its terminating NUL.
        at += item.size() + 1;
        items.push_back(std::move(item));
    }
    return items;
}

std::vector<std::wstring> PresentUsbDevices(const TConfigManager& CM) {
    // Only devices enumerated by the USB bus and present now are listed.
    constexpr ULONG kFlags = CM_GETIDLIST_FILTER_ENUMERATOR | CM_GETIDLIST_FILTER_PRESENT;
    ULONG length = 0;
    if (CM.IdListSize(&length, L"USB", kFlags) != CR_SUCCESS || length == 0) return {};
    // One extra zeroed element keeps the list double-NUL-terminated even when the system fills all
    // length characters.
    std::vector<wchar_t> list(length + 1, 0);
    if (CM.IdList(L"USB", list.data(), length, kFlags) != CR_SUCCESS) return {};
    return MultiString(list);
}

// The device path of the hub's interface.
std::wstring HubPath(const TConfigManager& CM, DEVINST AHub) {
    wchar_t id[MAX_DEVICE_ID_LEN + 1] = {};
    if (CM.DeviceId(AHub, id, MAX_DEVICE_ID_LEN, 0) != CR_SUCCESS) return {};
    // Copied because the interface-list functions take a non-const GUID pointer.
    GUID hub = kUsbHubInterface;
    ULONG length = 0;
    if (CM.InterfaceListSize(&length, &hub, id, CM_GET_DEVICE_INTERFACE_LIST_PRESENT) != CR_SUCCESS ||
        length == 0)
        return {};
    std::vector<wchar_t> list(length + 1, 0);
    if (CM.InterfaceList(&hub, id, list.data(), length, CM_GET_DEVICE_INTERFACE_LIST_PRESENT) != CR_SUCCESS)
        return {};
    const std::vector<std::wstring> paths = MultiString(list);
    // A hub with several interfaces gives the first one's path.
    return paths.empty() ? std::wstring() : paths.front();
}

// The bcdUSB of the device on port APort of the hub at AHubPath.
std::optional<TUsbVersion> PortUsbVersion(const std::wstring& AHubPath, ULONG APort) {
    TKernelHandle hub(
        CreateFileW(AHubPath.c_str(), GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr));
    // A hub that cannot be opened gives no version.
    if (!hub) return std::nullopt;
    USB_NODE_CONNECTION_INFORMATION_EX info{};
    // ConnectionIndex selects the port, taken from the device's address property.
    info.ConnectionIndex = APort;
    DWORD returned = 0;
    // The same record serves as input and output; a port whose device is not connected gives no
    // version.
    if (!DeviceIoControl(hub.Get(), IOCTL_USB_GET_NODE_CONNECTION_INFORMATION_EX, &info, sizeof info, &info,
                         sizeof info, &returned, nullptr) ||
        info.ConnectionStatus != DeviceConnected)
        return std::nullopt;
    return UsbVersionFromBcd(info.DeviceDescriptor.bcdUSB);
}

} // namespace

std::optional<TUsbVersion> UsbVersionOfSerial(std::wstring_view ASerial) {
    static const TConfigManager CM;
    // A serial that is empty or only blanks gives no version at once.
    if (!CM.Complete() || TrimView(ASerial).empty()) return std::nullopt;
    for (const std::wstring& id : PresentUsbDevices(CM)) {
        if (!SameDeviceSerial(ASerial, UsbSerialFromInstanceId(id))) continue;
        DEVINST device = 0, hub = 0;
        ULONG port = 0, size = sizeof port;
        // On a USB device the address property is its port number on the parent hub. If any of
        // these steps fails, the device is skipped and the search moves to the next candidate.
        if (CM.Locate(&device, const_cast<wchar_t*>(id.c_str()), CM_LOCATE_DEVNODE_NORMAL) != CR_SUCCESS ||
            CM.Parent(&hub, device, 0) != CR_SUCCESS ||
            CM.Property(device, CM_DRP_ADDRESS, nullptr, &port, &size, 0) != CR_SUCCESS)
            continue;
        const std::wstring path = HubPath(CM, hub);
        // An empty hub path or a port that does not answer also moves the search on to the next
        // device with a matching serial.
        if (!path.empty())
            if (auto version = PortUsbVersion(path, port)) return version;
    }
    return std::nullopt;
}

} // namespace vantora
