#include "platform/procmon/MitigationPolicies.h"
#include "platform/base/SystemLibrary.h"

namespace vantora {

namespace {

// The system's policy numbers of our policies, in our order.
constexpr int kPolicyNumbers[mpPolicyCount] = {
    0,  // ProcessDEPPolicy
    1,  // ProcessASLRPolicy
    2,  // ProcessDynamicCodePolicy
    3,  // ProcessStrictHandleCheckPolicy
    4,  // ProcessSystemCallDisablePolicy
    6,  // ProcessExtensionPointDisablePolicy
    7,  // ProcessControlFlowGuardPolicy
    8,  // ProcessSignaturePolicy
    9,  // ProcessFontDisablePolicy
    10, // ProcessImageLoadPolicy
};

// Every policy starts with its flags; the DEP policy has its "permanent" field after them.
struct TPolicyBuffer {
    DWORD Flags = 0;
    BOOLEAN Permanent = FALSE;
};

} // namespace

std::optional<std::vector<TMitigationRow>> QueryMitigationRows(HANDLE AProcess) {
    using TGetPolicy = BOOL(WINAPI*)(HANDLE, int, PVOID, SIZE_T);
    static const auto get = BindSystemFunction<TGetPolicy>(L"kernel32.dll", "GetProcessMitigationPolicy");
    if (!get || !AProcess) return std::nullopt;
    std::vector<TMitigationRow> rows;
    for (int p = 0; p < mpPolicyCount; ++p) {
        TPolicyBuffer buffer;
        const SIZE_T size = p == mpDEP ? sizeof buffer : sizeof buffer.Flags;
        if (!get(AProcess, kPolicyNumbers[p], &buffer, size)) continue;
        for (TMitigationRow& row :
             MitigationRows(static_cast<TMitigationPolicy>(p), buffer.Flags, buffer.Permanent != FALSE))
            rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace vantora
