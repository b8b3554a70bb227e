/*
 * Splits, rebuilds and completes counter paths of the form machine, object, optional instance and
 * counter, using plain text search. For ordinary paths, ParseCounterName and MakeCounterName
 * round-trip apart from trimming. CompleteCounterPath adds a machine part, and CounterObjectName
 * cuts a path down to the object name that object enumeration takes.
 */
#include "core/performance/CounterPath.h"
#include "core/text/Trim.h"

namespace vantora {

TCounterPathParts ParseCounterName(std::wstring_view APath) {
    TCounterPathParts parts;
    const std::size_t last = APath.rfind(L'\\');
    if (last == std::wstring_view::npos) {
        parts.Object = Trim(APath);
        return parts;
    }
    parts.Counter = Trim(APath.substr(last + 1));
    std::wstring_view rest = APath.substr(0, last);
    // For \\host\Processor(_Total)\% Idle Time, Machine becomes \\host and rest becomes
    // \Processor(_Total).
    if (rest.starts_with(L"\\\\")) {
        const std::size_t end = rest.find(L'\\', 2);
        const std::size_t cut = end == std::wstring_view::npos ? rest.size() : end;
        parts.Machine = std::wstring(rest.substr(0, cut));
        rest.remove_prefix(cut);
    }
    if (const std::size_t open = rest.find(L'('); open != std::wstring_view::npos) {
        std::wstring_view inst = TrimView(rest.substr(open + 1));
        // Drops the last character, which is the closing parenthesis in a well-formed path, so an
        // instance text of a(b)) yields a(b).
        if (!inst.empty()) inst.remove_suffix(1);
        parts.Instance = std::wstring(inst);
        rest = rest.substr(0, open);
    }
    if (rest.starts_with(L'\\')) rest.remove_prefix(1);
    parts.Object = std::wstring(rest);
    return parts;
}

std::wstring MakeCounterName(const TCounterPathParts& AParts) {
    std::wstring path = AParts.Machine + L"\\" + AParts.Object;
    if (!AParts.Instance.empty()) path += L"(" + AParts.Instance + L")";
    return path + L"\\" + AParts.Counter;
}

std::wstring CompleteCounterPath(std::wstring_view APath, std::wstring_view AComputerName) {
    // Any double backslash anywhere in the path counts as a machine part already.
    if (APath.find(L"\\\\") != std::wstring_view::npos) return std::wstring(APath);
    return L"\\\\" + std::wstring(AComputerName) + std::wstring(APath);
}

std::wstring CounterObjectName(std::wstring_view APath) {
    if (APath.starts_with(L"\\\\")) {
        const std::size_t end = APath.find(L'\\', 2);
        // A machine part with nothing after it leaves no object name.
        APath = end == std::wstring_view::npos ? std::wstring_view() : APath.substr(end + 1);
    }
    APath = APath.substr(0, APath.find(L'('));
    if (APath.starts_with(L'\\')) APath.remove_prefix(1);
    return std::wstring(APath);
}

} // namespace vantora
