/*
 * Builds name tables from a multi-string of alternating index and text items, and translates
 * counter paths between two tables through their shared index: a name's text in the source table
 * gives an index, and that index gives the text in the target table. TranslateCounterPath splits a
 * path with ParseCounterName, translates the object and counter separately and rebuilds the path
 * with MakeCounterName.
 */
#include "core/performance/CounterNames.h"
#include "core/text/CaseFold.h"
#include "core/performance/CounterPath.h"

namespace vantora {

TCounterNameTable TCounterNameTable::FromMultiString(std::wstring_view AValue) {
    std::vector<TCounterNameEntry> entries;
    std::vector<std::wstring> items;
    std::size_t pos = 0;
    while (pos < AValue.size()) {
        const std::size_t end = std::min(AValue.find(L'\0', pos), AValue.size());
        // An empty item, as a double zero unit produces, ends the list even when more data
        // follows.
        if (end == pos) break;
        items.emplace_back(AValue.substr(pos, end - pos));
        pos = end + 1;
    }
    for (std::size_t i = 0; i + 1 < items.size(); i += 2)
        entries.push_back({items[i], items[i + 1]});
    return TCounterNameTable(std::move(entries));
}

std::wstring TCounterNameTable::IndexOf(std::wstring_view AText) const {
    // Text is compared without regard to case here, while TextOf needs the index to match exactly.
    for (const auto& e : FEntries)
        if (SameTextNoCase(e.Text, AText)) return e.Index;
    return {};
}

std::wstring TCounterNameTable::TextOf(std::wstring_view AIndex) const {
    for (const auto& e : FEntries)
        if (e.Index == AIndex) return e.Text;
    return {};
}

namespace {

void TranslateName(std::wstring& AName, const TCounterNameTable& AFrom, const TCounterNameTable& ATo) {
    if (AName.empty() || ATo.Empty()) return;
    const std::wstring index = AFrom.IndexOf(AName);
    if (index.empty()) return;
    // An index the other table lacks would blank the name and break the path: keep the name instead.
    if (std::wstring text = ATo.TextOf(index); !text.empty()) AName = std::move(text);
}

} // namespace

std::wstring TranslateCounterPath(std::wstring_view APath, const TCounterNameTable& AFrom,
                                  const TCounterNameTable& ATo) {
    TCounterPathParts parts = ParseCounterName(APath);
    TranslateName(parts.Object, AFrom, ATo);
    // A bare object name has no counter part, and rebuilding it would add backslashes, so only the
    // translated object is returned.
    if (APath.find(L'\\') == std::wstring_view::npos) return parts.Object;
    TranslateName(parts.Counter, AFrom, ATo);
    return MakeCounterName(parts);
}

} // namespace vantora
