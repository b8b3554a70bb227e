#pragma once
// The settings file in memory: sections of name=value entries, read from and written back to the whole text.
//
// Sections and names compare without regard to case. Every line keeps its place: lines the document does not
// understand (comments, lines before the first section, lines without "=", broken headers) are written back
// as they were, and so are entries nobody changed. Duplicates are read the way the platform's profile
// functions read them: a section that appears twice is one section, and of two equal names the first wins.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vantora {

class TIniDocument {
public:
    using TEntry = std::pair<std::wstring, std::wstring>;

    TIniDocument() = default;
    // Loads text in any line ending (CR LF, LF, CR); NUL characters are dropped (a crash can leave a block of
    // zeroes in a file).
    explicit TIniDocument(std::wstring_view text);

    // The whole document, each line ended with CR LF.
    std::wstring Text() const;
    // True once an operation changed the document.
    bool Modified() const noexcept { return FModified; }
    void ClearModified() noexcept { FModified = false; }

    bool SectionExists(std::wstring_view section) const;
    bool ValueExists(std::wstring_view section, std::wstring_view name) const;
    // The value of the first entry of that name, or nullptr.
    const std::wstring* Find(std::wstring_view section, std::wstring_view name) const;
    // Entries of the section in file order, each name once (the first one).
    std::vector<TEntry> Entries(std::wstring_view section) const;

    // Sets the first entry of that name, or adds one at the end of the section, or a new section at the end.
    // Line breaks in any part become blanks so that a value can never start a line of its own.
    void Write(std::wstring_view section, std::wstring_view name, std::wstring_view value);
    // Erases every occurrence of the section with all its lines.
    void EraseSection(std::wstring_view section);
    // Erases every section whose name begins with prefix, compared case-sensitively.
    void EraseSectionsStartingWith(std::wstring_view prefix);
    // Erases every entry of that name in the section.
    void EraseValue(std::wstring_view section, std::wstring_view name);

private:
    enum class TLineKind { lkOther, lkSection, lkEntry };
    struct TLine {
        TLineKind FKind = TLineKind::lkOther;
        std::wstring FText; // the line as it is written
        std::wstring FName; // section or entry name
        std::wstring FValue;
    };

    void Parse(std::wstring_view text);
    static TLine ParseLine(std::wstring_view text, bool inSection);
    // Visits the lines of every occurrence of the section; fn(index) returns false to stop.
    template <typename Fn> void ForEachLineIn(std::wstring_view section, Fn fn) const;
    template <typename Pred> void EraseLinesIf(Pred erase);
    template <typename Pred> void EraseSectionsIf(Pred matches);

    std::vector<TLine> FLines;
    bool FModified = false;
};

} // namespace vantora
