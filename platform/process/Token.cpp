/*
 * Reads a process's token: user, privileges, groups, elevation, virtualization, app container and
 * integrity level. Each public routine opens the token with query access through OpenToken, reads
 * what it needs and lets the handle close on return. ReadTokenFacts gathers several readers under
 * one opening. Variable-length blocks come from QueryToken's size-then-fill calls. Account and
 * privilege names are cached in two global maps under one mutex. The lock is held only while a map
 * is read or written, never during a system look-up.
 */
#include "platform/process/Token.h"
#include "core/process/SidText.h"
#include "platform/base/UniqueHandle.h"
#include <map>
#include <tuple>
#include <mutex>
#include <optional>
#include <vector>

namespace vantora {

namespace {

TKernelHandle OpenToken(HANDLE process) {
    TKernelHandle token;
    // On failure the handle is reset to empty, so callers can test it as false.
    if (process && !::OpenProcessToken(process, TOKEN_QUERY, token.Put())) token.Reset();
    return token;
}

// A variable-length token information block, 8-byte aligned; nothing on failure.
std::optional<std::vector<std::uint64_t>> QueryToken(HANDLE token, TOKEN_INFORMATION_CLASS what) {
    DWORD size = 0;
    ::GetTokenInformation(token, what, nullptr, 0, &size);
    if (size == 0) return std::nullopt;
    // The size is rounded up to whole 8-byte units: 44 bytes become 6 elements, or 48 bytes, which
    // keeps the pointers inside the block aligned.
    std::vector<std::uint64_t> buffer((size + 7) / 8);
    if (!::GetTokenInformation(token, what, buffer.data(), size, &size)) return std::nullopt;
    return buffer;
}

// Account and privilege names are looked up once per program: every process's token names the same few
// groups and privileges, and each look-up costs a round trip to the account service.
struct TAccountName {
    bool Found = false;
    std::wstring Name, Domain;
};
// Two threads may both miss the cache and look up the same key; the second emplace then leaves the
// first entry in place.
std::mutex gNamesLock;
std::map<std::wstring, TAccountName> gAccounts;
std::map<std::uint64_t, std::pair<std::wstring, std::wstring>> gPrivileges;

bool LookupAccount(PSID sid, std::wstring& name, std::wstring& domain) {
    const std::wstring key = SidToText(sid);
    {
        std::lock_guard guard(gNamesLock);
        if (auto it = gAccounts.find(key); it != gAccounts.end()) {
            // A cached "not found" returns false and leaves name and domain untouched.
            if (it->second.Found) {
                name = it->second.Name;
                domain = it->second.Domain;
            }
            return it->second.Found;
        }
    }
    wchar_t n[256], d[256];
    DWORD nl = 255, dl = 255;
    SID_NAME_USE use;
    TAccountName found;
    found.Found = ::LookupAccountSidW(nullptr, sid, n, &nl, d, &dl, &use) != FALSE;
    if (found.Found) {
        // Each name is taken up to its terminator, at most 255 characters.
        found.Name.assign(n, wcsnlen(n, 255));
        found.Domain.assign(d, wcsnlen(d, 255));
        name = found.Name;
        domain = found.Domain;
    }
    // An account that does not resolve now (a domain controller out of reach) is asked again later.
    if (found.Found || ::GetLastError() == ERROR_NONE_MAPPED) {
        std::lock_guard guard(gNamesLock);
        gAccounts.emplace(key, std::move(found));
    }
    // Found is a bool, so the move above copies it, and it still holds the result.
    return found.Found;
}

// Name and display text of a privilege.
std::pair<std::wstring, std::wstring> PrivilegeNames(LUID luid) {
    // HighPart is signed. It goes through uint32 so its sign does not spread into the upper bits:
    // HighPart 0 and LowPart 20 give key 20.
    const std::uint64_t key = (std::uint64_t(std::uint32_t(luid.HighPart)) << 32) | luid.LowPart;
    {
        std::lock_guard guard(gNamesLock);
        if (auto it = gPrivileges.find(key); it != gPrivileges.end()) return it->second;
    }
    std::pair<std::wstring, std::wstring> names;
    wchar_t buf[256];
    DWORD length = 255;
    if (::LookupPrivilegeNameW(nullptr, &luid, buf, &length)) names.first.assign(buf, length);
    DWORD language = 0;
    length = 255;
    // The display name is asked only for a privilege whose name resolved. The language it reports
    // is not used.
    if (!names.first.empty() &&
        ::LookupPrivilegeDisplayNameW(nullptr, names.first.c_str(), buf, &length, &language))
        names.second.assign(buf, length);
    // Only privileges whose name resolved are cached; the rest are looked up again next time.
    if (!names.first.empty()) {
        std::lock_guard guard(gNamesLock);
        gPrivileges.emplace(key, names);
    }
    return names;
}

} // namespace

std::wstring SidToText(PSID sid) {
    if (!sid || !::IsValidSid(sid)) return {};
    const DWORD length = ::GetLengthSid(sid);
    return SidBytesToText(std::span(static_cast<const std::uint8_t*>(sid), length));
}

namespace {

bool ReadUser(HANDLE token, std::wstring& user, std::wstring& domain) {
    auto info = QueryToken(token, TokenUser);
    if (!info) return false;
    const auto* tu = reinterpret_cast<const TOKEN_USER*>(info->data());
    std::wstring name, dom;
    // A failed or empty look-up leaves the SID text as the user, for example "S-1-5-18".
    if (LookupAccount(tu->User.Sid, name, dom) && !name.empty()) {
        user = std::move(name);
        domain = std::move(dom);
    } else {
        user = SidToText(tu->User.Sid);
        domain.clear();
    }
    return true;
}

bool ReadPrivileges(HANDLE token, TPrivilegeList& privileges, std::uint32_t& elevation) {
    auto info = QueryToken(token, TokenPrivileges);
    if (!info) return false;
    const auto* tp = reinterpret_cast<const TOKEN_PRIVILEGES*>(info->data());
    privileges.clear();
    privileges.reserve(tp->PrivilegeCount);
    // The Privileges array is variable-length; PrivilegeCount entries follow the header in the
    // same buffer.
    for (DWORD i = 0; i < tp->PrivilegeCount; ++i) {
        TPrivilegeInfo p;
        std::tie(p.Name, p.DisplayName) = PrivilegeNames(tp->Privileges[i].Luid);
        p.Flags = tp->Privileges[i].Attributes;
        privileges.push_back(std::move(p));
    }
    TOKEN_ELEVATION_TYPE type{};
    DWORD size = 0;
    if (::GetTokenInformation(token, TokenElevationType, &type, sizeof type, &size))
        elevation = static_cast<std::uint32_t>(type);
    return true;
}

bool ReadGroups(HANDLE token, TTokenGroupList& groups) {
    auto info = QueryToken(token, TokenGroups);
    if (!info) return false;
    const auto* tg = reinterpret_cast<const TOKEN_GROUPS*>(info->data());
    groups.clear();
    groups.reserve(tg->GroupCount);
    for (DWORD i = 0; i < tg->GroupCount; ++i) {
        TTokenGroupInfo g;
        // The look-up result is not checked. An unresolved group keeps an empty name and domain,
        // but still gets its SID text.
        LookupAccount(tg->Groups[i].Sid, g.Name, g.Domain);
        g.SID = SidToText(tg->Groups[i].Sid);
        g.Flags = tg->Groups[i].Attributes;
        groups.push_back(std::move(g));
    }
    return true;
}

} // namespace

bool GetTokenUser(HANDLE process, std::wstring& user, std::wstring& domain) {
    TKernelHandle token = OpenToken(process);
    return token && ReadUser(token.Get(), user, domain);
}

bool GetTokenPrivileges(HANDLE process, TPrivilegeList& privileges, std::uint32_t& elevation) {
    TKernelHandle token = OpenToken(process);
    return token && ReadPrivileges(token.Get(), privileges, elevation);
}

bool GetTokenGroups(HANDLE process, TTokenGroupList& groups) {
    TKernelHandle token = OpenToken(process);
    return token && ReadGroups(token.Get(), groups);
}

bool ReadTokenFacts(HANDLE process, bool withSecurity, TTokenFacts& facts) {
    TKernelHandle token = OpenToken(process);
    if (!token) return false;
    // Only reading the user decides the result. Failed privilege or group reads leave those fields
    // as they were.
    const bool user = ReadUser(token.Get(), facts.UserName, facts.DomainName);
    if (withSecurity) {
        ReadPrivileges(token.Get(), facts.Privileges, facts.Elevation);
        ReadGroups(token.Get(), facts.Groups);
    }
    return user;
}

std::wstring CurrentUserName() {
    std::wstring user, domain;
    // The domain is read but dropped.
    return GetTokenUser(::GetCurrentProcess(), user, domain) ? user : std::wstring();
}

bool ReadTokenState(HANDLE process, TTokenState& state) {
    const TKernelHandle token = OpenToken(process);
    if (!token) return false;
    // Every query below is independent; one that fails leaves its field in state unchanged.
    if (auto user = QueryToken(token.Get(), TokenUser))
        state.UserSID = SidToText(reinterpret_cast<TOKEN_USER*>(user->data())->User.Sid);
    DWORD value = 0, size = 0;
    if (::GetTokenInformation(token.Get(), TokenElevationType, &value, sizeof value, &size))
        state.ElevationType = value;
    if (::GetTokenInformation(token.Get(), TokenVirtualizationAllowed, &value, sizeof value, &size))
        state.VirtualizationAllowed = value != 0;
    if (::GetTokenInformation(token.Get(), TokenVirtualizationEnabled, &value, sizeof value, &size))
        state.VirtualizationEnabled = value != 0;
    // The block comes back even for a token with no app container, with a null SID, so the SID is
    // checked.
    if (auto app = QueryToken(token.Get(), TokenAppContainerSid)) {
        const PSID sid = reinterpret_cast<TOKEN_APPCONTAINER_INFORMATION*>(app->data())->TokenAppContainer;
        if (sid) state.AppContainerSID = SidToText(sid);
    }
    if (auto label = QueryToken(token.Get(), TokenIntegrityLevel)) {
        const PSID sid = reinterpret_cast<TOKEN_MANDATORY_LABEL*>(label->data())->Label.Sid;
        if (sid && ::IsValidSid(sid) && *::GetSidSubAuthorityCount(sid) > 0) {
            // The level is the last sub-authority of the label SID, so S-1-16-8192 gives 8192. A
            // SID with no sub-authorities leaves HasIntegrity false.
            state.IntegrityRid = *::GetSidSubAuthority(sid, *::GetSidSubAuthorityCount(sid) - 1u);
            state.HasIntegrity = true;
        }
    }
    return true;
}

} // namespace vantora
