/*
 * Turns the physical memory figures and the optional memory-list counters into the composition
 * bar's byte values, caption texts and pixel widths. The result of ComposeMemory feeds both
 * MemoryCaption and CompositionWidths. CompositionWidths also takes the installed size, so the
 * part of the bar left of the four segments stands for the hardware-reserved memory.
 */
#include "core/performance/MemoryComposition.h"
#include <algorithm>
#include <cmath>
#include <cwchar>
#include "core/text/Format.h"

namespace vantora {

TMemoryComposition ComposeMemory(std::int64_t APhysicalTotal, std::int64_t AAvailable,
                                 const std::optional<TMemoryLists>& ALists) {
    TMemoryComposition c;
    c.Available = AAvailable;
    if (ALists) {
        c.Free = std::llround(ALists->FreeAndZero);
        c.Modified = std::llround(ALists->Modified);
        for (double standby : ALists->Standby)
            c.Standby += std::llround(standby);
    } else {
        c.Free = AAvailable;
    }
    c.Cached = c.Standby + c.Modified;
    // Without the lists, Modified is 0, so in use is then simply the total less the available
    // memory.
    c.InUse = APhysicalTotal - AAvailable - c.Modified;
    return c;
}

std::wstring MemoryCaption(const wchar_t* ACaption, std::int64_t ABytes, wchar_t ADecimal) {
    wchar_t text[96];
    return {text, MemoryCaptionTo(text, 96, ACaption, ABytes, ADecimal)};
}

std::size_t MemoryCaptionTo(wchar_t* ABuffer, std::size_t ASize, const wchar_t* ACaption, std::int64_t ABytes,
                            wchar_t ADecimal) {
    if (!ASize) return 0;
    int n;
    // For example, 524288 bytes prints 0.5 MB, 3 MiB prints 3 MB and 0 bytes prints 0 MB.
    if (ABytes > kMiB - 1 || ABytes < 1) {
        n = std::swprintf(ABuffer, ASize, L"%ls\r\n%lld MB", ACaption, static_cast<long long>(ABytes / kMiB));
    } else {
        n = std::swprintf(ABuffer, ASize, L"%ls\r\n%1.1f MB", ACaption, static_cast<double>(ABytes) / kMiB);
        if (wchar_t* dot = std::wcschr(ABuffer, L'.')) *dot = ADecimal;
    }
    return PrintedLength(ABuffer, ASize, n);
}

TCompositionWidths CompositionWidths(int AOuterWidth, const TMemoryComposition& AComposition,
                                     std::int64_t AInstalled) {
    TCompositionWidths w;
    const std::int64_t installedMB = AInstalled / kMiB;
    // No installed memory known: nothing to scale by, every segment stays empty.
    if (installedMB <= 0 || AOuterWidth <= 0) {
        w.ReservedWidth = std::max(AOuterWidth, 0);
        return w;
    }
    const std::int64_t bytes[4] = {AComposition.InUse, AComposition.Modified, AComposition.Standby,
                                   AComposition.Free};
    int sum = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        // Bytes are floored to whole MB before scaling, and a negative figure counts as 0.
        const double mb = static_cast<double>(std::max<std::int64_t>(bytes[i], 0) / kMiB);
        // For example, an outer width of 200, 8192 MB installed and 4096 MB in use give round(200
        // x 4096 / 8192) = 100 pixels.
        w.Widths[i] = static_cast<int>(std::lround(AOuterWidth * mb / static_cast<double>(installedMB)));
        sum += w.Widths[i];
    }
    // The in-use segment's left edge, AOuterWidth - sum, below 0 shortens it.
    if (sum > AOuterWidth) {
        // Rounding each segment separately can push the sum past the outer width; the excess comes
        // off the in-use segment alone, which stops at 0.
        const int over = sum - AOuterWidth;
        w.Widths[0] = std::max(0, w.Widths[0] - over);
        sum = w.Widths[0] + w.Widths[1] + w.Widths[2] + w.Widths[3];
    }
    // Whatever remains at the left is the reserved part, and it is 0 when the segments fill the
    // bar.
    w.ReservedWidth = std::max(0, AOuterWidth - sum);
    return w;
}

} // namespace vantora
