#pragma once
// Client of the file reputation service's public API, version 2: file reports by hash and file uploads.
// Portable: the HTTP exchange goes through an IHttpTransport (engine/VirusTotalClient.h gives the system's).
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/reputation/HttpTransport.h"
#include "core/reputation/VirusTotalReport.h"

namespace vantora {

// The report of a direct request made without a key.
inline constexpr std::wstring_view vtNoApiKeyMessage =
    L"No VirusTotal API key is set. Enter your key in the Preferences.";

class TVirusTotalAPI {
public:
    static constexpr std::wstring_view DefaultServiceAddress = L"https://www.virustotal.com";
    // The public service answers at most this many hashes per report request; larger batches are split.
    static constexpr std::size_t MaxHashesPerRequest = 4;

    explicit TVirusTotalAPI(std::shared_ptr<IHttpTransport> ATransport);

    // There is no built-in key: an empty key means none, and requests then return vtrcNoApiKey without
    // contacting the service.
    const std::wstring& ApiKey() const { return FApiKey; }
    void SetApiKey(std::wstring_view AValue) { FApiKey = AValue; }
    // Scheme, host and optional port, without a trailing path.
    const std::wstring& ServiceAddress() const { return FServiceAddress; }
    void SetServiceAddress(std::wstring_view AValue);

    // One record per requested hash, in order (see the implementation for errors).
    TvtFileReports reportFile(const std::vector<std::wstring>& AHash);
    // The report of one hash: a waiting report when the answer holds none; an error report otherwise.
    TvtFileReport reportFile(const std::wstring& AHash);
    // Uploads a file; an empty scan_id in the answer means the upload was not accepted.
    TvtFileSend scanFile(const std::wstring& AFileName);
    TvtFileSend scanFile(std::wstring_view AFileName, std::string_view AContent);

private:
    // Appends the records of one request to AOut; false when it got no readable answer.
    bool RequestReports(const std::vector<std::wstring>& AHash, TvtFileReports& AOut);

    std::shared_ptr<IHttpTransport> FTransport;
    std::wstring FApiKey;
    std::wstring FServiceAddress{DefaultServiceAddress};
};

} // namespace vantora
