#include "platform/system/TpmInfo.h"
#include <windows.h>
#include <tbs.h>
#include <algorithm>
#include <vector>
#include "core/system/TpmCapability.h"
#include "platform/base/SystemLibrary.h"

namespace vantora {

namespace {

// The base services' device information (Windows 8 on; the header does not declare it).
struct TTpmDeviceInfo {
    UINT32 StructVersion, TpmVersion, TpmInterfaceType, TpmImpRevision;
};
constexpr UINT32 kTpmVersion20 = 2;

// TBS_CONTEXT_PARAMS2: version 2 with the flag bits of the TPM families the context may talk to.
struct TTbsContextParams2 {
    UINT32 Version;
    UINT32 Flags;
};
constexpr UINT32 kTbsContextVersion2 = 2, kIncludeTpm12 = 1u << 1, kIncludeTpm20 = 1u << 2;

using TGetDeviceInfo = TBS_RESULT(WINAPI*)(UINT32, PVOID);
using TContextCreate = TBS_RESULT(WINAPI*)(const TBS_CONTEXT_PARAMS*, TBS_HCONTEXT*);
using TContextClose = TBS_RESULT(WINAPI*)(TBS_HCONTEXT);
using TSubmitCommand = TBS_RESULT(WINAPI*)(TBS_HCONTEXT, TBS_COMMAND_LOCALITY, TBS_COMMAND_PRIORITY,
                                           const BYTE*, UINT32, BYTE*, UINT32*);

// The base services' context functions, bound on first use (tbs.dll stays out of the program until the
// inventory asks).
struct TTbsFunctions {
    TContextCreate Create = BindSystemFunction<TContextCreate>(L"tbs.dll", "Tbsi_Context_Create");
    TContextClose Close = BindSystemFunction<TContextClose>(L"tbs.dll", "Tbsip_Context_Close");
    TSubmitCommand Submit = BindSystemFunction<TSubmitCommand>(L"tbs.dll", "Tbsip_Submit_Command");
};

const TTbsFunctions& Tbs() {
    static const TTbsFunctions functions;
    return functions;
}

// One context of the base services, closed when done.
class TTbsContext {
public:
    explicit TTbsContext(bool ATpm20) {
        if (!Tbs().Create || !Tbs().Close || !Tbs().Submit) return;
        TTbsContextParams2 params{kTbsContextVersion2, ATpm20 ? kIncludeTpm20 : kIncludeTpm12};
        if (Tbs().Create(reinterpret_cast<const TBS_CONTEXT_PARAMS*>(&params), &FContext) != TBS_SUCCESS)
            FContext = nullptr;
    }
    ~TTbsContext() {
        if (FContext) Tbs().Close(FContext);
    }
    TTbsContext(const TTbsContext&) = delete;
    TTbsContext& operator=(const TTbsContext&) = delete;

    // The answer to ACommand; empty when the module does not answer.
    std::vector<std::uint8_t> Send(const std::vector<std::uint8_t>& ACommand) const {
        if (!FContext) return {};
        std::vector<std::uint8_t> answer(1024);
        UINT32 length = static_cast<UINT32>(answer.size());
        if (Tbs().Submit(FContext, TBS_COMMAND_LOCALITY_ZERO, TBS_COMMAND_PRIORITY_NORMAL, ACommand.data(),
                         static_cast<UINT32>(ACommand.size()), answer.data(), &length) != TBS_SUCCESS)
            return {};
        answer.resize(std::min<std::size_t>(length, answer.size()));
        return answer;
    }

private:
    TBS_HCONTEXT FContext = nullptr;
};

} // namespace

TSITpm ReadTpm() {
    TSITpm tpm;
    const auto getInfo = BindSystemFunction<TGetDeviceInfo>(L"tbs.dll", "Tbsi_GetDeviceInfo");
    TTpmDeviceInfo info{};
    if (!getInfo || getInfo(sizeof info, &info) != TBS_SUCCESS) return tpm;
    tpm.Version = TpmVersionText(info.TpmVersion);
    if (tpm.Version.empty()) return tpm;
    const bool tpm20 = info.TpmVersion == kTpmVersion20;
    const TTbsContext context(tpm20);
    if (tpm20) {
        if (const auto id = ParseTpm20Identity(context.Send(Tpm20IdentityCommand()))) {
            tpm.Manufacturer = id->Manufacturer;
            tpm.Model = id->Model;
            tpm.Firmware = id->Firmware;
        }
    } else if (const auto maker = ParseTpm12Manufacturer(context.Send(Tpm12ManufacturerCommand()))) {
        tpm.Manufacturer = *maker;
    }
    return tpm;
}

} // namespace vantora
