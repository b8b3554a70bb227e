#pragma once
// Single registry values read for the inventory, in the 64-bit view on 64-bit Windows (the 32-bit build
// reads the machine's own keys, not the redirected ones). Nothing when the key or value is missing.
#include <windows.h>
#include <optional>
#include <string>

namespace vantora {

std::optional<std::wstring> RegText(HKEY ARoot, const wchar_t* AKey, const wchar_t* AValue);
std::optional<DWORD> RegDword(HKEY ARoot, const wchar_t* AKey, const wchar_t* AValue);
// A binary value (an EDID block).
std::optional<std::basic_string<BYTE>> RegBinary(HKEY ARoot, const std::wstring& AKey, const wchar_t* AValue);

} // namespace vantora
