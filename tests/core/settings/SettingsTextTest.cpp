/*
 * Tests the text forms of settings values. Integers are decimal, 0x or $ hex, with an optional
 * sign and surrounding whitespace. Booleans are integers, unsigned values use the full 64 bits,
 * and floats use a point and up to 15 significant digits whatever the C locale. Parse functions
 * return an empty optional for text they reject.
 */
#include "core/settings/SettingsText.h"
#include <clocale>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

using namespace vantora;

TEST(SettingsText, IntegersInDecimalAndHexadecimal) {
    // Hex reads a 64-bit pattern, so sixteen F digits give -1 and a seventeenth digit fails.
    // Decimal must fit int64, so one past the maximum fails. A sign may precede $, but trailing
    // text, a lone prefix, a fraction or a doubled sign fail.
    const std::vector<std::pair<std::wstring, std::optional<std::int64_t>>> cases = {
        {L"31", 31},
        {L"-31", -31},
        {L"+31", 31},
        {L" 31\t", 31},
        {L"0x1F", 31},
        {L"0X1f", 31},
        {L"$1F", 31},
        {L"-$1F", -31},
        {L"$FFFFFFFFFFFFFFFF", -1}, // the bit pattern of a 64-bit value
        {L"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
        {L"-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
        {L"9223372036854775808", std::nullopt},
        {L"$10000000000000000", std::nullopt},
        {L"abc", std::nullopt},
        {L"", std::nullopt},
        {L"0x", std::nullopt},
        {L"$", std::nullopt},
        {L"1.5", std::nullopt},
        {L"12abc", std::nullopt},
        {L"--1", std::nullopt},
        {L"\uFF11", std::nullopt}, // a full-width digit is no digit here
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(ParseSettingsInteger(text), expected) << testing::PrintToString(text);
    // The minimum formats in full, with no overflow from negating it.
    EXPECT_EQ(FormatSettingsInteger(std::numeric_limits<std::int64_t>::min()), L"-9223372036854775808");
}

TEST(SettingsText, BooleansAreIntegers) {
    // Any nonzero integer is true. Words such as "true" are rejected.
    EXPECT_EQ(ParseSettingsBoolean(L"2"), true);
    EXPECT_EQ(ParseSettingsBoolean(L"0"), false);
    EXPECT_EQ(ParseSettingsBoolean(L"$0"), false);
    EXPECT_EQ(ParseSettingsBoolean(L"true"), std::nullopt);
    EXPECT_EQ(FormatSettingsBoolean(true), L"1");
    EXPECT_EQ(FormatSettingsBoolean(false), L"0");
}

TEST(SettingsText, UnsignedValuesUseAllSixtyFourBits) {
    EXPECT_EQ(ParseSettingsUnsigned(L"18446744073709551615"), std::numeric_limits<std::uint64_t>::max());
    // A leading minus is rejected rather than wrapped around.
    EXPECT_EQ(ParseSettingsUnsigned(L"-1"), std::nullopt);
    EXPECT_EQ(FormatSettingsUnsigned(std::numeric_limits<std::uint64_t>::max()), L"18446744073709551615");
}

TEST(SettingsText, FloatsUseThePointWhateverTheLocale) {
    // A locale with a decimal comma, where one is installed; the forms must not change with it.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "German_Germany.1252", "de-DE"})
        if (std::setlocale(LC_ALL, name)) break;
    const std::vector<std::pair<double, std::wstring>> forms = {
        {0.5, L"0.5"},    {-1234.25, L"-1234.25"}, {1.0 / 3, L"0.333333333333333"},
        {1e20, L"1e+20"}, {1e-7, L"1e-07"},        {123456789012345678.0, L"1.23456789012346e+17"},
        {0.0, L"0"},      {100.0, L"100"},
    };
    for (const auto& [value, text] : forms) {
        EXPECT_EQ(FormatSettingsFloat(value), text);
        // The tolerance is relative, so 0 must parse back exactly.
        EXPECT_NEAR(*ParseSettingsFloat(text), value, std::abs(value) * 1e-14);
    }
    // Rejects a comma, inf, nan, a value too large for a double, hex floats and doubled signs.
    const std::vector<std::pair<std::wstring, std::optional<double>>> parsed = {
        {L"2.5", 2.5},
        {L"+2.5", 2.5},
        {L"-.5", -0.5},
        {L"1E3", 1000.0},
        {L"7", 7.0},
        {L"1,5", std::nullopt},
        {L"inf", std::nullopt},
        {L"nan", std::nullopt},
        {L"1e999", std::nullopt},
        {L"0x1p3", std::nullopt},
        {L"", std::nullopt},
        {L"+-1", std::nullopt},
    };
    for (const auto& [text, value] : parsed)
        EXPECT_EQ(ParseSettingsFloat(text), value) << testing::PrintToString(text);
    // Restores the locale saved at the start, so later tests run unchanged.
    std::setlocale(LC_ALL, previous.c_str());
}
