#pragma once
// One query of the management instrumentation, its rows' named properties as texts. Nothing when the
// namespace or the class does not exist (the security centre on servers), and nothing asked under Wine
// (its provider would load the display stack into the program). The calling thread
// must have COM initialised (a pool task has).
#include <map>
#include <string>
#include <vector>

namespace vantora {

using TWmiRow = std::map<std::wstring, std::wstring>;

std::vector<TWmiRow> WmiQuery(const wchar_t* ANamespace, const wchar_t* AQuery,
                              const std::vector<std::wstring>& AProperties);

} // namespace vantora
