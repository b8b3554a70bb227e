/*
 * Maps a TDpiAwareness value to its display name by indexing a table kept in enum order.
 */
#include "core/process/DpiAwareness.h"
#include <iterator>

namespace vantora {

std::wstring DpiAwarenessName(int AValue) {
    static const wchar_t* const names[] = {L"Unavailable", L"Unaware",          L"System",
                                           L"Per-Monitor", L"Per-Monitor (v2)", L"GDI Scaled"};
    // Out-of-range values give an empty text instead of indexing past the table.
    if (AValue < 0 || AValue >= static_cast<int>(std::size(names))) return {};
    return names[AValue];
}

} // namespace vantora
