#include "platform/process/SystemSnapshot.h"
#include <new>

namespace vantora {

bool TSystemSnapshot::Grow(std::size_t size) {
    size = (size + 7) / 8 * 8;
    std::unique_ptr<std::uint64_t[]> fresh(new (std::nothrow) std::uint64_t[size / 8]);
    if (!fresh) return false;
    FBuffer = std::move(fresh);
    FSize = size;
    return true;
}

bool TSystemSnapshot::Take() {
    FView.Clear();
    const auto query = NativeApi().NtQuerySystemInformation;
    if (!query) {
        FStatus = kStatusSuccess - 1;
        return false;
    }
    if (!FBuffer && !Grow(FInitialSize)) return false;
    // A few rounds at most: the list can grow between the size query and the next call.
    for (int attempt = 0; attempt < 16; ++attempt) {
        ULONG needed = 0;
        FStatus = query(kSystemProcessInformation, FBuffer.get(), static_cast<ULONG>(FSize), &needed);
        if (FStatus == kStatusInfoLengthMismatch || FStatus == kStatusBufferOverflow) {
            // Some room on top of the reported size absorbs processes started meanwhile.
            const std::size_t next = needed > FSize ? needed + needed / 8 : FSize + 4096;
            if (!Grow(next)) return false;
            continue;
        }
        if (!NtSuccess(FStatus)) return false;
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(FBuffer.get());
        return FView.Assign(std::span(bytes, FSize), sizeof(void*) == 8 ? pw64 : pw32,
                            reinterpret_cast<std::uintptr_t>(bytes));
    }
    return false;
}

} // namespace vantora
