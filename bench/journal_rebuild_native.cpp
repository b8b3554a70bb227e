// Cost of the machine journal's rebuild alone, natively: 100,000 synthetic records of the System and
// Security logs (start-ups, sleeps and wake-ups, crashes with their written time, log-ins of every type,
// log-offs, locks, failed log-ins and duplicates), with a SID look-up in a table of local accounts.
// Built without the sanitizers of the native test tree.
#include "core/machinejournal/MachineJournal.h"
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <unordered_map>
#include <vector>

using namespace vantora;

int main() {
    constexpr int kEvents = 100000, kRounds = 9;
    const TDateTime start = *TryEncodeDate(2025, 1, 1);
    std::vector<TLogRecord> system, security;
    // Every fourth record (i % 4 == 0) goes to the System log, 25,000 in all; the other 75,000 go
    // to Security.
    for (int i = 0; i < kEvents; ++i) {
        TLogRecord r;
        r.LocalTime = start + i / 2000.0;
        // 2,000 steps of 432,000,000 sum to 864,000,000,000, the raw step that matches the 1/2000
        // added to LocalTime per record.
        r.RawTime = 133000000000000000ULL + static_cast<std::uint64_t>(i) * 432000000ULL;
        if (i % 4 == 0) {
            static const std::uint32_t ids[] = {12, 13, 42, 1, 6008, 19, 6006, 7036};
            // (i / 4) % 8 walks the eight IDs in turn: i = 0 gives 12, i = 4 gives 13, i = 16
            // gives 6008.
            r.EventID = ids[(i / 4) % 8];
            r.Source = r.EventID == 42     ? L"Microsoft-Windows-Kernel-Power"
                       : r.EventID >= 6000 ? L"EventLog"
                       : r.EventID == 19   ? L"Microsoft-Windows-WindowsUpdateClient"
                                           : L"Microsoft-Windows-Kernel-General";
            // The crash record's date string carries U+200E marks around its parts.
            if (r.EventID == 6008) r.Strings = {L"10:11:12 PM", L"\u200E3/\u200E4/\u200E2025"};
            if (r.EventID == 19) r.Strings = {L"Security update"};
            system.push_back(std::move(r));
            continue;
        }
        r.Source = L"Microsoft-Windows-Security-Auditing";
        // The decimal i / 8 follows the "0x", so a log-on and a log-off of the same group share
        // it: i = 9 (4624) and i = 10 (4634) both get "0x1".
        const std::wstring id = L"0x" + std::to_wstring(i / 8);
        // Residues 0 and 4 never reach here, so default takes only i % 8 == 7.
        switch (i % 8) {
        case 1:
        case 5:
            r.EventID = 4624;
            r.Strings.assign(21, L"-");
            // SID suffixes run 0..49 but the names table holds 0..24, so half the log-ons find no
            // name and UserOfSid returns an empty string.
            r.Strings[4] = L"S-1-5-21-" + std::to_wstring(i % 50);
            r.Strings[5] = L"user" + std::to_wstring(i % 50);
            r.Strings[6] = i % 3 ? L"BENCHBOX" : L"NT AUTHORITY";
            r.Strings[7] = id;
            // The log-on type runs from 2 to 10.
            r.Strings[8] = std::to_wstring(2 + i % 9);
            r.Strings[18] = L"10.0.0.1";
            r.Strings[19] = L"3389";
            break;
        case 2:
        case 6:
            r.EventID = 4634;
            r.Strings = {L"S-1-5-21-1", L"user1", L"BENCHBOX", id, L"2"};
            break;
        case 3:
            r.EventID = 4800;
            r.Strings = {L"S-1-5-21-2", L"user2", L"WS"};
            break;
        default:
            r.EventID = 4625;
            r.Strings.assign(14, L"x");
            r.LocalTime = start; // the same kind and time over and over: duplicates
            break;
        }
        security.push_back(std::move(r));
    }
    std::unordered_map<std::wstring, std::wstring> names;
    for (int i = 0; i < 25; ++i)
        names[L"S-1-5-21-" + std::to_wstring(i)] = L"Full Name " + std::to_wstring(i);
    TJournalContext context;
    context.Computer = L"BENCHBOX";
    context.Today = start + 1000;
    context.UserOfSid = [&names](const std::wstring& ASid) {
        const auto it = names.find(ASid);
        return it == names.end() ? std::wstring() : it->second;
    };
    std::vector<double> us;
    std::size_t entries = 0;
    // Nine rounds; sorting puts the median at index 4.
    for (int round = 0; round < kRounds; ++round) {
        const auto t0 = std::chrono::steady_clock::now();
        entries = BuildMachineJournal(system, security, context).size();
        us.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(us.begin(), us.end());
    std::printf("journal.rebuild_us_per_event: %.3f\n", us[us.size() / 2] / kEvents);
    // Fails when the last rebuild produced no entries.
    return entries > 0 ? 0 : 1;
}
