#pragma once
// HTTP POST over WinHTTP (http and https), for the file reputation client.
#include "core/reputation/HttpTransport.h"

namespace vantora {

class TWinHttpTransport : public IHttpTransport {
public:
    // Bounds, in milliseconds, for name resolution, connecting, sending and receiving.
    static constexpr int ResolveTimeout = 15000, ConnectTimeout = 15000, SendTimeout = 60000,
                         ReceiveTimeout = 60000;

    THttpResponse Post(std::wstring_view AUrl, std::string_view AContentType,
                       std::string_view ABody) override;
};

} // namespace vantora
