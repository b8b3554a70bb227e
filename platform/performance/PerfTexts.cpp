#include "platform/performance/PerfTexts.h"
#include "core/text/CaseFold.h"
#include "platform/base/UniqueHandle.h"
#include <vector>

namespace vantora {

namespace {

std::vector<std::wstring> SubKeys(HKEY AKey) {
    std::vector<std::wstring> names;
    for (DWORD i = 0;; ++i) {
        wchar_t name[256];
        DWORD size = 256;
        if (::RegEnumKeyExW(AKey, i, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        names.emplace_back(name, size);
    }
    return names;
}

} // namespace

TCounterNameTable ReadPerfTexts(bool ALocalized, bool AHelp, HKEY ARoot, const std::wstring& AKey) {
    std::wstring language = L"009";
    if (ALocalized) {
        TRegKey perflib;
        if (::RegOpenKeyExW(ARoot, AKey.c_str(), 0, KEY_READ | KEY_WOW64_64KEY, perflib.Put()) !=
            ERROR_SUCCESS)
            return {};
        language.clear();
        for (const auto& name : SubKeys(perflib.Get())) {
            if (SameTextNoCase(name, L"CurrentLanguage")) {
                language = name;
                break;
            }
            if (language.empty() && name != L"009") language = name;
        }
        if (language.empty()) return {};
    }
    TRegKey key;
    const std::wstring path = AKey + L"\\" + language;
    if (::RegOpenKeyExW(ARoot, path.c_str(), 0, KEY_READ | KEY_WOW64_64KEY, key.Put()) != ERROR_SUCCESS)
        return {};
    const wchar_t* value = AHelp ? L"Help" : L"Counter";
    DWORD type = 0, size = 0;
    if (::RegQueryValueExW(key.Get(), value, nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
        type != REG_MULTI_SZ || size < sizeof(wchar_t))
        return {};
    std::vector<wchar_t> data(size / sizeof(wchar_t) + 2, L'\0');
    if (::RegQueryValueExW(key.Get(), value, nullptr, &type, reinterpret_cast<LPBYTE>(data.data()), &size) !=
        ERROR_SUCCESS)
        return {};
    return TCounterNameTable::FromMultiString({data.data(), data.size()});
}

} // namespace vantora
