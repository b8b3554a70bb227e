/*
 * Copies the string, terminator included, into movable global memory and gives that block to the
 * clipboard as Unicode text; every failure before the hand-over frees the block.
 */
#include "platform/base/Clipboard.h"
#include <cstring>

namespace vantora {

bool CopyTextToClipboard(HWND AOwner, const std::wstring& AText) {
    // The terminating null is counted too, so "ab" takes 3 * 2 = 6 bytes.
    const size_t bytes = (AText.size() + 1) * sizeof(wchar_t);
    HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (!mem) return false;
    void* p = GlobalLock(mem);
    if (!p) {
        GlobalFree(mem);
        return false;
    }
    std::memcpy(p, AText.c_str(), bytes);
    GlobalUnlock(mem);
    if (!OpenClipboard(AOwner)) {
        GlobalFree(mem);
        return false;
    }
    EmptyClipboard();
    // On success the clipboard owns the memory.
    const bool ok = SetClipboardData(CF_UNICODETEXT, mem) != nullptr;
    if (!ok) GlobalFree(mem);
    CloseClipboard();
    return ok;
}

} // namespace vantora
