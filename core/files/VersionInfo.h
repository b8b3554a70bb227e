#pragma once
// The version resource of a file as the program shows it. Reading it is the platform's job; composing the
// version texts and the company and description lines is done here.
#include <cstdint>
#include <string>
#include <string_view>

namespace vantora {

// The last component of a Windows path without its extension (the part from the last dot on).
std::wstring BaseNameWithoutExtension(std::wstring_view path);

struct TVersionInfo {
    std::wstring FileName;           // the path it was read from
    std::wstring FileVersion;        // composed from Major..Build, see ComposeVersionTexts
    std::wstring ProductVersion;     // composed from ProductMajor..ProductRelease
    std::wstring FileVersionText;    // the resource's "FileVersion" string as written
    std::wstring ProductVersionText; // the resource's "ProductVersion" string as written
    std::wstring ProductName;
    std::wstring CompanyName;
    std::wstring Description; // "FileDescription"
    std::wstring Comments;
    std::wstring Copyright;  // "LegalCopyright"
    std::wstring Trademarks; // "LegalTrademarks"
    std::wstring InternalName;
    std::wstring OriginalFilename; // "OriginalFileName"
    // The 16-bit halves of the fixed file and product versions, high half first.
    std::uint32_t Major = 0, Minor = 0, Release = 0, Build = 0;
    std::uint32_t ProductMajor = 0, ProductMinor = 0, ProductRelease = 0, ProductBuild = 0;
    // The resource's "SpecialBuild" string: the fixed file flags have no special-build bit among the three
    // that are read, and the resource reader fills it as a string.
    std::wstring SpecialBuild;
    bool PreReleaseBuild = false; // fixed file flag 0x2
    bool DebugBuild = false;      // fixed file flag 0x1
    bool PrivateBuild = false;    // fixed file flag 0x8
    std::wstring BuildTimestamp;

    bool operator==(const TVersionInfo&) const = default;

    // Sets the three flags from the fixed file flags.
    void SetFileFlags(std::uint32_t AFlags);
    // FileVersion := "%u.%u.%u.%u" of Major..Build, then for a pre-release build "%s BETA %d" with Build
    // (or "%s BETA" when Build is 0); ProductVersion := "%u.%u.%u" of ProductMajor..ProductRelease.
    void ComposeVersionTexts();

    // The company line: the trimmed copyright alone when the company name is empty or already part of the
    // copyright, else the company name followed by " - " and the copyright when there is one.
    std::wstring GetCompany() const;
    // The description, else the product name, else the file name without extension; with AIncludeVersion the
    // file version after a blank; then " - " and the product name when it differs from the description.
    std::wstring GetFullDesc(bool AIncludeVersion) const;
};

} // namespace vantora
