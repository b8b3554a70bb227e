/*
 * Checks the smart comparison used to sort columns of mixed text. ParseLocaleNumber and
 * ParseLocaleDateTime read a cell by the given TLocaleFormat, and CompareSmart ranks the class
 * each cell falls into (empty, date or time, number, text) before comparing values within that
 * class. Texts that are equal by value or by case still get a fixed order, so only identical texts
 * compare equal. MakeSmartKey precomputes the same result, and CompareSmartKeys must agree with
 * CompareSmart for every pair, so a sort can use either one.
 */
#include "core/text/CompareSmart.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

using namespace vantora;

namespace {

// A dot is both the date separator and the thousands separator here, so "1.234,5" reads as a
// number while "31.12.2023" reads as a date.
TLocaleFormat German() {
    TLocaleFormat f;
    f.ShortDateFormat = L"dd.MM.yyyy";
    f.DateSeparator = L'.';
    f.DecimalSeparator = L',';
    f.ThousandSeparator = L'.';
    return f;
}

// Only the date picture and separator change; the number separators keep their TLocaleFormat
// defaults.
TLocaleFormat UnitedStates() {
    TLocaleFormat f;
    f.ShortDateFormat = L"M/d/yyyy";
    f.DateSeparator = L'/';
    return f;
}

// A part that TryEncodeDateTime rejects gives -1e9, so a mistyped expected date fails as a large
// mismatch instead of passing.
TDateTime At(int y, int m, int d, int h = 0, int n = 0, int s = 0, int ms = 0) {
    return TryEncodeDateTime({y, m, d, h, n, s, ms}).value_or(-1e9);
}

// CompareSmart only promises a sign, so results are reduced to -1, 0 or 1 before they are compared
// or negated.
int Sign(int v) {
    return (v > 0) - (v < 0);
}

// A column mixing every class, with case variants and equal values written differently.
const std::vector<std::wstring>& MixedColumn() {
    // The list is static, so it is built once and shared. It contains two empty entries, which
    // tests that distinct positions holding identical text still compare equal. "NaN" and "1e999"
    // fail the number parser and so rank as text.
    static const std::vector<std::wstring> column = {
        L"",
        L"",
        L"10 KB",
        L"9 KB",
        L"9 kB",
        L"9,0 KB",
        L"1.234,5",
        L"999",
        L"1,5",
        L"-2",
        L"1e3",
        L"31.12.2023",
        L"01.01.2024",
        L"1.1.24",
        L"01.01.2024 10:00",
        L"10:00",
        L"9:30:15",
        L"12/31/2023 11:00 PM",
        L"2024-01-31 09:00:00",
        L"abc",
        L"ABC",
        L"Abc",
        L"b",
        L"_x",
        L"Stra\u00DFe",
        L"\u00C4rger",
        L"1.2.3.4",
        L"very long text that is over twenty-five",
        L"10 KB and a long description text",
        L"9 KB and a long description text",
        L"12.",
        L"31.12.",
        L"x 5",
        L"5 x",
        L"NaN",
        L"1e999",
    };
    return column;
}

} // namespace

// A unit after a blank is ignored ("9 KB" reads as 9), but anything joined to the number ("5%")
// rejects it. Overflow, NaN, inf and non-ASCII digits also give no value.
TEST(CompareSmart, ReadsLocaleNumbers) {
    const TLocaleFormat inv, de = German();
    struct Case {
        const wchar_t* text;
        const TLocaleFormat* locale;
        std::optional<double> value;
    } cases[] = {
        {L"9 KB", &inv, 9},
        {L"10 KB", &inv, 10},
        {L"1,234.5", &inv, 1234.5},
        {L"1.234,5", &de, 1234.5},
        {L"1,5 MB", &de, 1.5},
        {L"12.345.678", &de, 12345678},
        {L"-3", &inv, -3},
        {L"+2.5e3", &inv, 2500},
        {L"12.", &inv, 12},
        {L".5", &inv, 0.5},
        {L"abc", &inv, std::nullopt},
        {L"", &inv, std::nullopt},
        {L" 5", &inv, std::nullopt}, // only the part before the first blank counts
        {L"5%", &inv, std::nullopt},
        {L"1.2.3", &inv, std::nullopt},
        {L".", &inv, std::nullopt},
        {L"-", &inv, std::nullopt},
        {L"1e", &inv, std::nullopt},
        {L"1e999", &inv, std::nullopt},
        {L"NaN", &inv, std::nullopt},
        {L"inf", &inv, std::nullopt},
        {L"\uFF11\uFF12", &inv, std::nullopt}, // full-width digits
    };
    // Exact equality works because each expected value is exactly representable in binary, for
    // example 1234.5 = 2469 / 2.
    for (const auto& c : cases)
        EXPECT_EQ(ParseLocaleNumber(c.text, *c.locale), c.value)
            << testing::PrintToString(std::wstring(c.text));
}

// A time without a date lands on the epoch day 1899-12-30. Two-digit years go to the nearest
// century in these cases ("99" gives 1999, "24" gives 2024), and partial dates such as "31.12."
// are rejected.
TEST(CompareSmart, ReadsLocaleDatesAndTimes) {
    const TLocaleFormat inv, de = German(), us = UnitedStates();
    TLocaleFormat hu = German();
    hu.ShortDateFormat = L"yyyy. MM. dd.";
    struct Case {
        const wchar_t* text;
        const TLocaleFormat* locale;
        std::optional<double> value;
    } cases[] = {
        {L"2024-01-31", &inv, At(2024, 1, 31)},
        {L" 2024-01-31 13:45:10 ", &inv, At(2024, 1, 31, 13, 45, 10)},
        {L"13:45", &inv, At(1899, 12, 30, 13, 45)},
        {L"31.12.2023", &de, At(2023, 12, 31)},
        {L"1.1.24 23:59:59,5", &de, At(2024, 1, 1, 23, 59, 59, 500)},
        {L"31.12.99", &de, At(1999, 12, 31)},
        {L"2024. 01. 31.", &hu, At(2024, 1, 31)}, // blanks after the separators, one at the end
        {L"12/31/2023 11:00 PM", &us, At(2023, 12, 31, 23)},
        {L"12:00 am", &us, At(1899, 12, 30)},
        {L"12:30 PM", &us, At(1899, 12, 30, 12, 30)},
        {L"1800-06-01 06:00", &inv, At(1800, 6, 1, 6)},
        {L"13:00 PM", &us, std::nullopt},
        {L"2024-02-30", &inv, std::nullopt},
        {L"24:00", &inv, std::nullopt},
        {L"10:60", &inv, std::nullopt},
        {L"10:", &inv, std::nullopt},
        {L"1.2.3.4", &de, std::nullopt},
        {L"31.12.", &de, std::nullopt},
        {L"12.", &de, std::nullopt},
        {L"2024-01-31 x", &inv, std::nullopt},
        {L"10:00:00 extra", &inv, std::nullopt},
        {L"2024-001-31", &inv, std::nullopt},
        {L"12345-01-31", &inv, std::nullopt},
        {L"abc", &inv, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto v = ParseLocaleDateTime(c.text, *c.locale);
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
        // The presence check comes first so the values are dereferenced only when both optionals
        // hold one.
        ASSERT_EQ(v.has_value(), c.value.has_value());
        if (v) {
            // A tolerance is used because time fractions such as 13:45 (0.5729... of a day) are
            // not exact in binary.
            EXPECT_NEAR(*v, *c.value, 1e-9);
        }
    }
}

TEST(CompareSmart, OrdersByValueWithinEachClass) {
    const TLocaleFormat de = German();
    // By value 9 < 10, although character order would put "1" before "9".
    EXPECT_LT(CompareSmart(L"9 KB", L"10 KB"), 0);
    EXPECT_LT(CompareSmart(L"9 KB", L"10 KB", de), 0);
    EXPECT_LT(CompareSmart(L"31.12.2023", L"01.01.2024", de), 0);
    EXPECT_LT(CompareSmart(L"9:30:15", L"10:00"), 0);
    EXPECT_LT(CompareSmart(L"999", L"1.234,5", de), 0);
    EXPECT_LT(CompareSmart(L"-2", L"1,5", de), 0);
    // 25 characters or more are plain text even when they start with a number.
    EXPECT_LT(CompareSmart(L"10 KB and a long description text", L"9 KB and a long description text"), 0);
    // Both texts are at least 25 characters long (25 and 26), so they compare as text and '2' >
    // '1'. By value 2e24 < 1e25 would give the opposite sign.
    EXPECT_GT(CompareSmart(L"2000000000000000000000000", L"10000000000000000000000000"), 0);
    EXPECT_LT(CompareSmart(L"abc", L"b"), 0);
    // '_' (0x5F) sorts before 'a' (0x61) once letters are folded to lower case.
    EXPECT_LT(CompareSmart(L"_x", L"abc"), 0);
}

TEST(CompareSmart, OnlyIdenticalTextsAreEqual) {
    EXPECT_EQ(CompareSmart(L"", L""), 0);
    EXPECT_EQ(CompareSmart(L"abc", L"abc"), 0);
    // Equal by value or by case still get a fixed order, so a sort has one answer.
    EXPECT_NE(CompareSmart(L"abc", L"ABC"), 0);
    EXPECT_NE(CompareSmart(L"9 KB", L"9 kB"), 0);
    EXPECT_NE(CompareSmart(L"1e3", L"1000"), 0);
    // The tiebreak must be antisymmetric, or a sort could see both a < b and b < a.
    EXPECT_EQ(Sign(CompareSmart(L"ABC", L"abc")), -Sign(CompareSmart(L"abc", L"ABC")));
}

// The class rank comes before the value: every date precedes every number, whatever their values.
TEST(CompareSmart, ClassesRankEmptyThenDatesThenNumbersThenText) {
    EXPECT_LT(CompareSmart(L"", L"-5"), 0);
    EXPECT_LT(CompareSmart(L"2099-01-01", L"1"), 0);
    EXPECT_LT(CompareSmart(L"1e300", L"!"), 0);
    EXPECT_LT(CompareSmart(L"23:59", L"0"), 0);
}

// For each locale, all 36 texts are compared pairwise once, and the axioms of a strict weak
// ordering are then checked over every triple.
TEST(CompareSmart, IsAStrictWeakOrderingOverAMixedColumn) {
    const TLocaleFormat de = German(), us = UnitedStates();
    for (const TLocaleFormat* locale : {&InvariantLocale(), &de, &us}) {
        const auto& col = MixedColumn();
        const std::size_t n = col.size();
        std::vector<TSmartKey> keys;
        for (const auto& t : col)
            keys.push_back(MakeSmartKey(t, *locale));
        // The results are stored row-major at i * n + j, so the cubic loop below reads comparisons
        // instead of recomputing them.
        std::vector<int> cmp(n * n);
        for (std::size_t i = 0; i < n; ++i)
            for (std::size_t j = 0; j < n; ++j) {
                cmp[i * n + j] = Sign(CompareSmartKeys(keys[i], keys[j]));
                // The precomputed keys must give the same sign as the direct comparison for every
                // ordered pair.
                ASSERT_EQ(cmp[i * n + j], Sign(CompareSmart(col[i], col[j], *locale)));
            }
        const auto less = [&](std::size_t a, std::size_t b) { return cmp[a * n + b] < 0; };
        const auto equiv = [&](std::size_t a, std::size_t b) { return cmp[a * n + b] == 0; };
        const auto show = [&](std::size_t a) { return testing::PrintToString(col[a]); };
        for (std::size_t a = 0; a < n; ++a) {
            ASSERT_FALSE(less(a, a)) << show(a);
            for (std::size_t b = 0; b < n; ++b) {
                ASSERT_EQ(less(a, b) && less(b, a), false) << show(a) << " / " << show(b);
                // Equivalence must coincide exactly with identical text. The two empty entries are
                // the pair that must be equivalent at distinct positions.
                ASSERT_EQ(equiv(a, b), col[a] == col[b]) << show(a) << " / " << show(b);
                for (std::size_t c = 0; c < n; ++c) {
                    // Transitivity of less: if a < b and b < c, then a < c.
                    ASSERT_TRUE(!(less(a, b) && less(b, c)) || less(a, c))
                        << show(a) << " < " << show(b) << " < " << show(c);
                    ASSERT_TRUE(!(equiv(a, b) && equiv(b, c)) || equiv(a, c));
                }
            }
        }
    }
}

// std::sort gives an unspecified order when the comparator is not a strict weak ordering. Twenty
// shuffles, each sorting to the same result, make such a fault visible.
TEST(CompareSmart, SortingAMixedColumnAlwaysGivesTheSameOrder) {
    const TLocaleFormat de = German();
    const auto less = [&](const std::wstring& a, const std::wstring& b) {
        return CompareSmart(a, b, de) < 0;
    };
    std::vector<std::wstring> first = MixedColumn();
    std::sort(first.begin(), first.end(), less);
    for (unsigned seed = 1; seed <= 20; ++seed) {
        std::vector<std::wstring> again = MixedColumn();
        std::shuffle(again.begin(), again.end(), std::mt19937(seed));
        std::sort(again.begin(), again.end(), less);
        ASSERT_EQ(again, first) << "seed " << seed;
        // Sorting an already sorted column must not move anything.
        std::sort(again.begin(), again.end(), less);
        ASSERT_EQ(again, first);
    }
    // Empty first; the dates in calendar order; the numbers by value.
    const auto pos = [&](const wchar_t* t) {
        // A text that is missing gives first.size(), which breaks the order checks below.
        return std::find(first.begin(), first.end(), t) - first.begin();
    };
    EXPECT_EQ(pos(L""), 0);
    EXPECT_LT(pos(L"31.12.2023"), pos(L"01.01.2024"));
    EXPECT_LT(pos(L"01.01.2024"), pos(L"01.01.2024 10:00"));
    EXPECT_LT(pos(L"9 KB"), pos(L"10 KB"));
    // 10 < 999 by value, although "10 KB" carries a unit.
    EXPECT_LT(pos(L"10 KB"), pos(L"999"));
    EXPECT_LT(pos(L"999"), pos(L"1.234,5"));
    EXPECT_LT(pos(L"_x"), pos(L"abc"));
}
