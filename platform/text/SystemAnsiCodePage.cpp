/*
 * Converts between UTF-16 and the system ANSI code page in two passes. The first call measures the
 * output and the second fills a buffer of that size. The result is then cut to what the second
 * call wrote, so a failure in either pass gives an empty string.
 */
#include "platform/text/SystemAnsiCodePage.h"
#include <windows.h>
#include <climits>

namespace vantora {

std::string TSystemAnsiCodePage::FromWide(std::wstring_view text) const {
    // Input longer than INT_MAX / 4 is refused, so the int length and the byte count stay in range
    // at up to four bytes per unit.
    if (text.empty() || text.size() > INT_MAX / 4) return {};
    const int length = static_cast<int>(text.size());
    // The conversion the old cipher was written with; UTF-8 and a few other code pages take no flags.
    DWORD flags = ::GetACP() == CP_UTF8 ? 0 : WC_COMPOSITECHECK | WC_DISCARDNS | WC_SEPCHARS | WC_DEFAULTCHAR;
    int size = ::WideCharToMultiByte(CP_ACP, flags, text.data(), length, nullptr, 0, nullptr, nullptr);
    // Some code pages reject these flags with ERROR_INVALID_FLAGS. The measurement is then
    // repeated without them, and the fill below uses the same cleared flags.
    if (size == 0 && ::GetLastError() == ERROR_INVALID_FLAGS) {
        flags = 0;
        size = ::WideCharToMultiByte(CP_ACP, flags, text.data(), length, nullptr, 0, nullptr, nullptr);
    }
    std::string out(static_cast<std::size_t>(size), '\0');
    if (size > 0)
        size = ::WideCharToMultiByte(CP_ACP, flags, text.data(), length, out.data(), size, nullptr, nullptr);
    out.resize(static_cast<std::size_t>(size));
    return out;
}

std::wstring TSystemAnsiCodePage::ToWide(std::string_view bytes) const {
    if (bytes.empty() || bytes.size() > INT_MAX) return {};
    const int length = static_cast<int>(bytes.size());
    // Plain conversion with no flags; any bytes are accepted.
    int size = ::MultiByteToWideChar(CP_ACP, 0, bytes.data(), length, nullptr, 0);
    std::wstring out(static_cast<std::size_t>(size), L'\0');
    if (size > 0) size = ::MultiByteToWideChar(CP_ACP, 0, bytes.data(), length, out.data(), size);
    out.resize(static_cast<std::size_t>(size));
    return out;
}

} // namespace vantora
