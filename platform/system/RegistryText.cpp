/*
 * Reads single registry values with RegGetValueW. On 64-bit Windows it adds the 64-bit view flag,
 * so a 32-bit process reads the native keys. Text and binary values are read twice: first for
 * their size in bytes, then into a buffer of that size.
 */
#include "platform/system/RegistryText.h"
#include "platform/base/OSVersionInfo.h"

namespace vantora {

namespace {

DWORD View() {
    return Is64BitWindows() ? RRF_SUBKEY_WOW6464KEY : 0;
}

} // namespace

std::optional<std::wstring> RegText(HKEY ARoot, const wchar_t* AKey, const wchar_t* AValue) {
    DWORD size = 0;
    // With RRF_NOEXPAND, expandable strings come back as stored, without their variables expanded.
    const DWORD flags = RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND | View();
    if (RegGetValueW(ARoot, AKey, AValue, flags, nullptr, nullptr, &size) != ERROR_SUCCESS)
        return std::nullopt;
    // The size is in bytes, and one spare character leaves room for a terminator. For example, 12
    // bytes gives 7 characters.
    std::wstring text(size / sizeof(wchar_t) + 1, L'\0');
    size = static_cast<DWORD>(text.size() * sizeof(wchar_t));
    if (RegGetValueW(ARoot, AKey, AValue, flags, nullptr, text.data(), &size) != ERROR_SUCCESS)
        return std::nullopt;
    // Cuts at the first null, which drops the terminator and the spare room.
    text.resize(wcsnlen(text.c_str(), text.size()));
    return text;
}

std::optional<DWORD> RegDword(HKEY ARoot, const wchar_t* AKey, const wchar_t* AValue) {
    DWORD value = 0, size = sizeof value;
    if (RegGetValueW(ARoot, AKey, AValue, RRF_RT_REG_DWORD | View(), nullptr, &value, &size) != ERROR_SUCCESS)
        return std::nullopt;
    return value;
}

std::optional<std::basic_string<BYTE>> RegBinary(HKEY ARoot, const std::wstring& AKey,
                                                 const wchar_t* AValue) {
    DWORD size = 0;
    const DWORD flags = RRF_RT_REG_BINARY | View();
    // An empty binary value counts as missing.
    if (RegGetValueW(ARoot, AKey.c_str(), AValue, flags, nullptr, nullptr, &size) != ERROR_SUCCESS ||
        size == 0)
        return std::nullopt;
    std::basic_string<BYTE> data(size, 0);
    if (RegGetValueW(ARoot, AKey.c_str(), AValue, flags, nullptr, data.data(), &size) != ERROR_SUCCESS)
        return std::nullopt;
    // The second call sets size to the bytes actually written.
    data.resize(size);
    return data;
}

} // namespace vantora
