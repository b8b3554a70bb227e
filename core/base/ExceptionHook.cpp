/*
 * Turns the exception in flight into one line of text and passes it to a hook kept in a global
 * slot guarded by a mutex. The exception is rethrown and caught by type, and std::exception
 * messages are decoded from UTF-8 into wide text.
 */
#include "core/base/ExceptionHook.h"
#include <exception>
#include <mutex>
#include <new>
#include <stdexcept>

namespace vantora {

namespace {

std::mutex GHookLock;
TExceptionHook GHook;

void AppendCodePoint(std::wstring& out, char32_t cp) {
    if constexpr (sizeof(wchar_t) == 2) {
        // Outside the BMP on 2-byte wchar_t a surrogate pair is needed: U+1F600 becomes 0xD83D
        // 0xDE00.
        if (cp > 0xFFFF) {
            cp -= 0x10000;
            out += static_cast<wchar_t>(0xD800 + (cp >> 10));
            out += static_cast<wchar_t>(0xDC00 + (cp & 0x3FF));
            return;
        }
    }
    out += static_cast<wchar_t>(cp);
}

// what() texts are UTF-8 or ASCII; a byte that does not decode becomes U+FFFD rather than being dropped.
std::wstring WidenMessage(const char* s) {
    std::wstring out;
    const auto* p = reinterpret_cast<const unsigned char*>(s);
    while (*p) {
        unsigned char c = *p;
        int extra = c < 0x80             ? 0
                    : (c & 0xE0) == 0xC0 ? 1
                    : (c & 0xF0) == 0xE0 ? 2
                    : (c & 0xF8) == 0xF0 ? 3
                                         : -1;
        char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
        bool ok = extra >= 0;
        for (int i = 1; ok && i <= extra; ++i) {
            // A NUL terminator fails this test, so a truncated sequence stops here without reading
            // past the string.
            if ((p[i] & 0xC0) != 0x80)
                ok = false;
            else
                cp = (cp << 6) | (p[i] & 0x3F);
        }
        static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        // Rejects overlong forms, values above U+10FFFF and surrogates: C0 80 decodes to 0, below
        // kMin[1] = 0x80.
        if (ok && (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
        if (!ok) {
            out += L'\xFFFD';
            // Skipping only the lead byte lets the following bytes be decoded afresh.
            ++p;
            continue;
        }
        AppendCodePoint(out, cp);
        p += extra + 1;
    }
    return out;
}

std::wstring DescribeCurrentException() {
    try {
        // Rethrowing needs an exception in flight; with none, throw; calls std::terminate.
        throw;
    } catch (const std::bad_alloc&) {
        return L"out of memory";
    } catch (const std::exception& e) {
        return WidenMessage(e.what());
    } catch (...) {
        return L"unknown exception";
    }
}

} // namespace

void SetExceptionHook(TExceptionHook AHook) {
    std::lock_guard lock(GHookLock);
    GHook = std::move(AHook);
}

void ReportCurrentException(std::wstring_view APlace) noexcept {
    try {
        std::wstring text(APlace);
        text += L": ";
        text += DescribeCurrentException();
        TExceptionHook hook;
        {
            std::lock_guard lock(GHookLock);
            // The copy is called outside the lock, so a hook that reports again or replaces itself
            // does not block on GHookLock.
            hook = GHook;
        }
        if (hook) hook(text);
    } catch (...) {
        // A failing report must not turn into a second exception at the boundary it protects.
    }
}

} // namespace vantora
