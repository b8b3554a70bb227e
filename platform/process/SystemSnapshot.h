#pragma once
// One query of every process and thread on the machine, into a buffer that is kept between passes and only
// grows, so that a steady system needs one call and no allocation per pass.
#include "core/process/ProcessSnapshotView.h"
#include "platform/base/NativeApi.h"
#include <cstdint>
#include <memory>

namespace vantora {

class TSystemSnapshot {
public:
    static constexpr std::size_t kInitialSize = 0x5100;

    explicit TSystemSnapshot(std::size_t initialSize = kInitialSize) : FInitialSize(initialSize) {}
    TSystemSnapshot(const TSystemSnapshot&) = delete;
    TSystemSnapshot& operator=(const TSystemSnapshot&) = delete;

    // Takes a new snapshot. False, with an empty view, when the query fails or its result does not hold
    // together; LastStatus() tells the query's status.
    bool Take();
    const TSnapshotView& View() const noexcept { return FView; }
    std::size_t BufferSize() const noexcept { return FSize; }
    TNtStatus LastStatus() const noexcept { return FStatus; }

private:
    bool Grow(std::size_t size);

    // 16-byte aligned storage: the entries hold 64-bit fields.
    std::unique_ptr<std::uint64_t[]> FBuffer;
    std::size_t FSize = 0;
    std::size_t FInitialSize;
    TSnapshotView FView;
    TNtStatus FStatus = kStatusSuccess;
};

} // namespace vantora
