/*
 * The default Get answers with a failure and an error text instead of contacting anything.
 */
#include "core/reputation/HttpTransport.h"

namespace vantora {

THttpResponse IHttpTransport::Get(std::wstring_view, std::size_t) {
    THttpResponse response;
    response.Error = L"This transport cannot read documents.";
    return response;
}

} // namespace vantora
