#pragma once
// The program's own update check: a small JSON document at an address the settings hold names the latest
// version and its download page. What arrives is checked, never trusted: a bounded size, a version of
// numbers only, and a download page that is opened only when it is https.
//   {"version": "1.4.2", "page": "https://example.org/download"}
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vantora {

class IHttpTransport;

inline constexpr std::size_t kUpdateDocumentMaxBytes = 16384;

struct TUpdateInfo {
    std::wstring Version;
    std::wstring Page;
};

// The document's two fields, or nothing when it is not such a document (not JSON, another shape, a version
// that is not 1 to 4 dot-separated numbers, a page longer than 2048 characters or with control characters).
std::optional<TUpdateInfo> ParseUpdateInfo(std::string_view ADocument);

// Compares dot-separated version numbers part by part ("1.10" is newer than "1.9"; missing parts are 0).
int CompareVersions(std::wstring_view A, std::wstring_view B);

// An https address (scheme compared without regard to case, a host after it).
bool IsHttpsAddress(std::wstring_view AUrl);
// Where the document may be read from: https, or plain http to this machine's loopback address only.
bool IsCheckAddressAllowed(std::wstring_view AUrl);

enum class TUpdateCheckState { ucNotChecked, ucUpToDate, ucNewer, ucFailed };

struct TUpdateCheckResult {
    TUpdateCheckState State = TUpdateCheckState::ucNotChecked;
    TUpdateInfo Info;         // with ucNewer
    std::wstring Error;       // with ucFailed
    bool PageAllowed = false; // with ucNewer: the page may be opened
};

// Reads the document at AUrl and compares its version with ACurrent. An empty or refused address checks
// nothing.
TUpdateCheckResult CheckForUpdate(IHttpTransport& ATransport, std::wstring_view AUrl,
                                  std::wstring_view ACurrent);

} // namespace vantora
