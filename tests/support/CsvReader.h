#pragma once
// Reads back what the lists export: comma-separated text with quoted fields, doubled quotes, and commas and
// line breaks inside quotes; records end with CR LF (or LF). Header-only, for the ui and app tests.
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include "core/text/Utf8.h"

namespace vantora::test {

using TCsvRows = std::vector<std::vector<std::wstring>>;

// The records of the text; nothing when a quote is left open or stray text follows a closing quote. Fields
// are separated by ADelimiter (the session journal uses ";").
inline std::optional<TCsvRows> ParseCsv(std::wstring_view AText, wchar_t ADelimiter = L',') {
    TCsvRows rows;
    std::vector<std::wstring> record;
    std::wstring field;
    bool quoted = false, wasQuoted = false;
    auto endField = [&] {
        record.push_back(std::move(field));
        field.clear();
        wasQuoted = false;
    };
    for (std::size_t i = 0; i < AText.size(); ++i) {
        const wchar_t c = AText[i];
        if (quoted) {
            if (c != L'"')
                field += c;
            else if (i + 1 < AText.size() && AText[i + 1] == L'"')
                field += AText[++i];
            else
                quoted = false;
        } else if (c == L'"' && field.empty() && !wasQuoted) {
            quoted = wasQuoted = true;
        } else if (c == ADelimiter) {
            endField();
        } else if (c == L'\r' || c == L'\n') {
            if (c == L'\r' && i + 1 < AText.size() && AText[i + 1] == L'\n') ++i;
            endField();
            rows.push_back(std::move(record));
            record.clear();
        } else if (wasQuoted) {
            return std::nullopt;
        } else {
            field += c;
        }
    }
    if (quoted) return std::nullopt;
    if (!field.empty() || wasQuoted || !record.empty()) {
        endField();
        rows.push_back(std::move(record));
    }
    return rows;
}

// A file's bytes after its UTF-8 byte-order mark, parsed; nothing without the mark.
inline std::optional<TCsvRows> ParseCsvFile(std::string_view ABytes, wchar_t ADelimiter = L',') {
    constexpr std::string_view kBom = "\xEF\xBB\xBF";
    if (!ABytes.starts_with(kBom)) return std::nullopt;
    return ParseCsv(WideFromUtf8(ABytes.substr(kBom.size())), ADelimiter);
}

} // namespace vantora::test
