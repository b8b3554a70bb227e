#pragma once
// A service's command line as the service manager stores it, turned into a usable path, and the image file it
// starts found in it.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vantora {

// Removes every "\??\", replaces "\SystemRoot\" by AWindowsDir (which ends with a path delimiter), and puts
// AWindowsDir in front of a path that begins with "system32\" (driver paths relative to the Windows folder).
std::wstring NormalizeServiceCommandLine(std::wstring_view ACmdLine, std::wstring_view AWindowsDir);

// Splits a command line at blanks; a double-quoted item keeps its blanks and loses its quotes (a doubled
// quote inside it stands for one quote).
std::vector<std::wstring> SplitCommandLine(std::wstring_view ACmdLine);

// The image file a normalised command line starts: the whole line without one pair of enclosing quotes when
// that names a file; otherwise the first item, extended by the following items one at a time while it does
// not name a file, which resolves unquoted paths with blanks and drops arguments. When no prefix names a file
// the result is all items joined. AIsFile tells whether a path names an existing file.
std::wstring ResolveServiceImage(std::wstring_view ACmdLine,
                                 const std::function<bool(const std::wstring&)>& AIsFile);

} // namespace vantora
