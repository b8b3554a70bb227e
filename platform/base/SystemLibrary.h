#pragma once
// Functions that some Windows versions (or Wine) lack are bound by name at run time. Libraries are loaded
// from the system folder only, so a DLL planted beside the executable is never picked up.
#include <windows.h>

namespace vantora {

// The module of a system DLL, loaded once from System32 and kept for the life of the process (a bound
// function pointer must never outlive its module). nullptr when the DLL is missing.
HMODULE SystemLibrary(const wchar_t* name) noexcept;

// A function of a system DLL, or nullptr when the DLL or the function is missing.
template <typename Fn> Fn BindSystemFunction(const wchar_t* dll, const char* name) noexcept {
    HMODULE m = SystemLibrary(dll);
    return m ? reinterpret_cast<Fn>(reinterpret_cast<void*>(::GetProcAddress(m, name))) : nullptr;
}

// True when the program runs under Wine (ntdll exports wine_get_version). Facilities that Wine lacks or
// aborts in are never called there.
bool IsRunningUnderWine() noexcept;

} // namespace vantora
