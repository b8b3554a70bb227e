#pragma once
// The name filters of the lists: the text a filter keeps, and which rows pass it.
#include <string>
#include <string_view>

namespace vantora {

// Stores the trimmed text of a filter box into a list's filter text; true when it differs from the text
// stored before without regard to case (what a changed flag records).
bool StoreFilterText(std::wstring& AField, std::wstring_view ABoxText);
// A row passes when the filter is empty or occurs in its text without regard to case.
bool MatchesFilter(std::wstring_view AFilter, std::wstring_view AText);

} // namespace vantora
