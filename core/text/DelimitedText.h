#pragma once
// A list's rows as delimited text: tab-separated for the clipboard (what a spreadsheet or an editor pastes)
// and comma-separated for an exported file. Every line ends with CR LF.
#include <string>
#include <string_view>
#include <vector>

namespace vantora {

// The captions of a list's visible columns and one line of cell texts per row, in the order shown.
struct TTextTable {
    std::vector<std::wstring> Header;
    std::vector<std::vector<std::wstring>> Rows;
};

// A cell as one tab-separated field: a tab or a line break (CR, LF or CR LF) becomes one blank, so the
// cell stays in its column and row; a NUL becomes a blank, so the text is not cut short.
std::wstring TsvField(std::wstring_view ACell);
// The header line and the rows, fields joined by tabs.
std::wstring TsvText(const TTextTable& ATable);

// A cell as one comma-separated field: always in double quotes, a quote inside doubled. A cell that starts
// with "=", "+", "-" or "@" gets an apostrophe after the opening quote, so that a spreadsheet opening the
// file shows the text instead of running it as a formula. Line breaks are kept (inside the quotes); a NUL
// becomes a blank.
std::wstring CsvField(std::wstring_view ACell);
// The header line and the rows, fields joined by commas.
std::wstring CsvText(const TTextTable& ATable);
// CsvText as the bytes of a file: UTF-8 after its byte-order mark (spreadsheets read the file as ANSI
// without the mark).
std::string CsvFileBytes(const TTextTable& ATable);

} // namespace vantora
