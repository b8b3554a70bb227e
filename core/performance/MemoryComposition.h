#pragma once
// The memory composition bar of the Performance page: how the installed memory splits into hardware-reserved,
// in-use, modified, standby and free memory, the texts of its captions and the widths of its segments.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace vantora {

inline constexpr std::int64_t kMiB = 1048576;

// The memory lists as the counter monitor reads them; absent without a counter monitor (or before Vista).
struct TMemoryLists {
    double FreeAndZero = 0;
    double Modified = 0;
    // The three standby lists (reserve, normal priority, core).
    std::array<double, 3> Standby{};
};

struct TMemoryComposition {
    std::int64_t InUse = 0, Modified = 0, Standby = 0, Free = 0;
    // Standby plus modified.
    std::int64_t Cached = 0;
    std::int64_t Available = 0;
};

// Free, modified and standby from the memory lists when given, each list rounded; otherwise free is the
// available memory and the other two 0. In use is the physical total less the available and the modified
// memory.
TMemoryComposition ComposeMemory(std::int64_t APhysicalTotal, std::int64_t AAvailable,
                                 const std::optional<TMemoryLists>& ALists);

// A caption of the bar: "<caption>\r\n%d MB" (whole MB) when the value exceeds 1048575 bytes or is below 1,
// otherwise "<caption>\r\n%1.1f MB". The decimal separator is ADecimal.
std::wstring MemoryCaption(const wchar_t* ACaption, std::int64_t ABytes, wchar_t ADecimal = L'.');
// The same caption written into ABuffer (cut to ASize with its terminator); the length written.
std::size_t MemoryCaptionTo(wchar_t* ABuffer, std::size_t ASize, const wchar_t* ACaption, std::int64_t ABytes,
                            wchar_t ADecimal = L'.');

// The segments of the bar, left to right: in use, modified, standby and free. Each is rounded(outer width x
// (bytes div 1 MB) / installed MB) wide; they sit right-aligned, so whatever the four leave at the left is
// the hardware-reserved part. An in-use segment that would start left of the bar is shortened by that much.
struct TCompositionWidths {
    std::array<int, 4> Widths{};
    int ReservedWidth = 0;
};
TCompositionWidths CompositionWidths(int AOuterWidth, const TMemoryComposition& AComposition,
                                     std::int64_t AInstalled);

} // namespace vantora
