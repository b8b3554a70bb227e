/*
 * Reads a process's token through the process handle: the user account, the privileges with their
 * names and the elevation type, and the groups with their accounts and SID text. Each public call
 * opens its own token with query access. It then fetches one variable-length block through
 * QueryToken and walks it as the matching TOKEN_ structure. Account and privilege names are looked
 * up on the local system. A null process handle, a failed open or a failed block query makes the
 * call return false and leaves the outputs untouched.
 */
#include "platform/Token.h"
#include "core/SidText.h"
#include "platform/UniqueHandle.h"
#include <optional>
#include <vector>

namespace vantora {

namespace {

TKernelHandle OpenToken(HANDLE process) {
    TKernelHandle token;
    // A null process gives an empty handle without any call; a failed open resets whatever the
    // call wrote into the handle.
    if (process && !::OpenProcessToken(process, TOKEN_QUERY, token.Put())) token.Reset();
    return token;
}

// A variable-length token information block, 8-byte aligned; nothing on failure.
std::optional<std::vector<std::uint64_t>> QueryToken(HANDLE token, TOKEN_INFORMATION_CLASS what) {
    DWORD size = 0;
    ::GetTokenInformation(token, what, nullptr, 0, &size);
    // The first call only learns the needed size; a size of zero means the class cannot be queried
    // at all.
    if (size == 0) return std::nullopt;
    // The size is rounded up to whole 8-byte words: 13 bytes give 2 words, which is 16 bytes.
    std::vector<std::uint64_t> buffer((size + 7) / 8);
    if (!::GetTokenInformation(token, what, buffer.data(), size, &size)) return std::nullopt;
    return buffer;
}

bool LookupAccount(PSID sid, std::wstring& name, std::wstring& domain) {
    wchar_t n[256], d[256];
    // Sizes of 255 leave one element spare in each 256-element buffer, and wcsnlen below never
    // reads past 255.
    DWORD nl = 255, dl = 255;
    SID_NAME_USE use;
    if (!::LookupAccountSidW(nullptr, sid, n, &nl, d, &dl, &use)) return false;
    name.assign(n, wcsnlen(n, 255));
    domain.assign(d, wcsnlen(d, 255));
    return true;
}

} // namespace

std::wstring SidToText(PSID sid) {
    if (!sid || !::IsValidSid(sid)) return {};
    const DWORD length = ::GetLengthSid(sid);
    return SidBytesToText(std::span(static_cast<const std::uint8_t*>(sid), length));
}

bool GetTokenUser(HANDLE process, std::wstring& user, std::wstring& domain) {
    TKernelHandle token = OpenToken(process);
    if (!token) return false;
    auto info = QueryToken(token.Get(), TokenUser);
    if (!info) return false;
    const auto* tu = reinterpret_cast<const TOKEN_USER*>(info->data());
    std::wstring name, dom;
    // An account that cannot be resolved, or that resolves to an empty name, is shown as its SID
    // text with an empty domain, and the call still succeeds.
    if (LookupAccount(tu->User.Sid, name, dom) && !name.empty()) {
        user = std::move(name);
        domain = std::move(dom);
    } else {
        user = SidToText(tu->User.Sid);
        domain.clear();
    }
    return true;
}

bool GetTokenPrivileges(HANDLE process, TPrivilegeList& privileges, std::uint32_t& elevation) {
    TKernelHandle token = OpenToken(process);
    if (!token) return false;
    auto info = QueryToken(token.Get(), TokenPrivileges);
    if (!info) return false;
    const auto* tp = reinterpret_cast<const TOKEN_PRIVILEGES*>(info->data());
    privileges.clear();
    privileges.reserve(tp->PrivilegeCount);
    for (DWORD i = 0; i < tp->PrivilegeCount; ++i) {
        LUID luid = tp->Privileges[i].Luid;
        TPrivilegeInfo p;
        wchar_t buf[256];
        DWORD length = 255;
        // A privilege whose name cannot be looked up keeps an empty name and display name, but it
        // is still listed with its flags.
        if (::LookupPrivilegeNameW(nullptr, &luid, buf, &length)) p.Name.assign(buf, length);
        DWORD language = 0;
        length = 255;
        if (!p.Name.empty() &&
            ::LookupPrivilegeDisplayNameW(nullptr, p.Name.c_str(), buf, &length, &language))
            p.DisplayName.assign(buf, length);
        p.Flags = tp->Privileges[i].Attributes;
        privileges.push_back(std::move(p));
    }
    TOKEN_ELEVATION_TYPE type{};
    DWORD size = 0;
    // elevation is written only when the elevation-type query succeeds; otherwise the caller's
    // value stays.
    if (::GetTokenInformation(token.Get(), TokenElevationType, &type, sizeof type, &size))
        elevation = static_cast<std::uint32_t>(type);
    return true;
}

bool GetTokenGroups(HANDLE process, TTokenGroupList& groups) {
    TKernelHandle token = OpenToken(process);
    if (!token) return false;
    auto info = QueryToken(token.Get(), TokenGroups);
    if (!info) return false;
    const auto* tg = reinterpret_cast<const TOKEN_GROUPS*>(info->data());
    groups.clear();
    groups.reserve(tg->GroupCount);
    for (DWORD i = 0; i < tg->GroupCount; ++i) {
        TTokenGroupInfo g;
        // A failed account look-up is ignored; the group still gets its SID text and flags.
        LookupAccount(tg->Groups[i].Sid, g.Name, g.Domain);
        g.SID = SidToText(tg->Groups[i].Sid);
        g.Flags = tg->Groups[i].Attributes;
        groups.push_back(std::move(g));
    }
    return true;
}

} // namespace vantora
