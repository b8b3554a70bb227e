/*
 * Loads each system DLL from System32 once, behind a lock, and caches its handle, failures
 * included, for the life of the process; it also detects Wine.
 */
#include "platform/base/SystemLibrary.h"
#include <mutex>
#include <string>
#include <unordered_map>

namespace vantora {

HMODULE SystemLibrary(const wchar_t* name) noexcept {
    static std::mutex lock;
    static std::unordered_map<std::wstring, HMODULE> loaded;
    try {
        std::lock_guard guard(lock);
        auto it = loaded.find(name);
        if (it != loaded.end()) return it->second;
        HMODULE m = ::LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        loaded.emplace(name, m);
        return m;
    } catch (...) {
        return nullptr;
    }
}

bool IsRunningUnderWine() noexcept {
    static const bool wine = [] {
        HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
        return ntdll && ::GetProcAddress(ntdll, "wine_get_version") != nullptr;
    }();
    return wine;
}

} // namespace vantora
