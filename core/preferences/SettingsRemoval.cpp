/*
 * Works out which settings paths to delete using string handling only; nothing on disk is read or
 * touched. The file is always listed. Then up to two parent folders are added, walking upward
 * while each lies strictly inside AAppData and does not hold the executable.
 */
#include "core/preferences/SettingsRemoval.h"
#include "core/text/CaseFold.h"

namespace vantora {

namespace {

std::wstring_view RemovalParentOf(std::wstring_view APath) {
    // Trailing delimiters are dropped first, so "C:\a\b\" gives "C:\a". A path with no delimiter
    // gives an empty result, which ends the walk.
    while (!APath.empty() && (APath.back() == L'\\' || APath.back() == L'/'))
        APath.remove_suffix(1);
    const std::size_t at = APath.find_last_of(L"\\/");
    return at == std::wstring_view::npos ? std::wstring_view() : APath.substr(0, at);
}

// AInner lies strictly below AOuter.
bool IsStrictlyBelow(std::wstring_view AInner, std::wstring_view AOuter) {
    while (!AOuter.empty() && (AOuter.back() == L'\\' || AOuter.back() == L'/'))
        AOuter.remove_suffix(1);
    // Equal paths and an empty AOuter give false; the inner path needs at least one character
    // beyond a delimiter.
    if (AOuter.empty() || AInner.size() <= AOuter.size() + 1) return false;
    // Checking the character right after the prefix keeps "C:\AppDataX" from counting as below
    // "C:\AppData".
    const wchar_t delim = AInner[AOuter.size()];
    return (delim == L'\\' || delim == L'/') && StartsTextNoCase(AInner, AOuter);
}

// AFolder is the executable's folder or one of the folders above it.
bool HoldsProgramFile(std::wstring_view AFolder, std::wstring_view AExePath) {
    return IsStrictlyBelow(AExePath, AFolder);
}

} // namespace

TSettingsRemoval PlanSettingsRemoval(std::wstring_view AFile, std::wstring_view AExePath,
                                     std::wstring_view AAppData) {
    TSettingsRemoval plan;
    plan.File = AFile;
    // The product folder, then the company folder above it.
    std::wstring_view folder = RemovalParentOf(AFile);
    for (int level = 0; level < 2 && !folder.empty(); ++level) {
        // Stopping at the first failure is enough: a folder outside AAppData has parents that are
        // outside it too, and a folder holding the executable has parents that hold it as well.
        if (!IsStrictlyBelow(folder, AAppData) || HoldsProgramFile(folder, AExePath)) break;
        plan.Folders.emplace_back(folder);
        folder = RemovalParentOf(folder);
    }
    return plan;
}

} // namespace vantora
