#pragma once
// Which addresses from a web service's answers the program agrees to hand to the browser.
#include <string>
#include <string_view>

namespace vantora {

// The host of an "http://" or "https://" address (lower case, without user information or port); empty when
// the text is not such an address.
std::wstring UrlHost(std::wstring_view AUrl);

// True when ALink is an https address on the host of AServiceAddress: only a link to the service's own pages
// is opened, whatever else its answer holds. Links with blanks, control characters, backslashes or user
// information ("user@host") are refused, since browsers and the shell read those differently.
bool IsServiceWebLink(std::wstring_view ALink, std::wstring_view AServiceAddress);

} // namespace vantora
