#pragma once
// The HTTP operations the program needs: POST a body and read the answer, and GET a small document. The real
// transport lives in the platform layer; tests substitute their own.
#include <cstddef>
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
    // Reads the document at AUrl; an answer longer than AMaxBytes is not read on but fails. Never throws.
    // Transports that only post answer that they cannot.
    virtual THttpResponse Get(std::wstring_view AUrl, std::size_t AMaxBytes);
};

} // namespace vantora
