#pragma once
// Text to the system clipboard.
#include <windows.h>
#include <string>

namespace vantora {

// Replaces the clipboard's content with the text (CF_UNICODETEXT); AOwner becomes the clipboard's owner.
// Returns false when the clipboard could not be opened or the memory not allocated.
bool CopyTextToClipboard(HWND AOwner, const std::wstring& AText);

} // namespace vantora
