#pragma once
// An HTTP transport that records each request and answers from a function of the test.
#include "core/reputation/HttpTransport.h"
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace vantora::test {

struct THttpRequest {
    std::wstring Url;
    std::string ContentType, Body;
};

class TFakeHttpTransport : public IHttpTransport {
public:
    std::function<THttpResponse(const THttpRequest&)> Answer;

    THttpResponse Post(std::wstring_view AUrl, std::string_view AContentType,
                       std::string_view ABody) override {
        THttpRequest request{std::wstring(AUrl), std::string(AContentType), std::string(ABody)};
        {
            std::lock_guard lock(FLock);
            FRequests.push_back(request);
        }
        return Answer ? Answer(request) : THttpResponse{};
    }

    // A GET is recorded with an empty content type and body.
    THttpResponse Get(std::wstring_view AUrl, std::size_t AMaxBytes) override {
        LastMaxBytes = AMaxBytes;
        return Post(AUrl, {}, {});
    }
    std::size_t LastMaxBytes = 0;

    std::vector<THttpRequest> Requests() const {
        std::lock_guard lock(FLock);
        return FRequests;
    }

    static THttpResponse Reply(std::uint32_t AStatus, std::string ABody = {}) {
        return {true, AStatus, std::move(ABody), {}};
    }

private:
    mutable std::mutex FLock;
    std::vector<THttpRequest> FRequests;
};

// The value of form field AName in a multipart body, or "<none>".
inline std::string FormField(const std::string& ABody, const std::string& AName) {
    const std::string head = "name=\"" + AName + "\"";
    std::size_t at = ABody.find(head);
    if (at == std::string::npos) return "<none>";
    at = ABody.find("\r\n\r\n", at);
    if (at == std::string::npos) return "<none>";
    at += 4;
    return ABody.substr(at, ABody.find("\r\n--", at) - at);
}

// A found report for AHash as the service writes it.
inline std::string FoundJson(const std::string& AHash, int APositives = 1, int ATotal = 70) {
    return R"({"response_code": 1, "resource": ")" + AHash + R"(", "sha1": ")" + AHash +
           R"(", "positives": )" + std::to_string(APositives) + R"(, "total": )" + std::to_string(ATotal) +
           "}";
}

} // namespace vantora::test
