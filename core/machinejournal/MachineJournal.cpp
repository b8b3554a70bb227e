/*
 * Rebuilds the machine journal from System and Security log records. TBuilder walks the System
 * records first, turning known pairs of source and event number into entries, then the Security
 * records, where log-ins, log-offs, locks and failed log-ins are kept only when no entry of the
 * same kind and millisecond exists yet. A log-off is shown only for a log-on id that an earlier
 * log-in in the same walk recorded, so the Security records must come in log order. The finished
 * list is sorted by each record's raw log time, and its entries are then grouped into runs of one
 * local date.
 */
#include "core/machinejournal/MachineJournal.h"
#include <algorithm>
#include <cmath>
#include <unordered_set>
#include "core/text/CaseFold.h"
#include "core/text/Trim.h"

namespace vantora {

namespace {

constexpr wchar_t kKernelGeneral[] = L"Microsoft-Windows-Kernel-General";
constexpr wchar_t kKernelPower[] = L"Microsoft-Windows-Kernel-Power";
constexpr wchar_t kEventLog[] = L"EventLog";
constexpr wchar_t kUpdateClient[] = L"Microsoft-Windows-WindowsUpdateClient";

// Reads the leading decimal digits after trimming: "12x" gives 12, "x" or "-5" gives 0. Once the
// value passes 100000000 it is returned at once, so later digits cannot overflow the int.
int ToInt(std::wstring_view AText) {
    AText = TrimView(AText);
    int value = 0;
    bool any = false;
    for (wchar_t c : AText) {
        if (c < L'0' || c > L'9') return any ? value : 0;
        value = value * 10 + (c - L'0');
        any = true;
        if (value > 100000000) return value;
    }
    return value;
}

// The date-time as whole milliseconds: what "the same time" means for duplicates.
std::int64_t TimeKey(TDateTime ATime) {
    // Rounds to the nearest millisecond rather than truncating, so a time held as a fraction of a
    // day just below a whole millisecond still gets that millisecond.
    return static_cast<std::int64_t>(std::llround(ATime * MSecsPerDay));
}

// Holds the state shared by the System and Security walks: the entries so far, the kind-and-time
// keys that deduplicate them, and the log-on ids of shown log-ins that a log-off must match.
struct TBuilder {
    const TJournalContext& Context;
    std::vector<TEventRecord> Records;
    std::unordered_set<std::uint64_t> Seen; // kind and time of every entry
    std::unordered_set<std::wstring> LogonIds;

    static std::uint64_t SeenKey(TEventKind AKind, TDateTime ATime) {
        // Multiplying by sixteen and adding the kind keeps keys of different kinds at one
        // millisecond apart, since every kind is below 16: millisecond 1000 with ekLogin (5) gives
        // 16005.
        return static_cast<std::uint64_t>(TimeKey(ATime)) * 16 + AKind;
    }

    TEventRecord& Add(const TLogRecord& ALog, TEventKind AKind, std::wstring ADescription) {
        // Timestamp and _LoggedAt both start as the record's local time; only a crash entry later
        // replaces Timestamp or marks it undated.
        TEventRecord& r = Records.emplace_back();
        r.ID = ALog.EventID;
        r.Kind = AKind;
        r.Timestamp = ALog.LocalTime;
        r._LoggedAt = ALog.LocalTime;
        r.Source = ALog.Source;
        r.Description = std::move(ADescription);
        r._Timestamp = ALog.RawTime;
        return r;
    }

    std::wstring User(const std::vector<std::wstring>& AStrings, std::size_t ASid) const {
        // The account name found for the SID string wins; when there is no lookup or it gives an
        // empty name, the string right after the SID is used, and an index past the list gives an
        // empty name.
        if (ASid < AStrings.size() && Context.UserOfSid) {
            std::wstring name = Context.UserOfSid(AStrings[ASid]);
            if (!name.empty()) return name;
        }
        return ASid + 1 < AStrings.size() ? AStrings[ASid + 1] : std::wstring();
    }

    bool SameComputer(const std::wstring& ADomain) const { return SameTextNoCase(ADomain, Context.Computer); }

    void System(const std::vector<TLogRecord>& ALogs) {
        // The kind of the last entry kept, used to tell a wake-up from other records with event
        // number 1.
        TEventKind last = ekNone;
        // Anything dated from the start of the day after Today onward is skipped: with Today at
        // 3.6, records at 4.0 or later are dropped.
        const double tomorrow = std::floor(Context.Today) + 1;
        for (const TLogRecord& log : ALogs) {
            if (log.LocalTime >= tomorrow) continue;
            const std::wstring& src = log.Source;
            TEventKind kind = ekNone;
            const wchar_t* text = nullptr;
            switch (log.EventID) {
            case 12:
                if (SameTextNoCase(src, kKernelGeneral))
                    kind = ekStartup, text = L"The operating system started";
                break;
            case 13:
                if (SameTextNoCase(src, kKernelGeneral))
                    kind = ekShutdown, text = L"The operating system was shut down";
                break;
            case 42:
                if (SameTextNoCase(src, kKernelPower)) kind = ekSleep, text = L"The system entered sleep";
                break;
            case 1:
                // Event 1 counts only directly after a kept sleep entry: sleep then 1 gives a
                // wake-up, start-up then 1 gives nothing, and a skipped record leaves last
                // unchanged.
                if (SameTextNoCase(src, kKernelGeneral) && last == ekSleep)
                    kind = ekWakeup, text = L"The system has resumed from sleep";
                break;
            case 6008:
                if (SameTextNoCase(src, kEventLog)) kind = ekCrash, text = L"Unexpected shutdown";
                break;
            case 6006:
                // These two EventLog numbers count only when VistaOrOlder is set; otherwise
                // Kernel-General's 12 and 13 are the only start-up and shut-down sources.
                if (Context.VistaOrOlder && SameTextNoCase(src, kEventLog))
                    kind = ekShutdown, text = L"The operating system was shut down";
                break;
            case 6009:
                if (Context.VistaOrOlder && SameTextNoCase(src, kEventLog))
                    kind = ekStartup, text = L"The operating system started";
                break;
            case 19:
                if (SameTextNoCase(src, kUpdateClient))
                    kind = ekUpdate, text = L"The operating system was succesfully updated";
                break;
            default:
                break;
            }
            if (kind == ekNone) continue;
            last = kind;
            TEventRecord& r = Add(log, kind, text);
            if (kind == ekUpdate && !log.Strings.empty()) r.Details = log.Strings[0];
            if (kind == ekCrash) {
                // The text holds the crash date in Strings[1] and the time in Strings[0]; with
                // fewer strings or an unreadable text, the entry keeps its logged time for
                // grouping and shows none.
                const auto when = log.Strings.size() >= 2
                                      ? ParseCrashTime(log.Strings[1], log.Strings[0], log.LocalTime)
                                      : std::nullopt;
                if (when)
                    r.Timestamp = *when;
                else
                    r.Undated = true;
            }
            // System entries are keyed by their shown time, the parsed one for a crash, and are
            // never checked against earlier keys, so repeated System records each stay.
            Seen.insert(SeenKey(kind, r.Timestamp));
        }
    }

    // The text after "logged in" or "logged off" for a log-on type; type 7 reads "as unlock" only
    // for log-ins, and unknown types give nothing, leaving a trailing blank for the caller's Trim.
    static const wchar_t* Manner(int ALogonType, bool AUnlock) {
        switch (ALogonType) {
        case 2:
            return L"locally";
        case 3:
            return L"for a shared resource";
        case 7:
            return AUnlock ? L"as unlock" : L"";
        case 10:
            return L"via RDP";
        default:
            return L"";
        }
    }

    // Log-on types 4, 5, 8 and 9 never give an entry, neither a log-in nor a log-off.
    static bool HiddenLogonType(int AType) { return AType == 4 || AType == 5 || AType == 8 || AType == 9; }

    // No entry of this kind and time yet (it is one from now on). Asked before an entry's texts are made:
    // repeated records are common (a failed log-in retried by a service).
    bool Fresh(const TLogRecord& ALog, TEventKind AKind) {
        return Seen.insert(SeenKey(AKind, ALog.LocalTime)).second;
    }
    void AddEntry(const TLogRecord& ALog, TEventKind AKind, std::wstring ADescription,
                  std::wstring ADetails) {
        Add(ALog, AKind, std::move(ADescription)).Details = std::move(ADetails);
    }

    void Security(const std::vector<TLogRecord>& ALogs) {
        for (const TLogRecord& log : ALogs) {
            const std::vector<std::wstring>& s = log.Strings;
            const std::size_t n = s.size();
            switch (log.EventID) {
            case 4624: {
                // Fewer than 20 strings means the record lacks the fields read below, up to the
                // port at index 19.
                if (n < 20) break;
                const int type = ToInt(s[8]);
                // Skipped unless the type is shown, index 18 holds an address rather than "-", the
                // domain at 6 is this computer or MicrosoftAccount, and the name at 5 is not
                // empty.
                if (HiddenLogonType(type) || s[18] == L"-" ||
                    !(SameComputer(s[6]) || SameTextNoCase(s[6], L"MicrosoftAccount")) || s[5].empty())
                    break;
                // The name is looked up only for the log-ins that are shown: most are services' and hidden.
                std::wstring description = Trim(L"User " + User(s, 4) + L" logged in " + Manner(type, true));
                // The log-on id at 7 is remembered even when the entry itself is a duplicate, so
                // the matching log-off is still shown.
                LogonIds.insert(s[7]);
                if (Fresh(log, ekLogin))
                    AddEntry(log, ekLogin, std::move(description), L"Source IP: " + s[18] + L":" + s[19]);
                break;
            }
            case 4647:
            case 4634: {
                // A 4647 record needs at least four strings and a 4634 record at least five; a
                // four-string 4647 has no type and counts as type 0, giving no manner text.
                if (n <= (log.EventID == 4647 ? 3u : 4u)) break;
                const int type = n >= 5 ? ToInt(s[4]) : 0;
                if (HiddenLogonType(type) || !SameComputer(s[2])) break;
                // Only a session that a shown log-in opened gets a log-off, and its id is erased,
                // so when both 4647 and 4634 arrive for one session only the first makes an entry.
                const auto id = LogonIds.find(s[3]);
                if (id == LogonIds.end()) break;
                LogonIds.erase(id);
                if (Fresh(log, ekLogoff))
                    AddEntry(log, ekLogoff,
                             Trim(L"User " + User(s, 0) + L" logged off " + Manner(type, false)), {});
                break;
            }
            case 4800:
            case 4801:
                if (n < 3) break;
                // 4800 gives a lock and 4801 an unlock; the user is read from the SID at index 0
                // and the workstation from index 2.
                if (Fresh(log, log.EventID == 4800 ? ekLock : ekUnlock))
                    AddEntry(log, log.EventID == 4800 ? ekLock : ekUnlock,
                             L"User " + User(s, 0) +
                                 (log.EventID == 4800 ? L" locked workstation" : L" unlocked workstation"),
                             L"Workstation: " + s[2]);
                break;
            case 4625:
                if (n < 14) break;
                // The SID is read at 4 with the name at 5 as fallback, and the workstation at 13,
                // which the 14-string check above guarantees.
                if (Fresh(log, ekLoginFail))
                    AddEntry(log, ekLoginFail, L"User " + User(s, 4) + L" login failed",
                             L"Workstation: " + s[13]);
                break;
            default:
                break;
            }
        }
    }
};

// The numbers of a date or time text, in order.
std::vector<int> Numbers(std::wstring_view AText, std::vector<int>* ADigits = nullptr) {
    // A blank past the end flushes the last run. Only the first nine digits of a run enter its
    // value, but all are counted: "2026-12-13" gives 2026, 12 and 13 with digit counts 4, 2 and 2.
    std::vector<int> numbers;
    int value = 0, digits = 0;
    for (std::size_t i = 0; i <= AText.size(); ++i) {
        const wchar_t c = i < AText.size() ? AText[i] : L' ';
        if (c >= L'0' && c <= L'9') {
            if (digits < 9) value = value * 10 + (c - L'0');
            ++digits;
        } else if (digits) {
            numbers.push_back(value);
            if (ADigits) ADigits->push_back(digits);
            value = digits = 0;
        }
    }
    return numbers;
}

std::wstring Cleaned(std::wstring_view AText) {
    std::wstring s;
    for (wchar_t c : AText)
        if (c != L'?' && c != L'\u200E' && c != L'\u200F') s += c;
    return s;
}

std::optional<TDateTime> ParseTimeOfDay(std::wstring_view AText) {
    const std::wstring text = Cleaned(AText);
    const std::vector<int> n = Numbers(text);
    // Two to four numbers: the hour, the minute and an optional second; a fourth number is
    // ignored.
    if (n.size() < 2 || n.size() > 4) return std::nullopt;
    int hour = n[0];
    const std::wstring folded = FoldText(text);
    const bool pm = folded.find(L"pm") != std::wstring::npos || folded.find(L"p.m.") != std::wstring::npos;
    const bool am = folded.find(L"am") != std::wstring::npos || folded.find(L"a.m.") != std::wstring::npos;
    // With an am or pm marker the hour must be 1 to 12: "3:05 PM" gives 15:05, "12:30 am" gives
    // 0:30 and "12:30 pm" stays 12:30.
    if ((pm || am) && (hour < 1 || hour > 12)) return std::nullopt;
    if (pm && hour < 12) hour += 12;
    if (am && hour == 12) hour = 0;
    return TryEncodeTime(hour, n[1], n.size() > 2 ? n[2] : 0, 0);
}

} // namespace

std::vector<std::wstring> SplitSourceList(std::wstring_view AList) {
    std::vector<std::wstring> items;
    std::size_t start = 0;
    // The <= lets an empty item after a trailing comma be tried and dropped; empty items are never
    // kept: "a,,b," gives a and b, and an empty list gives nothing.
    while (start <= AList.size()) {
        std::size_t end = AList.find(L',', start);
        if (end == std::wstring_view::npos) end = AList.size();
        if (end > start) items.emplace_back(AList.substr(start, end - start));
        start = end + 1;
    }
    return items;
}

std::optional<TDateTime> ParseCrashTime(std::wstring_view ADate, std::wstring_view ATime, TDateTime ALogged) {
    const auto time = ParseTimeOfDay(ATime);
    std::vector<int> digits;
    const std::vector<int> n = Numbers(Cleaned(ADate), &digits);
    if (!time || n.size() != 3) return std::nullopt;
    std::vector<TDateTime> candidates;
    auto consider = [&](int AYear, int AMonth, int ADay) {
        // Years below 100 are taken as 2000 plus the number: 26 becomes 2026.
        if (AYear < 100) AYear += 2000;
        if (const auto d = TryEncodeDate(AYear, AMonth, ADay))
            candidates.push_back(CombineDateTime(*d, *time));
    };
    // A first number of three or more digits means year first; otherwise the year is last and both
    // month-day and day-month orders are tried, the second only when the two numbers differ, since
    // equal ones give the same date.
    if (digits[0] >= 3) { // year first: y-m-d
        consider(n[0], n[1], n[2]);
    } else {
        consider(n[2], n[0], n[1]);                   // m/d/y
        if (n[0] != n[1]) consider(n[2], n[1], n[0]); // d/m/y
    }
    if (candidates.empty()) return std::nullopt;
    // A single valid reading is returned without checking it against ALogged: "13/04/2026" can
    // only be 13 April.
    if (candidates.size() == 1) return candidates[0];
    // Both orders make a date: the crash happened before it was logged, and the nearer one is it. When
    // neither lies before, the text cannot be trusted.
    std::optional<TDateTime> best;
    for (TDateTime c : candidates)
        if (c <= ALogged + 1.0 / 1440 && (!best || c > *best)) best = c;
    return best;
}

std::vector<TEventRecord> BuildMachineJournal(const std::vector<TLogRecord>& ASystem,
                                              const std::vector<TLogRecord>& ASecurity,
                                              const TJournalContext& AContext) {
    TBuilder b{AContext, {}, {}, {}};
    // The reserve sizes are guesses at how many records become entries; they affect only
    // allocation.
    b.Records.reserve(ASystem.size() / 4 + ASecurity.size() / 2);
    b.Seen.reserve(ASystem.size() / 4 + ASecurity.size() / 2);
    // System goes first so that, at equal raw times, the stable sort keeps System entries ahead of
    // Security ones and keeps each log's own order.
    b.System(ASystem);
    b.Security(ASecurity);
    std::stable_sort(b.Records.begin(), b.Records.end(), [](const TEventRecord& A, const TEventRecord& B) {
        // Sorted by the log record's raw time, not by Timestamp, so a crash entry stays where it
        // was logged even when its parsed time is earlier.
        return A._Timestamp < B._Timestamp;
    });
    return std::move(b.Records);
}

TDateTime JournalDayOf(const TEventRecord& ARecord) {
    // The whole part of the local date-time is the day; an undated crash falls on the day it was
    // logged.
    return std::floor(ARecord.Undated ? ARecord._LoggedAt : ARecord.Timestamp);
}

std::vector<TJournalDay> GroupJournalDays(const std::vector<TEventRecord>& ARecords) {
    std::vector<TJournalDay> days;
    for (std::size_t i = 0; i < ARecords.size(); ++i) {
        const TDateTime day = JournalDayOf(ARecords[i]);
        // Only neighbouring entries merge: dates A, A, B, A give three days, starting at 0, 2 and
        // 3 with counts 2, 1 and 1.
        if (days.empty() || days.back().Date != day) days.push_back({day, i, 0});
        ++days.back().Count;
    }
    return days;
}

std::wstring JournalDayCaption(const TJournalDay& ADay, const TLocaleFormat& ALocale) {
    return ALocale.LongDayNames[static_cast<std::size_t>(DayOfWeek(ADay.Date))] + L", " +
           FormatShortDate(ADay.Date, ALocale) + L" (" + std::to_wstring(ADay.Count) + L" events)";
}

} // namespace vantora
