/*
 * Turns the service's JSON answers into report and upload records and parses its scan dates.
 * Malformed input gives nullopt or default fields instead of an exception. Parse asks nlohmann not
 * to throw, and a discarded value becomes nullopt. Each member reader falls back to empty text or
 * 0 when a member is missing or has the wrong type. A report answer is an object for one hash or
 * an array for several, and ParseVTReportAnswer always returns exactly AHashCount records.
 */
#include "core/reputation/VirusTotalJson.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "core/text/Utf8.h"

namespace vantora {

namespace {

// Keeps the members in the order the service sends them: the engines of a report are listed that way.
using TJson = nlohmann::ordered_json;

// A member as text: strings as they stand, null or a missing member as empty, other values in their JSON
// form.
std::wstring Text(const TJson& AObject, const char* AName) {
    const auto it = AObject.find(AName);
    if (it == AObject.end() || it->is_null()) return {};
    if (it->is_string()) return WideFromUtf8(it->get_ref<const std::string&>());
    // Non-strings are written compactly, so the number 5 gives "5" and true gives "true"; the
    // replace handler substitutes invalid UTF-8 instead of throwing.
    return WideFromUtf8(it->dump(-1, ' ', false, TJson::error_handler_t::replace));
}

std::wstring Permalink(const TJson& AObject) {
    std::wstring text = Text(AObject, "permalink");
    for (std::size_t at = 0; (at = text.find(L"\\/", at)) != std::wstring::npos; ++at)
        text.erase(at, 1);
    return text;
}

// A member as a 32-bit integer: 0 when missing, not a number, or out of range.
std::int32_t Integer(const TJson& AObject, const char* AName) {
    const auto it = AObject.find(AName);
    if (it == AObject.end()) return 0;
    constexpr auto lo = std::numeric_limits<std::int32_t>::min(),
                   hi = std::numeric_limits<std::int32_t>::max();
    // Unsigned is checked first because nlohmann also reports unsigned values as integers, and a
    // uint64 above INT64_MAX read as int64 would wrap.
    if (it->is_number_unsigned()) {
        const auto v = it->get<std::uint64_t>();
        return v <= static_cast<std::uint64_t>(hi) ? static_cast<std::int32_t>(v) : 0;
    }
    if (it->is_number_integer()) {
        const auto v = it->get<std::int64_t>();
        return v >= lo && v <= hi ? static_cast<std::int32_t>(v) : 0;
    }
    if (it->is_number_float()) {
        // Floats are truncated toward zero, so 3.9 gives 3 and -2.5 gives -2; NaN, infinity and
        // anything out of range give 0.
        const double v = std::trunc(it->get<double>());
        return std::isfinite(v) && v >= lo && v <= hi ? static_cast<std::int32_t>(v) : 0;
    }
    return 0;
}

std::vector<TvtAntiVirusItemFile> Scans(const TJson& AObject) {
    std::vector<TvtAntiVirusItemFile> scans;
    const auto it = AObject.find("scans");
    if (it == AObject.end() || !it->is_object()) return scans;
    for (const auto& [name, verdict] : it->items()) {
        TvtAntiVirusItemFile& item = scans.emplace_back();
        item.AVName = WideFromUtf8(name);
        // A verdict that is not an object still lists the engine's name, with default fields.
        if (!verdict.is_object()) continue;
        const auto detected = verdict.find("detected");
        // Only a JSON true sets detected; the string "true" or the number 1 does not.
        item.detected = detected != verdict.end() && detected->is_boolean() && detected->get<bool>();
        item.version = Text(verdict, "version");
        item.result = Text(verdict, "result");
        item.update = Text(verdict, "update");
    }
    return scans;
}

TvtFileReport Report(const TJson& AObject) {
    TvtFileReport report;
    if (!AObject.is_object()) return report;
    report.scan_id = Text(AObject, "scan_id");
    report.sha1 = Text(AObject, "sha1");
    report.resource = Text(AObject, "resource");
    if (const auto date = AObject.find("scan_date"); date != AObject.end() && date->is_string())
        report.scan_date = ParseVTScanDate(date->get_ref<const std::string&>()).value_or(0);
    report.permalink = Permalink(AObject);
    report.verbose_msg = Text(AObject, "verbose_msg");
    report.sha256 = Text(AObject, "sha256");
    report.md5 = Text(AObject, "md5");
    report.response_code = Integer(AObject, "response_code");
    report.total = Integer(AObject, "total");
    report.positives = Integer(AObject, "positives");
    report.scans = Scans(AObject);
    return report;
}

std::optional<TJson> Parse(std::string_view AUtf8) {
    // With no callback and exceptions turned off, a syntax error produces a discarded value
    // instead of throwing.
    TJson json = TJson::parse(AUtf8.begin(), AUtf8.end(), nullptr, false);
    if (json.is_discarded()) return std::nullopt;
    return json;
}

// Digits of AText from at: exactly ACount of them, advancing at.
std::optional<int> Digits(std::string_view AText, std::size_t& at, std::size_t ACount) {
    // The bounds check comes first, so a short text gives nullopt instead of a read past its end.
    if (at + ACount > AText.size()) return std::nullopt;
    int value = 0;
    for (std::size_t i = 0; i < ACount; ++i) {
        const char c = AText[at + i];
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    at += ACount;
    return value;
}

bool Take(std::string_view AText, std::size_t& at, char AChar) {
    if (at >= AText.size() || AText[at] != AChar) return false;
    ++at;
    return true;
}

} // namespace

std::optional<TDateTime> ParseVTScanDate(std::string_view AText) {
    std::size_t at = 0;
    TDateTimeParts parts;
    const auto year = Digits(AText, at, 4);
    if (!year || !Take(AText, at, '-')) return std::nullopt;
    const auto month = Digits(AText, at, 2);
    if (!month || !Take(AText, at, '-')) return std::nullopt;
    const auto day = Digits(AText, at, 2);
    if (!day) return std::nullopt;
    // A date given alone means midnight.
    parts.Year = *year, parts.Month = *month, parts.Day = *day, parts.Hour = 0;
    int offsetMinutes = 0;
    // The service writes a blank between date and time; ISO 8601 a "T".
    if (Take(AText, at, ' ') || Take(AText, at, 'T')) {
        const auto hour = Digits(AText, at, 2);
        if (!hour || !Take(AText, at, ':')) return std::nullopt;
        const auto minute = Digits(AText, at, 2);
        if (!minute) return std::nullopt;
        parts.Hour = *hour, parts.Minute = *minute;
        if (Take(AText, at, ':')) {
            const auto second = Digits(AText, at, 2);
            if (!second) return std::nullopt;
            parts.Second = *second;
            if (Take(AText, at, '.') || Take(AText, at, ',')) {
                // Fraction digits are weighted 100, 10 and 1, and then 0, so ".5" gives 500 ms and
                // ".1234" gives 123.
                int scale = 100, ms = 0;
                const std::size_t first = at;
                while (at < AText.size() && AText[at] >= '0' && AText[at] <= '9') {
                    ms += (AText[at] - '0') * scale;
                    scale /= 10;
                    ++at;
                }
                if (at == first) return std::nullopt;
                parts.Millisecond = ms;
            }
        }
        // Z and a missing suffix both leave the offset at 0, so the time is taken as UTC.
        if (Take(AText, at, 'Z')) {
        } else if (at < AText.size() && (AText[at] == '+' || AText[at] == '-')) {
            const int sign = AText[at++] == '-' ? -1 : 1;
            const auto oh = Digits(AText, at, 2);
            if (!oh) return std::nullopt;
            // The colon in the offset is optional, so "+0200" and "+02:00" both give 120 minutes.
            Take(AText, at, ':');
            const auto om = Digits(AText, at, 2);
            if (!om || *oh > 23 || *om > 59) return std::nullopt;
            offsetMinutes = sign * (*oh * 60 + *om);
        }
    }
    // Any character left after a complete form rejects the whole text.
    if (at != AText.size()) return std::nullopt;
    // The parts are not range-checked here; only a failed encoding rejects them.
    const auto value = TryEncodeDateTime(parts);
    if (!value) return std::nullopt;
    // Local time minus the offset is UTC. The date-time counts days, so minutes are a fraction of one.
    return *value - offsetMinutes / 1440.0;
}

std::optional<TvtFileReports> ParseVTReportAnswer(std::string_view AUtf8, std::size_t AHashCount) {
    const auto json = Parse(AUtf8);
    if (!json || !(json->is_object() || json->is_array())) return std::nullopt;
    // The records start as defaults: an object fills only the first, and an array fills by
    // position. With 4 hashes and an array of 3, the fourth stays default, and array elements
    // beyond the hash count are ignored.
    TvtFileReports reports(AHashCount);
    if (json->is_object()) {
        if (!reports.empty()) reports[0] = Report(*json);
    } else {
        for (std::size_t i = 0; i < reports.size() && i < json->size(); ++i)
            reports[i] = Report((*json)[i]);
    }
    return reports;
}

std::optional<TvtFileSend> ParseVTScanAnswer(std::string_view AUtf8) {
    const auto json = Parse(AUtf8);
    // A scan answer must be one object; an array or a bare value is refused as a whole.
    if (!json || !json->is_object()) return std::nullopt;
    TvtFileSend send;
    send.scan_id = Text(*json, "scan_id");
    send.sha1 = Text(*json, "sha1");
    send.resource = Text(*json, "resource");
    send.permalink = Permalink(*json);
    send.verbose_msg = Text(*json, "verbose_msg");
    send.sha256 = Text(*json, "sha256");
    send.md5 = Text(*json, "md5");
    return send;
}

} // namespace vantora
