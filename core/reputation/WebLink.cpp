/*
 * Decides whether a link taken from a service's answer may be opened. UrlHost refuses text with
 * blanks, controls, DEL or backslashes, strips an http or https scheme in any case and cuts the
 * authority before the path. It then rejects any user information, drops the port and folds the
 * host's case. IsServiceWebLink accepts only https links whose host equals the service address's
 * host.
 */
#include "core/reputation/WebLink.h"
#include "core/text/CaseFold.h"

namespace vantora {

namespace {

constexpr std::wstring_view kHttp = L"http://";
constexpr std::wstring_view kHttps = L"https://";

bool HasUnsafeCharacter(std::wstring_view AText) {
    for (const wchar_t c : AText)
        if (c <= L' ' || c == 0x7F || c == L'\\' || (c >= 0x80 && c <= 0x9F)) return true;
    return false;
}

// The authority part ("user@host:port") after the scheme, up to the path, query or fragment.
std::wstring_view Authority(std::wstring_view AUrl, std::wstring_view AScheme) {
    AUrl.remove_prefix(AScheme.size());
    return AUrl.substr(0, AUrl.find_first_of(L"/?#"));
}

std::wstring HostOf(std::wstring_view AAuthority) {
    if (AAuthority.find(L'@') != std::wstring_view::npos) return {};
    std::wstring_view host = AAuthority;
    if (!host.empty() && host.front() == L'[') { // an IPv6 literal keeps its colons
        const auto close = host.find(L']');
        if (close == std::wstring_view::npos) return {};
        host = host.substr(0, close + 1);
    } else {
        host = host.substr(0, host.find(L':'));
    }
    return FoldText(host);
}

} // namespace

std::wstring UrlHost(std::wstring_view AUrl) {
    if (HasUnsafeCharacter(AUrl)) return {};
    if (StartsTextNoCase(AUrl, kHttps)) return HostOf(Authority(AUrl, kHttps));
    if (StartsTextNoCase(AUrl, kHttp)) return HostOf(Authority(AUrl, kHttp));
    return {};
}

bool IsServiceWebLink(std::wstring_view ALink, std::wstring_view AServiceAddress) {
    if (!StartsTextNoCase(ALink, kHttps)) return false;
    const std::wstring host = UrlHost(ALink);
    // The empty check keeps two unreadable addresses, each giving an empty host, from matching
    // each other.
    return !host.empty() && host == UrlHost(AServiceAddress);
}

} // namespace vantora
