#pragma once
// The system's open-file and save-file dialogs. Tests answer in its place through a hook, as they cannot
// click a dialog the system owns.
#include <windows.h>
#include <functional>
#include <optional>
#include <string>

namespace vantora {

struct TSaveFileQuery {
    std::wstring Title;      // empty: the system's own title
    std::wstring FileName;   // proposed in the name box
    std::wstring Filter;     // pairs of description and patterns: "CSV|*.csv|All files|*.*"
    std::wstring DefaultExt; // added to a name typed without one ("csv")
};

// Asks for a file to write, with an overwrite prompt; the path chosen, or nothing when the user cancels.
std::optional<std::wstring> AskSaveFileName(HWND AOwner, const TSaveFileQuery& AQuery);

// While set, AskSaveFileName returns what the hook returns and shows nothing; an empty hook brings the
// dialog back.
using TSaveFileHook = std::function<std::optional<std::wstring>(const TSaveFileQuery& AQuery)>;
void SetSaveFileHook(TSaveFileHook AHook);

// Asks for an existing file to read (path and file must exist; DefaultExt is not used).
std::optional<std::wstring> AskOpenFileName(HWND AOwner, const TSaveFileQuery& AQuery);
// The same kind of hook for AskOpenFileName.
void SetOpenFileHook(TSaveFileHook AHook);

} // namespace vantora
