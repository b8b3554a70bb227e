/*
 * Reads every record of one classic event log into TLogRecord values, oldest first. ReadLog opens
 * the log on FHost and pulls batches of whole records into a buffer that grows when needed. It
 * then walks the records packed in each batch, keeps those whose source passes the filter, and
 * converts their time and insertion strings. RecordString reads each NUL-terminated field without
 * passing the record's end.
 */
#include "platform/eventlog/SystemEventLogReader.h"
#include <windows.h>
#include "core/text/CaseFold.h"
#include "platform/base/UniqueHandle.h"
#include "platform/text/LocalTime.h"

namespace vantora {

namespace {

// Lets TUniqueHandle own an event-log handle: null marks failure, and CloseEventLog releases it.
struct TEventLogTraits {
    using handle_type = HANDLE;
    static handle_type Invalid() noexcept { return nullptr; }
    static bool IsValid(handle_type h) noexcept { return h != nullptr; }
    static void Close(handle_type h) noexcept { ::CloseEventLog(h); }
};

constexpr std::uint64_t kUnixEpochSeconds = 11644473600ULL;

// A NUL-terminated string inside the record, bounded by its end.
std::wstring RecordString(const std::uint8_t* AEnd, const wchar_t*& AAt) {
    // Stops at the first NUL or at AEnd. AAt then points past the NUL, or at AEnd when there was
    // none, so later calls yield empty strings.
    const wchar_t* p = AAt;
    const auto* end = reinterpret_cast<const wchar_t*>(AEnd);
    while (p < end && *p)
        ++p;
    std::wstring s(AAt, p);
    AAt = p < end ? p + 1 : end;
    return s;
}

} // namespace

bool TSystemEventLogReader::ReadLog(const std::wstring& ALog, const std::vector<std::wstring>& ASources,
                                    std::vector<TLogRecord>& ARecords, std::uint32_t& AStatus) {
    TUniqueHandle<TEventLogTraits> log(OpenEventLogW(FHost.empty() ? nullptr : FHost.c_str(), ALog.c_str()));
    if (!log) {
        AStatus = GetLastError();
        return false;
    }
    std::vector<std::uint8_t> buffer(256 * 1024);
    AStatus = 0;
    for (;;) {
        DWORD read = 0, needed = 0;
        if (!ReadEventLogW(log.Get(), EVENTLOG_SEQUENTIAL_READ | EVENTLOG_FORWARDS_READ, 0, buffer.data(),
                           static_cast<DWORD>(buffer.size()), &read, &needed)) {
            const DWORD error = GetLastError();
            // The next record is larger than the buffer, so the buffer grows to the size asked for
            // and the same read repeats. The size check keeps a reply that does not grow the
            // buffer from looping forever.
            if (error == ERROR_INSUFFICIENT_BUFFER && needed > buffer.size()) {
                buffer.resize(needed);
                continue;
            }
            // ERROR_HANDLE_EOF is the normal end and leaves AStatus 0, so the call returns true.
            if (error != ERROR_HANDLE_EOF) AStatus = error;
            break;
        }
        for (DWORD at = 0; at + sizeof(EVENTLOGRECORD) <= read;) {
            const auto* rec = reinterpret_cast<const EVENTLOGRECORD*>(buffer.data() + at);
            // A length below the header size would stop the walk from advancing, and a length that
            // runs past read would leave the filled bytes.
            if (rec->Length < sizeof(EVENTLOGRECORD) || at + rec->Length > read) break;
            const std::uint8_t* begin = buffer.data() + at;
            const std::uint8_t* end = begin + rec->Length;
            const wchar_t* p = reinterpret_cast<const wchar_t*>(begin + sizeof(EVENTLOGRECORD));
            std::wstring source = RecordString(end, p);
            // An empty filter keeps every source; otherwise a case-insensitive match with any
            // entry does.
            bool wanted = ASources.empty();
            for (const std::wstring& s : ASources)
                wanted = wanted || SameTextNoCase(s, source);
            if (wanted) {
                TLogRecord r;
                r.EventID = rec->EventID & 0xFFFF;
                r.Source = std::move(source);
                // TimeGenerated counts seconds from the Unix epoch. Adding the seconds from 1601
                // and scaling to 100 ns ticks gives a file time, so 0 becomes 116444736000000000.
                r.RawTime = (rec->TimeGenerated + kUnixEpochSeconds) * 10000000ULL;
                r.LocalTime = FileTimeToLocalDateTime(r.RawTime, true);
                // The insertion strings are NumStrings consecutive NUL-terminated strings; reading
                // stops early at the record's end.
                if (rec->StringOffset < rec->Length) {
                    const wchar_t* s = reinterpret_cast<const wchar_t*>(begin + rec->StringOffset);
                    for (WORD i = 0; i < rec->NumStrings && reinterpret_cast<const std::uint8_t*>(s) < end;
                         ++i)
                        r.Strings.push_back(RecordString(end, s));
                }
                ARecords.push_back(std::move(r));
            }
            at += rec->Length;
        }
    }
    return AStatus == 0;
}

} // namespace vantora
