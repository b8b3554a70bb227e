/*
 * Keeps an INI file as a list of parsed lines, so edits change only the lines they touch and Text
 * returns every other line verbatim. Lookups, writes and erasures walk that list, following the
 * section headers as they pass and matching section and key names without regard to case. Entries
 * before the first header stay plain lines. FModified records whether any write or erase changed
 * the lines.
 */
#include "core/settings/IniDocument.h"
#include "core/text/CaseFold.h"
#include <algorithm>

namespace vantora {

namespace {

bool IsIniBlank(wchar_t c) noexcept {
    return c == L' ' || c == L'\t';
}

std::wstring_view Trim(std::wstring_view s) noexcept {
    while (!s.empty() && IsIniBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsIniBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// One line can hold no line break; NUL would cut the line short for other readers.
std::wstring OneLine(std::wstring_view s) {
    std::wstring out;
    out.reserve(s.size());
    for (wchar_t c : s)
        if (c != L'\0') out += (c == L'\r' || c == L'\n') ? L' ' : c;
    return out;
}

// Readers trim blanks around a value and take off one pair of enclosing double quotes; a value that would
// lose something that way is written in quotes.
std::wstring_view Unquote(std::wstring_view v) noexcept {
    // Takes off exactly one pair: ""x"" yields "x". A lone quote is kept, because the size check
    // needs at least two characters.
    if (v.size() >= 2 && v.front() == L'"' && v.back() == L'"') return v.substr(1, v.size() - 2);
    return v;
}

std::wstring EntryText(std::wstring_view name, std::wstring_view value) {
    // Quoting a value that begins or ends with a blank keeps Trim from removing those blanks.
    // Quoting a value already enclosed in quotes keeps Unquote from taking off its own quotes on
    // reading.
    const bool quote =
        !value.empty() && (IsIniBlank(value.front()) || IsIniBlank(value.back()) ||
                           (value.size() >= 2 && value.front() == L'"' && value.back() == L'"'));
    std::wstring text(name);
    text += L'=';
    if (quote) text += L'"';
    text += value;
    if (quote) text += L'"';
    return text;
}

} // namespace

TIniDocument::TIniDocument(std::wstring_view text) {
    Parse(text);
}

void TIniDocument::Parse(std::wstring_view text) {
    std::wstring clean;
    clean.reserve(text.size());
    // NUL characters are dropped before splitting, so they never reach a line's text.
    for (wchar_t c : text)
        if (c != L'\0') clean += c;
    std::wstring_view rest = clean;
    bool inSection = false;
    while (!rest.empty()) {
        std::size_t end = rest.find_first_of(L"\r\n");
        const std::wstring_view line = rest.substr(0, end);
        // CR LF counts as one break, and a lone CR or LF ends a line too. A trailing break adds no
        // empty last line.
        if (end == std::wstring_view::npos)
            end = rest.size();
        else if (rest[end] == L'\r' && end + 1 < rest.size() && rest[end + 1] == L'\n')
            end += 2;
        else
            end += 1;
        rest.remove_prefix(end);
        FLines.push_back(ParseLine(line, inSection));
        // Once a header has been seen, every later line is inside some section, which is what lets
        // ParseLine accept entries.
        inSection = inSection || FLines.back().FKind == TLineKind::lkSection;
    }
}

TIniDocument::TLine TIniDocument::ParseLine(std::wstring_view text, bool inSection) {
    TLine line;
    line.FText = text;
    const std::wstring_view t = Trim(text);
    if (t.empty() || t.front() == L';') return line;
    if (t.front() == L'[') {
        // rfind takes the last ']', so "[a]b]" names the section a]b. A '[' line without any ']'
        // stays a plain line.
        const std::size_t close = t.rfind(L']');
        if (close != std::wstring_view::npos) {
            line.FKind = TLineKind::lkSection;
            line.FName = Trim(t.substr(1, close - 1));
        }
        return line;
    }
    const std::size_t eq = t.find(L'=');
    // A line without '=', with an empty name, or before the first header is kept as plain text and
    // never read as an entry.
    if (!inSection || eq == std::wstring_view::npos || Trim(t.substr(0, eq)).empty()) return line;
    line.FKind = TLineKind::lkEntry;
    line.FName = Trim(t.substr(0, eq));
    line.FValue = Unquote(Trim(t.substr(eq + 1)));
    return line;
}

std::wstring TIniDocument::Text() const {
    std::size_t size = 0;
    for (const TLine& l : FLines)
        size += l.FText.size() + 2;
    std::wstring text;
    text.reserve(size);
    for (const TLine& l : FLines) {
        text += l.FText;
        text += L"\r\n";
    }
    return text;
}

// Visits the non-header lines of every header that matches section, not only the first, in file
// order. The walk stops when fn returns false.
template <typename Fn> void TIniDocument::ForEachLineIn(std::wstring_view section, Fn fn) const {
    bool inside = false;
    for (std::size_t i = 0; i < FLines.size(); ++i) {
        if (FLines[i].FKind == TLineKind::lkSection)
            inside = SameTextNoCase(FLines[i].FName, section);
        else if (inside && !fn(i))
            return;
    }
}

bool TIniDocument::SectionExists(std::wstring_view section) const {
    return std::any_of(FLines.begin(), FLines.end(), [&](const TLine& l) {
        return l.FKind == TLineKind::lkSection && SameTextNoCase(l.FName, section);
    });
}

// When a key appears more than once, even across repeated sections, the first matching entry wins.
const std::wstring* TIniDocument::Find(std::wstring_view section, std::wstring_view name) const {
    const std::wstring* found = nullptr;
    ForEachLineIn(section, [&](std::size_t i) {
        if (FLines[i].FKind == TLineKind::lkEntry && SameTextNoCase(FLines[i].FName, name))
            found = &FLines[i].FValue;
        return found == nullptr;
    });
    return found;
}

bool TIniDocument::ValueExists(std::wstring_view section, std::wstring_view name) const {
    return Find(section, name) != nullptr;
}

// Keeps the first value per name, ignoring case, so later duplicates stay hidden, as they do in
// Find.
std::vector<TIniDocument::TEntry> TIniDocument::Entries(std::wstring_view section) const {
    std::vector<TEntry> entries;
    ForEachLineIn(section, [&](std::size_t i) {
        const TLine& l = FLines[i];
        if (l.FKind == TLineKind::lkEntry &&
            std::none_of(entries.begin(), entries.end(),
                         [&](const TEntry& e) { return SameTextNoCase(e.first, l.FName); }))
            entries.emplace_back(l.FName, l.FValue);
        return true;
    });
    return entries;
}

void TIniDocument::Write(std::wstring_view sectionIn, std::wstring_view nameIn, std::wstring_view valueIn) {
    // Line breaks and NUL are removed first, so a write can never add lines.
    const std::wstring section = OneLine(sectionIn), name = OneLine(nameIn), value = OneLine(valueIn);
    TLine* existing = nullptr;
    ForEachLineIn(section, [&](std::size_t i) {
        if (FLines[i].FKind == TLineKind::lkEntry && SameTextNoCase(FLines[i].FName, name))
            existing = &FLines[i];
        return existing == nullptr;
    });
    if (existing) {
        // An unchanged value leaves FText and FModified untouched. A changed one rewrites the line
        // using the name as already spelt in the file.
        if (existing->FValue != value) {
            existing->FValue = value;
            existing->FText = EntryText(existing->FName, value);
            FModified = true;
        }
        return;
    }
    TLine entry{TLineKind::lkEntry, EntryText(name, value), name, value};
    FModified = true;
    // After the last entry of the section's first occurrence, so comments or blank lines that close it stay
    // where they are.
    auto header = std::find_if(FLines.begin(), FLines.end(), [&](const TLine& l) {
        return l.FKind == TLineKind::lkSection && SameTextNoCase(l.FName, section);
    });
    if (header != FLines.end()) {
        auto pos = header + 1;
        // pos ends up after the last entry before the next header; with no entries it stays right
        // after the header.
        for (auto it = pos; it != FLines.end() && it->FKind != TLineKind::lkSection; ++it)
            if (it->FKind == TLineKind::lkEntry) pos = it + 1;
        FLines.insert(pos, std::move(entry));
        return;
    }
    // A new section goes at the end, after a blank line unless the list is empty or already ends
    // with a blank line.
    if (!FLines.empty() && !Trim(FLines.back().FText).empty()) FLines.push_back(TLine{});
    FLines.push_back(TLine{TLineKind::lkSection, L"[" + section + L"]", section, {}});
    FLines.push_back(std::move(entry));
}

template <typename Pred> void TIniDocument::EraseLinesIf(Pred erase) {
    // In file order: the predicates below follow the section headers as they pass.
    std::vector<TLine> kept;
    kept.reserve(FLines.size());
    for (TLine& l : FLines)
        if (!erase(l)) kept.push_back(std::move(l));
    // FModified is set only when at least one line was actually removed.
    FModified = FModified || kept.size() != FLines.size();
    FLines = std::move(kept);
}

template <typename Pred> void TIniDocument::EraseSectionsIf(Pred matches) {
    bool erasing = false;
    EraseLinesIf([&](const TLine& l) {
        // A header decides for itself and for every following line up to the next header, so a
        // section's comments and blank lines go with it.
        if (l.FKind == TLineKind::lkSection) erasing = matches(l.FName);
        return erasing;
    });
}

void TIniDocument::EraseSection(std::wstring_view section) {
    EraseSectionsIf([&](const std::wstring& name) { return SameTextNoCase(name, section); });
}

void TIniDocument::EraseSectionsStartingWith(std::wstring_view prefix) {
    // Unlike EraseSection, this prefix test is case-sensitive.
    EraseSectionsIf([&](const std::wstring& name) { return name.starts_with(prefix); });
}

void TIniDocument::EraseValue(std::wstring_view section, std::wstring_view name) {
    bool inside = false;
    EraseLinesIf([&](const TLine& l) {
        // Erases the key in every occurrence of the section, not only the first.
        if (l.FKind == TLineKind::lkSection) inside = SameTextNoCase(l.FName, section);
        return inside && l.FKind == TLineKind::lkEntry && SameTextNoCase(l.FName, name);
    });
}

} // namespace vantora
