#pragma once
// The entropy of a file's content in bits per byte.
#include <string>

namespace vantora {

// The file is mapped read-only (with full sharing, so running images can be read) and walked one view at a
// time, so that files larger than a 32-bit process's free address space work too. -1 when the file cannot
// be opened or mapped; 0 for an empty file (there is nothing to map, and no byte means no information).
double FileEntropy(const std::wstring& APath);

} // namespace vantora
