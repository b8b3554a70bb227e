#pragma once
// The counter-name tables the system keeps in the registry.
#include "core/performance/CounterNames.h"
#include <windows.h>
#include <string>

namespace vantora {

inline constexpr wchar_t PerflibKey[] = L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Perflib";

// The counter names (or with AHelp the help texts) in the local language or in English ("009"). The local
// language is the "CurrentLanguage" sub-key when there is one, else the first sub-key other than "009". An
// empty table when the value is missing, not a multi-string, or empty. ARoot and AKey name the Perflib key.
TCounterNameTable ReadPerfTexts(bool ALocalized, bool AHelp, HKEY ARoot = HKEY_LOCAL_MACHINE,
                                const std::wstring& AKey = PerflibKey);

} // namespace vantora
