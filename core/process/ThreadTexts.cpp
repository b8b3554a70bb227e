/*
 * Keeps thread texts as id and text pairs in a vector, turns them into "id=text" lines and reads
 * them back, and names the files they are kept in per session and process. Each lookup scans the
 * vector, and Set appends only for an unknown id, so first-set order is kept.
 */
#include "core/process/ThreadTexts.h"
#include <algorithm>
#include <limits>

namespace vantora {

void TThreadTexts::Set(std::uint32_t AID, std::wstring_view AText) {
    for (auto& [id, text] : FItems)
        if (id == AID) {
            text = AText;
            return;
        }
    FItems.emplace_back(AID, std::wstring(AText));
}

std::wstring TThreadTexts::Get(std::uint32_t AID) const {
    for (const auto& [id, text] : FItems)
        if (id == AID) return text;
    return {};
}

void TThreadTexts::Remove(std::uint32_t AID) {
    std::erase_if(FItems, [&](const auto& item) { return item.first == AID; });
}

std::wstring TThreadTexts::Text() const {
    std::wstring out;
    for (const auto& [id, text] : FItems) {
        out += std::to_wstring(id);
        out += L'=';
        out += text;
        out += L"\r\n";
    }
    return out;
}

std::vector<std::pair<std::uint32_t, std::wstring>> TThreadTexts::Parse(std::wstring_view AText) {
    std::vector<std::pair<std::uint32_t, std::wstring>> items;
    while (!AText.empty()) {
        const std::size_t end = AText.find_first_of(L"\r\n");
        const std::wstring_view line = AText.substr(0, end);
        // With CR LF, the LF starts an empty next line, which has no "=" and is skipped.
        AText = end == std::wstring_view::npos ? std::wstring_view() : AText.substr(end + 1);
        const std::size_t eq = line.find(L'=');
        // Allowing at most ten digits before "=" keeps the id below 10^10, so the sum fits in 64
        // bits before the 32-bit check below.
        if (eq == 0 || eq == std::wstring_view::npos || eq > 10) continue;
        std::uint64_t id = 0;
        bool digits = true;
        for (wchar_t c : line.substr(0, eq)) {
            if (c < L'0' || c > L'9') {
                digits = false;
                break;
            }
            id = id * 10 + static_cast<std::uint64_t>(c - L'0');
        }
        // "4294967296=x" passes the digit check but is skipped here, while "5=" keeps id 5 with
        // empty text.
        if (!digits || id > std::numeric_limits<std::uint32_t>::max()) continue;
        // Everything after the first "=" is the text, including any further "=".
        items.emplace_back(static_cast<std::uint32_t>(id), std::wstring(line.substr(eq + 1)));
    }
    return items;
}

namespace {

std::wstring WithoutExtension(std::wstring_view APath) {
    const std::size_t dot = APath.find_last_of(L'.');
    const std::size_t slash = APath.find_last_of(L"\\/");
    // A dot counts only after the last path delimiter, so "C:\a.b\x" keeps its name whole.
    if (dot != std::wstring_view::npos && (slash == std::wstring_view::npos || dot > slash))
        APath = APath.substr(0, dot);
    return std::wstring(APath);
}

} // namespace

std::wstring ThreadDescFileName(std::wstring_view AExePath, std::uint32_t ASession, std::uint32_t APid) {
    return WithoutExtension(AExePath) + L"_" + std::to_wstring(ASession) + L"_" + std::to_wstring(APid) +
           L".tdi";
}

std::wstring ThreadDescFilePattern(std::wstring_view AExePath, std::uint32_t ASession) {
    return WithoutExtension(AExePath) + L"_" + std::to_wstring(ASession) + L"_*.tdi";
}

} // namespace vantora
