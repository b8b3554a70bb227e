#pragma once
// HTTP POST and GET over WinHTTP (http and https), for the file reputation client and the update check.
#include "core/reputation/HttpTransport.h"

namespace vantora {

class TWinHttpTransport : public IHttpTransport {
public:
    // Bounds, in milliseconds, for name resolution, connecting, sending and receiving.
    static constexpr int ResolveTimeout = 15000, ConnectTimeout = 15000, SendTimeout = 60000,
                         ReceiveTimeout = 60000;

    TWinHttpTransport() = default;
    // One bound for every phase (a probe that must answer quickly).
    explicit TWinHttpTransport(int APhaseTimeout)
        : FResolve(APhaseTimeout), FConnect(APhaseTimeout), FSend(APhaseTimeout), FReceive(APhaseTimeout) {}

    THttpResponse Post(std::wstring_view AUrl, std::string_view AContentType,
                       std::string_view ABody) override;
    THttpResponse Get(std::wstring_view AUrl, std::size_t AMaxBytes) override;

private:
    int FResolve = ResolveTimeout, FConnect = ConnectTimeout, FSend = SendTimeout, FReceive = ReceiveTimeout;

    // AContentType empty: no body and no Content-Type header.
    THttpResponse Send(const wchar_t* AVerb, std::wstring_view AUrl, std::string_view AContentType,
                       std::string_view ABody, std::size_t AMaxBytes);
};

} // namespace vantora
