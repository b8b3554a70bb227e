#include "ui/window/FileDialogs.h"
#include "platform/base/SystemLibrary.h"
#include <commdlg.h>
#include <algorithm>
#include <vector>

namespace vantora {

namespace {

TSaveFileHook& SaveFileHook() {
    static TSaveFileHook hook;
    return hook;
}

TSaveFileHook& OpenFileHook() {
    static TSaveFileHook hook;
    return hook;
}

std::optional<std::wstring> AskFileName(HWND AOwner, const TSaveFileQuery& AQuery, bool ASave) {
    // The dialog reads the filter as NUL-separated strings ending in two NULs.
    std::wstring filter = AQuery.Filter;
    std::replace(filter.begin(), filter.end(), L'|', L'\0');
    filter.append(2, L'\0');
    // Room for a long path (the dialog fails with FNERR_BUFFERTOOSMALL rather than cut it).
    std::vector<wchar_t> file(32768, L'\0');
    AQuery.FileName.copy(file.data(), std::min(AQuery.FileName.size(), file.size() - 1));
    OPENFILENAMEW ofn{sizeof ofn};
    ofn.hwndOwner = AOwner;
    ofn.lpstrFilter = AQuery.Filter.empty() ? nullptr : filter.c_str();
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = file.data();
    ofn.nMaxFile = static_cast<DWORD>(file.size());
    ofn.lpstrTitle = AQuery.Title.empty() ? nullptr : AQuery.Title.c_str();
    ofn.lpstrDefExt = AQuery.DefaultExt.empty() ? nullptr : AQuery.DefaultExt.c_str();
    ofn.Flags = OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR |
                (ASave ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST);
    // The dialog library (and the printing libraries it brings along) loads on the first use, not at start.
    static const auto getSaveFileName =
        BindSystemFunction<decltype(&GetSaveFileNameW)>(L"comdlg32.dll", "GetSaveFileNameW");
    static const auto getOpenFileName =
        BindSystemFunction<decltype(&GetOpenFileNameW)>(L"comdlg32.dll", "GetOpenFileNameW");
    const auto ask = ASave ? getSaveFileName : getOpenFileName;
    if (!ask || !ask(&ofn)) return std::nullopt;
    return std::wstring(file.data());
}

} // namespace

void SetSaveFileHook(TSaveFileHook AHook) {
    SaveFileHook() = std::move(AHook);
}

void SetOpenFileHook(TSaveFileHook AHook) {
    OpenFileHook() = std::move(AHook);
}

std::optional<std::wstring> AskSaveFileName(HWND AOwner, const TSaveFileQuery& AQuery) {
    if (SaveFileHook()) return SaveFileHook()(AQuery);
    return AskFileName(AOwner, AQuery, true);
}

std::optional<std::wstring> AskOpenFileName(HWND AOwner, const TSaveFileQuery& AQuery) {
    if (OpenFileHook()) return OpenFileHook()(AQuery);
    return AskFileName(AOwner, AQuery, false);
}

} // namespace vantora
