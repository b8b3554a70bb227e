/*
 * Turns the fields read from a version resource into the texts the program shows: the dotted
 * version strings, the company line and the description line. The lines are built from trimmed
 * fields, with fallbacks for empty ones.
 */
#include "core/files/VersionInfo.h"
#include "core/text/CaseFold.h"
#include "core/text/Trim.h"
#include <string_view>

namespace vantora {

std::wstring BaseNameWithoutExtension(std::wstring_view path) {
    // The colon also counts as a separator, so C:name gives name.
    const std::size_t slash = path.find_last_of(L"\\/:");
    std::wstring_view name = slash == std::wstring_view::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.rfind(L'.');
    // Only the part from the last dot on is removed, so archive.tar.gz gives archive.tar, and a
    // name that starts with its only dot becomes empty.
    if (dot != std::wstring_view::npos) name = name.substr(0, dot);
    return std::wstring(name);
}

void TVersionInfo::SetFileFlags(std::uint32_t AFlags) {
    // Each flag tests a single bit; all other bits of AFlags are ignored.
    DebugBuild = AFlags & 0x1;
    PreReleaseBuild = AFlags & 0x2;
    PrivateBuild = AFlags & 0x8;
}

void TVersionInfo::ComposeVersionTexts() {
    FileVersion = std::to_wstring(Major) + L'.' + std::to_wstring(Minor) + L'.' + std::to_wstring(Release) +
                  L'.' + std::to_wstring(Build);
    if (PreReleaseBuild) FileVersion += Build ? L" BETA " + std::to_wstring(Build) : std::wstring(L" BETA");
    ProductVersion = std::to_wstring(ProductMajor) + L'.' + std::to_wstring(ProductMinor) + L'.' +
                     std::to_wstring(ProductRelease);
}

std::wstring TVersionInfo::GetCompany() const {
    const std::wstring_view company = TrimView(CompanyName);
    const std::wstring_view copyright = TrimView(Copyright);
    if (company.empty() || ContainsTextNoCase(Copyright, company)) return std::wstring(copyright);
    std::wstring r(company);
    if (!copyright.empty()) r.append(L" - ").append(copyright);
    return r;
}

std::wstring TVersionInfo::GetFullDesc(bool AIncludeVersion) const {
    const std::wstring_view description = TrimView(Description);
    const std::wstring_view product = TrimView(ProductName);
    std::wstring r = !description.empty() ? std::wstring(description)
                     : !product.empty()   ? std::wstring(product)
                                          : BaseNameWithoutExtension(FileName);
    // Trim removes the trailing blank when FileVersion is empty.
    if (AIncludeVersion) r = Trim(r + L' ' + FileVersion);
    // The product name comes after the version, so the line reads description, version, " - ",
    // product.
    if (!description.empty() && !product.empty() && !SameTextNoCase(description, product))
        r.append(L" - ").append(product);
    return r;
}

} // namespace vantora
