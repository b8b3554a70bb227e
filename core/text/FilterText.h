#pragma once
// The name filters of a window's lists: one text and one changed flag per list.
#include <string>
#include <string_view>

namespace vantora {

struct TFilterText {
    std::wstring Proc;   // process list
    std::wstring Svc;    // service list
    std::wstring Ses;    // session list
    std::wstring Start;  // autoruns tree
    std::wstring NetCon; // connection list
    std::wstring Module; // module lists
    std::wstring Handle; // handle lists
    std::wstring Win;    // window lists
    bool ProcChanged = false;
    bool SvcChanged = false;
    bool SesChanged = false;
    bool StartChanged = false;
    bool NetConChanged = false;
    bool ModuleChanged = false;
    bool HandleChanged = false;
    bool WinChanged = false;
};

// Stores the trimmed text of a filter box into one of the fields; true when it differs from the text stored
// before without regard to case (what the changed flags record).
bool StoreFilterText(std::wstring& AField, std::wstring_view ABoxText);
// A row passes when the filter is empty or occurs in its text without regard to case.
bool MatchesFilter(std::wstring_view AFilter, std::wstring_view AText);

} // namespace vantora
