/*
 * Turns an error code into the system's message, trimmed of surrounding whitespace, or a numbered
 * fallback when the system has no text.
 */
#include "platform/SystemErrorText.h"
#include "core/Trim.h"

namespace vantora {

std::wstring SystemErrorText(DWORD AError) {
    wchar_t buf[1024];
    const DWORD n = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                   AError, 0, buf, static_cast<DWORD>(std::size(buf)), nullptr);
    if (n == 0) return L"Error " + std::to_wstring(AError);
    return Trim(std::wstring_view(buf, n));
}

} // namespace vantora
