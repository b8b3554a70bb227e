#include "core/text/Format.h"
#include <charconv>
#include <cmath>

namespace vantora {

std::wstring FormatSize(double bytes, const TLocaleFormat& locale) {
    const double rounded = std::nearbyint(bytes);
    const wchar_t* unit = L" B";
    double value = bytes;
    if (rounded >= 1073741824.0)
        value = bytes / 1073741824.0, unit = L" GB";
    else if (rounded >= 1048576.0)
        value = bytes / 1048576.0, unit = L" MB";
    else if (rounded >= 1024.0)
        value = bytes / 1024.0, unit = L" KB";
    return FormatFixed2(value, locale) + unit;
}

std::wstring FormatFixed2(double AValue, const TLocaleFormat& ALocale) {
    // Without printf, whose decimal point follows the C locale.
    char buf[400];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, AValue, std::chars_format::fixed, 2);
    std::wstring out;
    if (ec == std::errc{})
        for (const char* p = buf; p != end; ++p)
            out += *p == '.' ? ALocale.DecimalSeparator : static_cast<wchar_t>(*p);
    return out;
}

} // namespace vantora
