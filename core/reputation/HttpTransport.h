#pragma once
// The one HTTP operation the program needs: POST a body and read the answer. The real transport lives in the
// platform layer; tests substitute their own.
#include <cstdint>
#include <string>
#include <string_view>

namespace vantora {

struct THttpResponse {
    // False when no HTTP answer arrived (no network, name not resolved, TLS failure, timeout); Status and
    // Body are then unset and Error says what failed.
    bool Connected = false;
    std::uint32_t Status = 0;
    std::string Body;
    std::wstring Error;
};

class IHttpTransport {
public:
    virtual ~IHttpTransport() = default;
    // AUrl is absolute ("https://host[:port]/path" or "http://..."). Never throws.
    virtual THttpResponse Post(std::wstring_view AUrl, std::string_view AContentType,
                               std::string_view ABody) = 0;
};

} // namespace vantora
