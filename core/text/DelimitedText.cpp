/*
 * Turns a table into tab- or comma-separated text. JoinTable writes the header and then each row,
 * passes each cell through the chosen field function and ends every line with CR LF. CsvFileBytes
 * encodes the CSV text as UTF-8 after a byte-order mark.
 */
#include "core/text/DelimitedText.h"
#include "core/text/Utf8.h"

namespace vantora {

namespace {

constexpr std::wstring_view kLineEnd = L"\r\n";

// Each line gets as many fields as it has cells, so rows of different lengths stay as they are; an
// empty row is a bare CR LF.
template <typename Field> std::wstring JoinTable(const TTextTable& ATable, wchar_t ASeparator, Field AField) {
    std::wstring out;
    auto line = [&](const std::vector<std::wstring>& ACells) {
        for (std::size_t i = 0; i < ACells.size(); ++i) {
            if (i) out += ASeparator;
            out += AField(ACells[i]);
        }
        out += kLineEnd;
    };
    line(ATable.Header);
    for (const auto& row : ATable.Rows)
        line(row);
    return out;
}

} // namespace

std::wstring TsvField(std::wstring_view ACell) {
    std::wstring out;
    out.reserve(ACell.size());
    for (std::size_t i = 0; i < ACell.size(); ++i) {
        const wchar_t c = ACell[i];
        // "a\r\nb" becomes "a b", not "a  b".
        if (c == L'\r' && i + 1 < ACell.size() && ACell[i + 1] == L'\n') continue; // CR LF: one blank, at LF
        out += c == L'\t' || c == L'\r' || c == L'\n' || c == L'\0' ? L' ' : c;
    }
    return out;
}

std::wstring TsvText(const TTextTable& ATable) {
    return JoinTable(ATable, L'\t', TsvField);
}

std::wstring CsvField(std::wstring_view ACell) {
    std::wstring out;
    out.reserve(ACell.size() + 3);
    out += L'"';
    // Only the first character is checked; the apostrophe goes inside the quotes.
    if (!ACell.empty() && std::wstring_view(L"=+-@").find(ACell.front()) != std::wstring_view::npos)
        out += L'\'';
    for (const wchar_t c : ACell) {
        // A quote is doubled: a"b becomes "a""b".
        if (c == L'"') out += L'"';
        out += c == L'\0' ? L' ' : c;
    }
    out += L'"';
    return out;
}

std::wstring CsvText(const TTextTable& ATable) {
    return JoinTable(ATable, L',', CsvField);
}

std::string CsvFileBytes(const TTextTable& ATable) {
    return "\xEF\xBB\xBF" + Utf8FromWide(CsvText(ATable));
}

} // namespace vantora
