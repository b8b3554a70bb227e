#include "core/handles/NameQueryRules.h"

namespace vantora {

bool IsPipeLikeAccess(std::uint32_t AAccess) {
    return AAccess == 0x0012019F || AAccess == 0x001A019F || AAccess == 0x00120189;
}

TNameQueryDecision DecideFileNameQuery(std::uint32_t AAccess, std::optional<std::uint32_t> ADeviceType,
                                       bool ADeviceAsked) {
    if (!IsPipeLikeAccess(AAccess)) return nqdQuery;
    if (!ADeviceAsked) return nqdAskDevice;
    // A pipe-like handle whose device cannot be told is left alone rather than risked.
    if (!ADeviceType || *ADeviceType == kFileDeviceNamedPipe) return nqdSkip;
    return nqdQuery;
}

} // namespace vantora
