/*
 * Produces the registry-editor text for the autorun backup and the names of the backup's files.
 * FormatRegFile writes the header and then each key in brackets under its root's full name. Each
 * value gets one line from RegFileValueLine, which picks a quoted string, a dword or a hex form
 * from the value's type and data. The helpers escape names and text, print bytes as
 * comma-separated hex and replace characters that file names cannot hold.
 */
#include "core/autoruns/AutorunBackup.h"
#include <cstdio>

namespace vantora {

namespace {

std::wstring Quoted(std::wstring_view AText) {
    std::wstring s = L"\"";
    for (wchar_t c : AText) {
        // The registry file escapes backslashes and quotes with a backslash, so C:\x is written as
        // "C:\\x".
        if (c == L'\\' || c == L'"') s += L'\\';
        s += c;
    }
    return s + L'"';
}

std::wstring HexBytes(const std::vector<std::uint8_t>& ABytes) {
    std::wstring s;
    wchar_t buf[4];
    for (std::size_t i = 0; i < ABytes.size(); ++i) {
        // Four characters hold two hex digits and the terminating NUL.
        std::swprintf(buf, 4, L"%02x", ABytes[i]);
        if (i) s += L',';
        s += buf;
    }
    return s;
}

bool IsPlainString(const TRegValue& AValue) {
    // A REG_SZ written as text must end with its NUL and hold no other: anything else is kept as bytes.
    const auto& d = AValue.Data;
    // The data must be of even length of at least 2 bytes and end in a zero 16-bit unit. The loop
    // stops before that unit and rejects any earlier zero unit, so a string holding an embedded
    // NUL falls through to hex(1):.
    if (d.size() < 2 || d.size() % 2 || d[d.size() - 1] || d[d.size() - 2]) return false;
    for (std::size_t i = 0; i + 2 < d.size(); i += 2)
        if (!d[i] && !d[i + 1]) return false;
    return true;
}

} // namespace

const wchar_t* RegRootName(TRegRoot ARoot) {
    return ARoot == rrLocalMachine ? L"HKEY_LOCAL_MACHINE" : L"HKEY_CURRENT_USER";
}

std::wstring RegFileValueLine(const TRegValue& AValue) {
    std::wstring line = AValue.Name.empty() ? std::wstring(L"@") : Quoted(AValue.Name);
    line += L'=';
    if (AValue.Type == kRegSz && IsPlainString(AValue)) return line + Quoted(RegValueText(AValue));
    if (AValue.Type == kRegDword && AValue.Data.size() == 4) {
        // The bytes are read little-endian, and the top byte is widened before its shift by 24.
        // The bytes 01 00 00 00 give dword:00000001.
        const std::uint32_t v = AValue.Data[0] | AValue.Data[1] << 8 | AValue.Data[2] << 16 |
                                static_cast<std::uint32_t>(AValue.Data[3]) << 24;
        wchar_t buf[20];
        std::swprintf(buf, 20, L"dword:%08x", v);
        return line + buf;
    }
    // Binary values are the one type written as plain "hex:".
    if (AValue.Type == kRegBinary) return line + L"hex:" + HexBytes(AValue.Data);
    wchar_t type[16];
    // Every other case is written with its type number in hex: REG_EXPAND_SZ as hex(2):,
    // REG_MULTI_SZ as hex(7):, and a REG_SZ that fails the check as hex(1):.
    std::swprintf(type, 16, L"hex(%x):", AValue.Type);
    return line + type + HexBytes(AValue.Data);
}

std::wstring FormatRegFile(const std::vector<TRegKeyDump>& AKeys) {
    std::wstring text = L"Windows Registry Editor Version 5.00\r\n";
    for (const TRegKeyDump& k : AKeys) {
        text += L"\r\n[";
        text += RegRootName(k.Root);
        text += L'\\' + k.Key + L"]\r\n";
        for (const TRegValue& v : k.Values)
            text += RegFileValueLine(v) + L"\r\n";
    }
    return text;
}

std::wstring AutorunBackupBaseName(TDateTime ALocalTime) {
    const TDateTimeParts p = DecodeDateTime(ALocalTime);
    wchar_t buf[64];
    std::swprintf(buf, 64, L"Autoruns backup %04d-%02d-%02d %02d-%02d-%02d", p.Year, p.Month, p.Day, p.Hour,
                  p.Minute, p.Second);
    return buf;
}

std::wstring SafeFileNamePart(std::wstring_view AText) {
    std::wstring s(AText);
    for (wchar_t& c : s)
        if (c < 0x20 || std::wstring_view(L"<>:\"/\\|?*").find(c) != std::wstring_view::npos) c = L'_';
    return s;
}

} // namespace vantora
