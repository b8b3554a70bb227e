/*
 * Keeps a list's filter text and tests rows against it, both without regard to case.
 */
#include "core/text/FilterText.h"
#include "core/text/CaseFold.h"
#include "core/text/Trim.h"

namespace vantora {

bool StoreFilterText(std::wstring& AField, std::wstring_view ABoxText) {
    const std::wstring_view text = TrimView(ABoxText);
    // Compared before the assignment: a change of case alone is stored but reported as unchanged.
    const bool changed = !SameTextNoCase(AField, text);
    AField.assign(text);
    return changed;
}

bool MatchesFilter(std::wstring_view AFilter, std::wstring_view AText) {
    return AFilter.empty() || ContainsTextNoCase(AText, AFilter);
}

} // namespace vantora
