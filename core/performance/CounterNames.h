#pragma once
// The counter-name tables the system keeps (index and text of every object and counter, in English and in
// the local language) and the translation of counter paths between the two languages.
#include <string>
#include <string_view>
#include <vector>

namespace vantora {

struct TCounterNameEntry {
    std::wstring Index;
    std::wstring Text;
};

class TCounterNameTable {
public:
    TCounterNameTable() = default;
    explicit TCounterNameTable(std::vector<TCounterNameEntry> AEntries) : FEntries(std::move(AEntries)) {}

    // Items of a multi-string value alternating index and text; a zero unit ends an item and an empty item
    // ends the list. A trailing index without its text is dropped.
    static TCounterNameTable FromMultiString(std::wstring_view AValue);

    bool Empty() const { return FEntries.empty(); }
    const std::vector<TCounterNameEntry>& Entries() const { return FEntries; }
    // Index of the first entry whose text equals AText without regard to case; empty when there is none.
    std::wstring IndexOf(std::wstring_view AText) const;
    // Text of the first entry with AIndex; empty when there is none.
    std::wstring TextOf(std::wstring_view AIndex) const;

private:
    std::vector<TCounterNameEntry> FEntries;
};

// Translates the object and counter names of a path, or a bare object name, from the AFrom table's language
// to ATo's. A name that AFrom does not know, or whose index ATo lacks, stays as it is.
std::wstring TranslateCounterPath(std::wstring_view APath, const TCounterNameTable& AFrom,
                                  const TCounterNameTable& ATo);

} // namespace vantora
