/*
 * Checks a web address for a newer release of the program. CheckForUpdate first accepts only https
 * addresses, or plain http to the local host. It then fetches at most kUpdateDocumentMaxBytes and
 * expects HTTP 200. ParseUpdateInfo requires a JSON object with "version" and "page" strings, a
 * version made of dot-separated numbers, and a page free of control and direction-changing
 * characters. CompareVersions then decides newer or up to date, and the page is offered only when
 * it is https.
 */
#include "core/updates/UpdateCheck.h"
#include <nlohmann/json.hpp>
#include "core/reputation/HttpTransport.h"
#include "core/text/CaseFold.h"
#include "core/text/Utf8.h"

namespace vantora {

namespace {

constexpr std::size_t kMaxPageLength = 2048;

bool IsUpdateVersionText(std::wstring_view AText) {
    int parts = 0, digits = 0;
    for (wchar_t c : AText) {
        if (c >= L'0' && c <= L'9') {
            // Nine digits at most keeps each part below 10^9.
            if (++digits > 9) return false;
        } else if (c == L'.' && digits > 0) {
            digits = 0;
            ++parts;
        } else {
            return false;
        }
    }
    return digits > 0 && parts < 4;
}

bool HasUnsafeCharacters(std::wstring_view AText) {
    for (wchar_t c : AText)
        if (c < 0x20 || c == 0x7F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069))
            return true;
    return false;
}

// The host of an "scheme://host[:port]/..." address, brackets of an IPv6 literal kept.
std::wstring_view UpdateHostOf(std::wstring_view AUrl) {
    const std::size_t start = AUrl.find(L"://");
    if (start == std::wstring_view::npos) return {};
    std::wstring_view rest = AUrl.substr(start + 3);
    // The authority ends at the first path, query or fragment delimiter.
    rest = rest.substr(0, rest.find_first_of(L"/?#"));
    if (rest.find(L'@') != std::wstring_view::npos) return {}; // no credentials in a check address
    // When the closing bracket is missing, npos + 1 wraps to 0 and the host is empty, so the
    // address is refused.
    if (!rest.empty() && rest.front() == L'[') return rest.substr(0, rest.find(L']') + 1);
    // The port is dropped: "example.com:8443" gives "example.com".
    return rest.substr(0, rest.find(L':'));
}

} // namespace

std::optional<TUpdateInfo> ParseUpdateInfo(std::string_view ADocument) {
    if (ADocument.size() > kUpdateDocumentMaxBytes) return std::nullopt;
    // Parsing without exceptions returns a discarded value for malformed input instead of
    // throwing.
    const nlohmann::json doc = nlohmann::json::parse(ADocument, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return std::nullopt;
    const auto version = doc.find("version");
    const auto page = doc.find("page");
    if (version == doc.end() || page == doc.end() || !version->is_string() || !page->is_string())
        return std::nullopt;
    // Invalid UTF-8 becomes U+FFFD, which the version check then rejects and the page check lets
    // through.
    TUpdateInfo info{WideFromUtf8(version->get_ref<const std::string&>()),
                     WideFromUtf8(page->get_ref<const std::string&>())};
    if (!IsUpdateVersionText(info.Version) || info.Page.size() > kMaxPageLength ||
        HasUnsafeCharacters(info.Page))
        return std::nullopt;
    return info;
}

// Compares numbers part by part, with a missing part counted as 0. So "1.2" equals "1.2.0", and
// "1.10" is newer than "1.9".
int CompareVersions(std::wstring_view A, std::wstring_view B) {
    auto next = [](std::wstring_view& AText) {
        unsigned long long value = 0;
        while (!AText.empty() && AText.front() >= L'0' && AText.front() <= L'9') {
            // At most nine digits reach here from a checked version; a longer part in ACurrent
            // would not be bounded.
            value = value * 10 + static_cast<unsigned>(AText.front() - L'0');
            AText.remove_prefix(1);
        }
        if (!AText.empty()) AText.remove_prefix(1); // the dot
        return value;
    };
    // The loop goes on until both strings are used up, so trailing parts of the longer version
    // still count.
    while (!A.empty() || !B.empty()) {
        const auto a = next(A), b = next(B);
        if (a != b) return a < b ? -1 : 1;
    }
    return 0;
}

bool IsHttpsAddress(std::wstring_view AUrl) {
    return StartsTextNoCase(AUrl, L"https://") && !UpdateHostOf(AUrl).empty() && !HasUnsafeCharacters(AUrl);
}

bool IsCheckAddressAllowed(std::wstring_view AUrl) {
    if (IsHttpsAddress(AUrl)) return true;
    if (!StartsTextNoCase(AUrl, L"http://") || HasUnsafeCharacters(AUrl)) return false;
    const std::wstring_view host = UpdateHostOf(AUrl);
    // Plain http is allowed only for loopback hosts; "localhost" is compared without regard to
    // case.
    return host == L"127.0.0.1" || host == L"[::1]" || SameTextNoCase(host, L"localhost");
}

TUpdateCheckResult CheckForUpdate(IHttpTransport& ATransport, std::wstring_view AUrl,
                                  std::wstring_view ACurrent) {
    TUpdateCheckResult result;
    // An empty address means no check: the default result, with no request made.
    if (AUrl.empty()) return result;
    if (!IsCheckAddressAllowed(AUrl)) {
        result.State = TUpdateCheckState::ucFailed;
        result.Error = L"The update address must be an https address.";
        return result;
    }
    const THttpResponse answer = ATransport.Get(AUrl, kUpdateDocumentMaxBytes);
    if (!answer.Connected || answer.Status != 200) {
        result.State = TUpdateCheckState::ucFailed;
        // A connection failure reports the transport's error; any other status is reported by its
        // number, such as "HTTP status 404".
        result.Error = answer.Connected ? L"HTTP status " + std::to_wstring(answer.Status) : answer.Error;
        return result;
    }
    const auto info = ParseUpdateInfo(answer.Body);
    if (!info) {
        result.State = TUpdateCheckState::ucFailed;
        result.Error = L"The update document is not valid.";
        return result;
    }
    // Only a strictly higher version counts as newer; an equal or older one reads as up to date.
    result.State = CompareVersions(info->Version, ACurrent) > 0 ? TUpdateCheckState::ucNewer
                                                                : TUpdateCheckState::ucUpToDate;
    result.Info = *info;
    // A valid document with a non-https page still reports its version, but the page is not to be
    // opened.
    result.PageAllowed = IsHttpsAddress(info->Page);
    return result;
}

} // namespace vantora
