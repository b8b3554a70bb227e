#pragma once
// File reputation records: one report of the reputation service for one file, one engine's verdict in it,
// and the answer to an upload. Plain values, copied whole between threads.
#include <cstdint>
#include <string>
#include <vector>

#include "core/text/DateTime.h"

namespace vantora {

// Codes held in TvtFileReport::response_code besides the HTTP statuses the service answers with.
inline constexpr std::int32_t vtrcWaiting = -100;  // asked for, no answer yet
inline constexpr std::int32_t vtrcNotFound = 0;    // the service does not know the file
inline constexpr std::int32_t vtrcFound = 1;       // the service has a report
inline constexpr std::int32_t vtrcRateLimit = 204; // refused: request rate limit exceeded
inline constexpr std::int32_t vtrcBadRequest = 400;
inline constexpr std::int32_t vtrcForbidden = 403;
// Our own codes for requests that never got an HTTP answer, beside the waiting marker and clear of the codes
// the service itself uses (it sends -2 for a file queued for analysis). Negative, so the cache does not count
// such a report as valid and the hash is asked for again once a key is set or the connection works.
inline constexpr std::int32_t vtrcNoApiKey = -101;         // no key set: nothing was sent
inline constexpr std::int32_t vtrcConnectionFailed = -102; // the connection itself failed

struct TvtAntiVirusItemFile {
    std::wstring AVName;
    bool detected = false;
    std::wstring version;
    std::wstring result;
    std::wstring update;

    bool operator==(const TvtAntiVirusItemFile&) const = default;
};

struct TvtFileReport {
    std::wstring scan_id;
    std::wstring sha1;
    std::wstring resource;
    TDateTime scan_date = 0;
    std::wstring permalink;
    std::wstring verbose_msg;
    std::wstring sha256;
    std::wstring md5;
    std::int32_t response_code = vtrcWaiting;
    std::int32_t total = 0;
    std::int32_t positives = 0;
    std::vector<TvtAntiVirusItemFile> scans;

    bool operator==(const TvtFileReport&) const = default;
};

using TvtFileReports = std::vector<TvtFileReport>;

// The answer to an upload; an empty scan_id means the upload was not accepted.
struct TvtFileSend {
    std::wstring verbose_msg;
    std::wstring resource;
    std::wstring scan_id;
    std::wstring permalink;
    std::wstring sha256;
    std::wstring sha1;
    std::wstring md5;

    bool operator==(const TvtFileSend&) const = default;
};

} // namespace vantora
