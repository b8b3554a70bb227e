/*
 * Reads and acts on the terminal-services sessions of this machine through wtsapi32 functions
 * bound once at run time, and works out which user a session belongs to. Every session query goes
 * through QueryBytes, which copies the system's buffer and frees it, and QueryText and QueryValue
 * then interpret those bytes. TSystemTerminalServices builds session records from these queries
 * and sends messages, disconnects or logs off, setting ERROR_PROC_NOT_FOUND when a function is
 * absent. GetSessionUser tries a chain of sources, from the session query to the session's
 * explorer.exe and then the program's own user, before deciding whether to qualify the name with a
 * domain.
 */
#include "platform/sessions/TerminalServices.h"
#include "platform/system/SystemInfoSources.h"
#include <tlhelp32.h>
#include <wtsapi32.h>
#include <cstdio>
#include <cstring>
#include "core/sessions/SessionTexts.h"
#include "core/text/CaseFold.h"
#include "platform/base/OSVersionInfo.h"
#include "platform/base/SystemLibrary.h"
#include "platform/base/UniqueHandle.h"
#include "platform/process/Token.h"

namespace vantora {

namespace {

using TEnumerate = BOOL(WINAPI*)(HANDLE, DWORD, DWORD, PWTS_SESSION_INFOW*, DWORD*);
using TQuery = BOOL(WINAPI*)(HANDLE, DWORD, WTS_INFO_CLASS, LPWSTR*, DWORD*);
using TFree = void(WINAPI*)(PVOID);
using TSend = BOOL(WINAPI*)(HANDLE, DWORD, LPWSTR, DWORD, LPWSTR, DWORD, DWORD, DWORD, DWORD*, BOOL);
using TSessionAction = BOOL(WINAPI*)(HANDLE, DWORD, BOOL);
using TActiveConsole = DWORD(WINAPI*)();

struct TWts {
    TEnumerate Enumerate = BindSystemFunction<TEnumerate>(L"wtsapi32.dll", "WTSEnumerateSessionsW");
    TQuery Query = BindSystemFunction<TQuery>(L"wtsapi32.dll", "WTSQuerySessionInformationW");
    TFree Free = BindSystemFunction<TFree>(L"wtsapi32.dll", "WTSFreeMemory");
    TSend Send = BindSystemFunction<TSend>(L"wtsapi32.dll", "WTSSendMessageW");
    TSessionAction Disconnect = BindSystemFunction<TSessionAction>(L"wtsapi32.dll", "WTSDisconnectSession");
    TSessionAction Logoff = BindSystemFunction<TSessionAction>(L"wtsapi32.dll", "WTSLogoffSession");
};

const TWts& Wts() {
    // Bound once, on first use; any function the library lacks stays null, and every caller checks
    // its pointer before use.
    static const TWts wts;
    return wts;
}

// One information class of a session as its raw bytes; empty when the query fails.
std::vector<BYTE> QueryBytes(DWORD AID, WTS_INFO_CLASS AClass) {
    const TWts& w = Wts();
    std::vector<BYTE> bytes;
    LPWSTR buffer = nullptr;
    DWORD size = 0;
    if (!w.Query || !w.Free || !w.Query(WTS_CURRENT_SERVER_HANDLE, AID, AClass, &buffer, &size)) return bytes;
    if (buffer) {
        // The bytes are copied before WTSFreeMemory so the result outlives the system's buffer.
        bytes.assign(reinterpret_cast<BYTE*>(buffer), reinterpret_cast<BYTE*>(buffer) + size);
        w.Free(buffer);
    }
    return bytes;
}

std::wstring QueryText(DWORD AID, WTS_INFO_CLASS AClass) {
    const std::vector<BYTE> bytes = QueryBytes(AID, AClass);
    std::wstring text(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / sizeof(wchar_t));
    // Cuts at the first null; without one, find gives npos and the whole text is kept.
    return text.substr(0, text.find(L'\0'));
}

template <typename T> bool QueryValue(DWORD AID, WTS_INFO_CLASS AClass, T& AValue) {
    const std::vector<BYTE> bytes = QueryBytes(AID, AClass);
    // A reply shorter than the type is rejected rather than read past its end.
    if (bytes.size() < sizeof(T)) return false;
    std::memcpy(&AValue, bytes.data(), sizeof(T));
    return true;
}

// The client data of a session; the user, window station and state are the caller's.
void ReadClientData(TSessionRecord& R) {
    R.ClientName = QueryText(R.ID, WTSClientName);
    R.DomainName = QueryText(R.ID, WTSDomainName);
    ULONG build = 0;
    if (QueryValue(R.ID, WTSClientBuildNumber, build)) R.ClientBuildNumber = static_cast<std::int32_t>(build);
    WTS_CLIENT_DISPLAY display{};
    if (QueryValue(R.ID, WTSClientDisplay, display)) {
        R.ClientDisplayWidth = static_cast<std::int32_t>(display.HorizontalResolution);
        R.ClientDisplayHeight = static_cast<std::int32_t>(display.VerticalResolution);
        R.ClientDisplayDepth = static_cast<std::int32_t>(display.ColorDepth);
    }
    WTS_CLIENT_ADDRESS address{};
    // For AF_INET the four octets sit at bytes 2 to 5 of Address; other families leave
    // ClientAddress empty.
    if (QueryValue(R.ID, WTSClientAddress, address) && address.AddressFamily == 2 /* AF_INET */) {
        wchar_t text[32];
        std::swprintf(text, 32, L"%d.%d.%d.%d", address.Address[2], address.Address[3], address.Address[4],
                      address.Address[5]);
        R.ClientAddress = text;
    }
}

class TSystemTerminalServices : public ITerminalServices {
public:
    std::optional<std::vector<TSessionRecord>> Sessions() override {
        const TWts& w = Wts();
        PWTS_SESSION_INFOW list = nullptr;
        DWORD count = 0;
        // The enumeration takes a reserved 0 and version 1.
        if (!w.Enumerate || !w.Free || !w.Enumerate(WTS_CURRENT_SERVER_HANDLE, 0, 1, &list, &count))
            return std::nullopt;
        std::vector<TSessionRecord> sessions;
        sessions.reserve(count);
        for (DWORD i = 0; i < count; ++i) {
            TSessionRecord r;
            r.ID = list[i].SessionId;
            r.WinSta = list[i].pWinStationName ? list[i].pWinStationName : L"";
            r.State = static_cast<std::int32_t>(list[i].State);
            r.Username = QueryText(r.ID, WTSUserName);
            ReadClientData(r);
            sessions.push_back(std::move(r));
        }
        // The list is freed only after the loop, since the window station names are read from it
        // while the records are built.
        w.Free(list);
        return sessions;
    }

    std::optional<TSessionRecord> Session(std::uint32_t AID) override {
        if (!Wts().Query) return std::nullopt;
        TSessionRecord r;
        r.ID = AID;
        r.Username = QueryText(AID, WTSUserName);
        ReadClientData(r);
        return r;
    }

    bool SendMessage(std::uint32_t AID, const std::wstring& ATitle, const std::wstring& AText) override {
        const TWts& w = Wts();
        // The comma expression sets the error for the caller and then returns false.
        if (!w.Send) return SetLastError(ERROR_PROC_NOT_FOUND), false;
        // The function takes non-const text pointers, so the title and text are copied into local
        // strings.
        std::wstring title = ATitle, text = AText;
        DWORD response = 0;
        // Lengths in bytes; no time-out, no waiting for the answer.
        return w.Send(WTS_CURRENT_SERVER_HANDLE, AID, title.data(), DWORD(title.size() * sizeof(wchar_t)),
                      text.data(), DWORD(text.size() * sizeof(wchar_t)), MB_OK, 0, &response, FALSE) != FALSE;
    }

    bool Disconnect(std::uint32_t AID) override {
        const TWts& w = Wts();
        if (!w.Disconnect) return SetLastError(ERROR_PROC_NOT_FOUND), false;
        return w.Disconnect(WTS_CURRENT_SERVER_HANDLE, AID, TRUE) != FALSE;
    }

    bool Logoff(std::uint32_t AID) override {
        const TWts& w = Wts();
        if (!w.Logoff) return SetLastError(ERROR_PROC_NOT_FOUND), false;
        return w.Logoff(WTS_CURRENT_SERVER_HANDLE, AID, TRUE) != FALSE;
    }
};

DWORD OwnSessionId() {
    DWORD id = 0;
    // Falls back to the process's own session; if that also fails the id stays 0.
    if (QueryValue(WTS_CURRENT_SESSION, WTSSessionId, id)) return id;
    ProcessIdToSessionId(GetCurrentProcessId(), &id);
    return id;
}

// Whether the program runs in a remote session: the system says so, or the console's glass session is
// another one than the program's.
bool InRemoteSession() {
    if (GetSystemMetrics(SM_REMOTESESSION)) return true;
    DWORD glass = 0, size = sizeof glass;
    if (RegGetValueW(HKEY_LOCAL_MACHINE, L"System\\CurrentControlSet\\Control\\Terminal Server",
                     L"GlassSessionId", RRF_RT_REG_DWORD, nullptr, &glass, &size) == ERROR_SUCCESS)
        return glass != OwnSessionId();
    return false;
}

// The user of the first explorer.exe in the session.
bool ExplorerUser(DWORD ASession, std::wstring& AUser, std::wstring& ADomain) {
    TKernelHandle snap(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snap) return false;
    // dwSize must be set before Process32FirstW will fill the entry.
    PROCESSENTRY32W e{sizeof e};
    for (BOOL ok = Process32FirstW(snap.Get(), &e); ok; ok = Process32NextW(snap.Get(), &e)) {
        DWORD session = 0;
        if (!SameTextNoCase(e.szExeFile, L"explorer.exe") ||
            !ProcessIdToSessionId(e.th32ProcessID, &session) || session != ASession)
            continue;
        TKernelHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, e.th32ProcessID));
        // The first explorer.exe of the session decides; if its token cannot be read the search
        // stops there, without trying another.
        return process && GetTokenUser(process.Get(), AUser, ADomain);
    }
    return false;
}

} // namespace

std::unique_ptr<ITerminalServices> CreateSystemTerminalServices() {
    return std::make_unique<TSystemTerminalServices>();
}

std::wstring OwnSessionKinds() {
    wchar_t name[64] = {};
    // Citrix sessions are named "ICA-..." by the system.
    const DWORD n = GetEnvironmentVariableW(L"SESSIONNAME", name, 64);
    // The firmware does not change while the program runs.
    static const std::wstring machine = MachineKindFromFirmware();
    // n counts characters without the terminator when the value fits, and the required size when
    // it does not, so n below 64 means the whole name was read; at least 3 characters are needed
    // for the "ICA" test.
    return SessionKindsText(GetSystemMetrics(SM_REMOTESESSION) != 0,
                            n >= 3 && n < 64 && StartsTextNoCase(name, L"ICA"), machine);
}

std::wstring GetSessionUser(std::int32_t ASessionID) {
    std::wstring user, domain;
    if (Wts().Query && ASessionID >= 0) {
        user = QueryText(static_cast<DWORD>(ASessionID), WTSUserName);
        domain = QueryText(static_cast<DWORD>(ASessionID), WTSDomainName);
    }
    if (user.empty()) {
        std::int64_t session = ASessionID;
        // A session of -1 is resolved to the interactive one: the program's own session when it
        // runs remotely, else the active console session.
        if (session == -1) {
            if (InRemoteSession()) {
                session = OwnSessionId();
            } else {
                static const auto console =
                    BindSystemFunction<TActiveConsole>(L"kernel32.dll", "WTSGetActiveConsoleSessionId");
                // Cast to int32 so the function's 0xFFFFFFFF "no console session" answer becomes
                // -1 and is caught on the next line.
                session = console ? static_cast<std::int32_t>(console()) : 0;
            }
            // With no console session, 1 is used from Vista on and 0 before it.
            if (session == -1) session = GetOSVersion() >= osVista ? 1 : 0;
        }
        ExplorerUser(static_cast<DWORD>(session), user, domain);
    }
    if (user.empty()) {
        wchar_t name[256] = {};
        DWORD size = 256;
        if (GetUserNameW(name, &size)) user = name;
    }
    if (domain.empty()) {
        using TWkstaGetInfo = DWORD(WINAPI*)(LPWSTR, DWORD, LPBYTE*);
        using TBufferFree = DWORD(WINAPI*)(LPVOID);
        static const auto info = BindSystemFunction<TWkstaGetInfo>(L"netapi32.dll", "NetWkstaGetInfo");
        static const auto release = BindSystemFunction<TBufferFree>(L"netapi32.dll", "NetApiBufferFree");
        LPBYTE buffer = nullptr;
        if (info && release && info(nullptr, 100, &buffer) == 0 && buffer) {
            // WKSTA_INFO_100: platform id, computer name, LAN group, major and minor version.
            struct TWkstaInfo100 {
                DWORD PlatformId;
                LPWSTR ComputerName;
                LPWSTR LanGroup;
                DWORD Major, Minor;
            };
            const auto* w = reinterpret_cast<const TWkstaInfo100*>(buffer);
            if (w->LanGroup) domain = w->LanGroup;
            // Only ASCII letters are upper-cased.
            for (wchar_t& c : domain)
                if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - L'a' + L'A');
            release(buffer);
        }
    }
    wchar_t computer[MAX_COMPUTERNAME_LENGTH + 1] = {};
    DWORD csize = MAX_COMPUTERNAME_LENGTH + 1;
    GetComputerNameW(computer, &csize);
    // A domain equal to the computer name marks a local account, so the bare user name is
    // returned.
    if (domain.empty() || user.empty() || SameTextNoCase(domain, computer)) return user;
    const std::wstring account = user + L"@" + domain;
    BYTE sid[SECURITY_MAX_SID_SIZE];
    DWORD sidSize = sizeof sid, domainSize = 256;
    wchar_t refDomain[256];
    SID_NAME_USE use{};
    // user@domain is returned only when it resolves to an account whose SID text has the "S-"
    // form; otherwise the bare user name is returned.
    if (LookupAccountNameW(nullptr, account.c_str(), sid, &sidSize, refDomain, &domainSize, &use) &&
        SidToText(sid).starts_with(L"S-"))
        return account;
    return user;
}

} // namespace vantora
