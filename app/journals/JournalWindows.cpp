/*
 * Holds at most one machine journal and one user accounts window through two file-level pointers,
 * creating each on first open and reusing it while it exists. SystemJournalSources bundles
 * factories for the system event log reader and the account source with the computer name, the OS
 * check and the running user's SID text.
 */
#include "app/journals/JournalWindows.h"
#include <windows.h>
#include "app/journals/MJWindow.h"
#include "app/journals/UAWindow.h"
#include "platform/accounts/SystemAccountSource.h"
#include "platform/base/OSVersionInfo.h"
#include "platform/eventlog/SystemEventLogReader.h"
#include "platform/process/Token.h"

namespace vantora {

namespace {

// Null until the first open and again once the window is destroyed; the two accessors at the end
// return these pointers directly.
Twnd_kq_MJ* GJournal = nullptr;
Twnd_kq_UA* GAccounts = nullptr;

// The window is freed when it is closed (not when "OK" hides it): the opener forgets it then.
template <typename T> T& ShowOnce(T*& AWindow, const std::function<T*()>& ACreate) {
    if (!AWindow) {
        AWindow = ACreate();
        // Writes through the reference to the global pointer, so destruction empties the slot and
        // the next open builds a new window.
        AWindow->OnDestroy = [&AWindow] { AWindow = nullptr; };
    }
    T& window = *AWindow;
    window.Show();
    SetForegroundWindow(window.Handle());
    return window;
}

std::wstring CurrentUserSid() {
    HANDLE token = nullptr;
    // Any failure returns an empty SID, which leaves no row bold in the accounts window.
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return {};
    std::uint8_t buffer[sizeof(TOKEN_USER) + SECURITY_MAX_SID_SIZE];
    DWORD size = 0;
    std::wstring sid;
    if (GetTokenInformation(token, TokenUser, buffer, sizeof buffer, &size))
        sid = SidToText(reinterpret_cast<TOKEN_USER*>(buffer)->User.Sid);
    CloseHandle(token);
    return sid;
}

} // namespace

TJournalSources SystemJournalSources(const std::wstring& AComputer) {
    TJournalSources s;
    s.EventLogs = [] { return std::make_unique<TSystemEventLogReader>(); };
    s.Accounts = [] { return std::make_unique<TSystemAccountSource>(); };
    s.Computer = AComputer;
    s.VistaOrOlder = GetOSVersion() <= osVista;
    s.CurrentUserSid = CurrentUserSid();
    return s;
}

Twnd_kq_MJ& ShowMachineJournal(TForm* AOwner, const TJournalSources& ASources) {
    return ShowOnce<Twnd_kq_MJ>(GJournal, [&] { return new Twnd_kq_MJ(AOwner, ASources); });
}

Twnd_kq_UA& ShowUserAccounts(TForm* AOwner, const TJournalSources& ASources, int AEnabledImage) {
    return ShowOnce<Twnd_kq_UA>(GAccounts, [&] { return new Twnd_kq_UA(AOwner, ASources, AEnabledImage); });
}

Twnd_kq_MJ* MachineJournalWindow() {
    return GJournal;
}

Twnd_kq_UA* UserAccountsWindow() {
    return GAccounts;
}

} // namespace vantora
