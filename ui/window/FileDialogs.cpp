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

} // namespace

void SetSaveFileHook(TSaveFileHook AHook) {
    SaveFileHook() = std::move(AHook);
}

std::optional<std::wstring> AskSaveFileName(HWND AOwner, const TSaveFileQuery& AQuery) {
    if (SaveFileHook()) return SaveFileHook()(AQuery);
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
    ofn.Flags = OFN_EXPLORER | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    // The dialog library (and the printing libraries it brings along) loads on the first save, not at start.
    static const auto getSaveFileName =
        BindSystemFunction<decltype(&GetSaveFileNameW)>(L"comdlg32.dll", "GetSaveFileNameW");
    if (!getSaveFileName || !getSaveFileName(&ofn)) return std::nullopt;
    return std::wstring(file.data());
}

} // namespace vantora
