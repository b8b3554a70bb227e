#pragma once
// The names of the flags set in a window's style, extended style and class style, in the order the
// process-windows page lists them. Names that share a bit are all listed, some more than once, as users of
// that page know them ("WS_THICKFRAME", "WS_SIZEBOX", "WS_THICKFRAME" for the sizing border).
#include <cstdint>
#include <string>
#include <vector>

namespace vantora {

std::vector<std::wstring> WindowStyleNames(std::int32_t style);
// Empty unless the extended style is above 0 as a signed number; then one of each pair of alternatives
// (right/left, right-to-left/left-to-right reading, left/right scroll bar) is always named.
std::vector<std::wstring> WindowExStyleNames(std::int32_t exStyle);
std::vector<std::wstring> ClassStyleNames(std::int32_t classStyle);

} // namespace vantora
