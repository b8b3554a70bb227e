#pragma once
// The text forms of numbers in the settings file. They are the same on every system: "." is the decimal
// separator whatever the user's locale, and nothing here depends on the C locale.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace vantora {

// Decimal, or hexadecimal after "0x", "0X" or "$" (up to 16 digits, the bit pattern of the 64-bit value),
// with an optional sign and blanks around. Anything else, or a decimal value out of range, gives nullopt.
std::optional<std::int64_t> ParseSettingsInteger(std::wstring_view text);
// "a,b" (a window's "Pos" or "Size"), each part falling back to its default when it does not parse.
std::pair<int, int> ParseSettingsPair(std::wstring_view text, int defA, int defB);
std::wstring FormatSettingsInteger(std::int64_t value);

// Decimal digits only, for the unsigned 64-bit values that are stored as text.
std::optional<std::uint64_t> ParseSettingsUnsigned(std::wstring_view text);
std::wstring FormatSettingsUnsigned(std::uint64_t value);

// Fixed or exponent notation with "." as decimal separator; infinities, NaN and hexadecimal floats give
// nullopt.
std::optional<double> ParseSettingsFloat(std::wstring_view text);
// General format with up to 15 significant digits ("0.1", "1234.5", "1e+20").
std::wstring FormatSettingsFloat(double value);

// Read as an integer: non-zero is true.
std::optional<bool> ParseSettingsBoolean(std::wstring_view text);
// "1" or "0".
std::wstring FormatSettingsBoolean(bool value);

} // namespace vantora
