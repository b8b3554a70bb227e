/*
 * Builds multipart POST requests for the report and scan endpoints, sends them through the
 * injected transport and turns each HTTP outcome into report or upload records. reportFile splits
 * a hash list into requests of at most MaxHashesPerRequest hashes. RequestReports appends the
 * records of each request to one result, and the loop stops at the first request without a
 * readable answer. A request with no answer becomes one error record holding a code and a message
 * but no hash. An empty key ends both operations before anything is sent.
 */
#include "core/reputation/VirusTotalAPI.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/reputation/MultipartBody.h"
#include "core/text/Utf8.h"
#include "core/reputation/VirusTotalJson.h"

namespace vantora {

namespace {

constexpr std::wstring_view KReportPath = L"/vtapi/v2/file/report";
constexpr std::wstring_view KScanPath = L"/vtapi/v2/file/scan";

// The service's own wording for the statuses it documents; empty for any other.
std::wstring StatusMessage(std::uint32_t AStatus) {
    // Only 204, 400 and 403 get a message; any other status gives an empty text, and the status
    // itself still reaches response_code.
    switch (AStatus) {
    case 204:
        return L"Request rate limit exceeded. You are making more requests than allowed.";
    case 400:
        return L"Bad request. Your request was somehow incorrect. This can be caused by missing arguments or "
               L"arguments with wrong values.";
    case 403:
        return L"Forbidden. You don't have enough privileges to make the request. You may be doing a request "
               L"without providing an API key or you may be making a request to a Private API without having "
               L"the appropriate privileges.";
    default:
        return {};
    }
}

std::wstring ConnectionMessage(const THttpResponse& AResponse) {
    std::wstring text = L"The connection to VirusTotal failed.";
    // The transport's own error text, if any, follows on a new line.
    if (!AResponse.Error.empty()) text += L"\r\n" + AResponse.Error;
    return text;
}

// The report that stands for a whole request that got no answer; it carries no hash.
TvtFileReport ErrorReport(std::int32_t ACode, std::wstring AMessage) {
    TvtFileReport report;
    report.response_code = ACode;
    report.verbose_msg = std::move(AMessage);
    return report;
}

// The last component of a path, with either separator: the service needs no more than the name.
std::wstring_view BaseName(std::wstring_view APath) {
    // Both separators count, so "C:\dir/a.exe" gives "a.exe" and a path without one is returned
    // whole.
    const std::size_t slash = APath.find_last_of(L"\\/");
    return slash == std::wstring_view::npos ? APath : APath.substr(slash + 1);
}

} // namespace

TVirusTotalAPI::TVirusTotalAPI(std::shared_ptr<IHttpTransport> ATransport)
    : FTransport(std::move(ATransport)) {}

void TVirusTotalAPI::SetServiceAddress(std::wstring_view AValue) {
    while (!AValue.empty() && AValue.back() == L'/')
        AValue.remove_suffix(1);
    FServiceAddress = AValue;
}

bool TVirusTotalAPI::RequestReports(const std::vector<std::wstring>& AHash, TvtFileReports& AOut) {
    std::wstring resource;
    for (const std::wstring& hash : AHash)
        resource += (resource.empty() ? L"" : L", ") + hash;
    TMultipartBody body;
    body.AddField("resource", Utf8FromWide(resource));
    body.AddField("apikey", Utf8FromWide(FApiKey));
    // Build must come before ContentType, because Build is what chooses the boundary that
    // ContentType names.
    const std::string content = body.Build();
    const THttpResponse response =
        FTransport->Post(FServiceAddress + std::wstring(KReportPath), body.ContentType(), content);
    if (!response.Connected) {
        AOut.push_back(ErrorReport(vtrcConnectionFailed, ConnectionMessage(response)));
        return false;
    }
    // Any status other than 200, including the 204 rate limit, becomes an error record whose
    // response_code is that status.
    if (response.Status != 200) {
        AOut.push_back(
            ErrorReport(static_cast<std::int32_t>(response.Status), StatusMessage(response.Status)));
        return false;
    }
    auto answer = ParseVTReportAnswer(response.Body, AHash.size());
    // An unparsable answer appends nothing for this request, so the result holds fewer records
    // than hashes asked.
    if (!answer) return false;
    std::move(answer->begin(), answer->end(), std::back_inserter(AOut));
    return true;
}

TvtFileReports TVirusTotalAPI::reportFile(const std::vector<std::wstring>& AHash) {
    // Without a key the result is one error record, and the transport is never called.
    if (FApiKey.empty()) return {ErrorReport(vtrcNoApiKey, std::wstring(vtNoApiKeyMessage))};
    TvtFileReports result;
    // With 10 hashes and a limit of 4, first takes 0, 4 and 8, so the requests carry 4, 4 and 2
    // hashes.
    for (std::size_t first = 0; first < AHash.size(); first += MaxHashesPerRequest) {
        const std::size_t count = std::min(MaxHashesPerRequest, AHash.size() - first);
        const std::vector<std::wstring> part(AHash.begin() + static_cast<std::ptrdiff_t>(first),
                                             AHash.begin() + static_cast<std::ptrdiff_t>(first + count));
        // A request without a readable answer (refused, failed, unparsable) ends the batch: the rest would
        // fare no better, and the hashes not answered stay waiting for the next query.
        if (!RequestReports(part, result)) break;
    }
    return result;
}

TvtFileReport TVirusTotalAPI::reportFile(const std::wstring& AHash) {
    TvtFileReports answer = reportFile(std::vector<std::wstring>{AHash});
    // The answer is empty only when the first request could not be parsed; that gives a
    // default-constructed report, and otherwise the first record (report or error) is returned.
    return answer.empty() ? TvtFileReport{} : std::move(answer.front());
}

TvtFileSend TVirusTotalAPI::scanFile(const std::wstring& AFileName) {
    std::ifstream file(std::filesystem::path(AFileName), std::ios::binary);
    std::string content;
    if (file.is_open()) content.assign(std::istreambuf_iterator<char>(file), {});
    // Only bad() counts as a read failure, since reading to the end of the file sets the
    // end-of-file flag and can also set failbit on an empty file.
    if (!file.is_open() || file.bad()) {
        TvtFileSend send;
        send.verbose_msg = L"The file cannot be read.";
        return send;
    }
    return scanFile(AFileName, content);
}

TvtFileSend TVirusTotalAPI::scanFile(std::wstring_view AFileName, std::string_view AContent) {
    TvtFileSend send;
    if (FApiKey.empty()) {
        send.verbose_msg = vtNoApiKeyMessage;
        return send;
    }
    TMultipartBody body;
    // Only the base name goes into the filename parameter, so no directory part of the local path
    // is sent.
    body.AddFile("file", Utf8FromWide(BaseName(AFileName)), AContent);
    body.AddField("apikey", Utf8FromWide(FApiKey));
    const std::string content = body.Build();
    const THttpResponse response =
        FTransport->Post(FServiceAddress + std::wstring(KScanPath), body.ContentType(), content);
    if (!response.Connected) {
        send.verbose_msg = ConnectionMessage(response);
    } else if (response.Status != 200) {
        send.verbose_msg = StatusMessage(response.Status);
    } else {
        // An unparsable 200 answer gives a default record, with empty scan_id and no message.
        send = ParseVTScanAnswer(response.Body).value_or(TvtFileSend{});
    }
    return send;
}

} // namespace vantora
