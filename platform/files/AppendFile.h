#pragma once
// Appending to a file that grows line by line (the sample file): opened, appended to and closed in one
// call, so that other programs can read and move it between calls.
#include <string>
#include <string_view>

namespace vantora {

// Appends ABytes at the end of APath, creating the file when it does not exist. False when the file cannot
// be opened or the bytes cannot be written whole.
bool AppendToFile(const std::wstring& APath, std::string_view ABytes);

} // namespace vantora
