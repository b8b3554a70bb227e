/*
 * Lists user accounts, local and global groups, a user's group memberships and a group's members,
 * on the local machine or a named one, through netapi32's network-management functions. Each of
 * these functions is bound by name once, on first use. Enumerations go through EnumerateAll, which
 * repeats a call while it reports more data and frees each returned buffer through TNetBuffer
 * after the entries are copied out. Users and groups also get their SID, domain and SID type from
 * a name look-up on the same machine. Account and group enumerations return the system status, or
 * ERROR_PROC_NOT_FOUND when the function is missing; the membership queries return plain name
 * lists and report no status.
 */
#include "platform/accounts/SystemAccountSource.h"
#include <windows.h>
#include <lmcons.h>
#include <lmerr.h>
#include <lmaccess.h>
#include <lmapibuf.h>
#include "core/process/SidText.h"
#include "platform/base/ErrorText.h"
#include "platform/base/SystemLibrary.h"

namespace vantora {

namespace {

using TNetUserEnum = DWORD(WINAPI*)(LPCWSTR, DWORD, DWORD, LPBYTE*, DWORD, LPDWORD, LPDWORD, PDWORD);
using TNetGroupEnum = DWORD(WINAPI*)(LPCWSTR, DWORD, LPBYTE*, DWORD, LPDWORD, LPDWORD, PDWORD_PTR);
using TNetUserGetLocalGroups = DWORD(WINAPI*)(LPCWSTR, LPCWSTR, DWORD, DWORD, LPBYTE*, DWORD, LPDWORD,
                                              LPDWORD);
using TNetUserGetGroups = DWORD(WINAPI*)(LPCWSTR, LPCWSTR, DWORD, LPBYTE*, DWORD, LPDWORD, LPDWORD);
using TNetGroupGetMembers = DWORD(WINAPI*)(LPCWSTR, LPCWSTR, DWORD, LPBYTE*, DWORD, LPDWORD, LPDWORD,
                                           PDWORD_PTR);
using TNetApiBufferFree = DWORD(WINAPI*)(LPVOID);

// Binds a netapi32 function by name; each caller keeps the result in a static so the look-up runs
// only once.
template <typename Fn> Fn Net(const char* AName) {
    return BindSystemFunction<Fn>(L"netapi32.dll", AName);
}

void FreeBuffer(LPBYTE ABuffer) {
    static const auto free = Net<TNetApiBufferFree>("NetApiBufferFree");
    // A null buffer or a missing free function makes this do nothing.
    if (ABuffer && free) free(ABuffer);
}

// One buffer of a network-management call, freed with it.
struct TNetBuffer {
    // Filled by the network call through its address and freed once when the holder goes out of
    // scope; copying is deleted so the buffer cannot be freed twice.
    LPBYTE Data = nullptr;
    ~TNetBuffer() { FreeBuffer(Data); }
    TNetBuffer() = default;
    TNetBuffer(const TNetBuffer&) = delete;
    TNetBuffer& operator=(const TNetBuffer&) = delete;
    // Reads the buffer as an array of the structure the call level returned; the caller must pick
    // a T that matches the level.
    template <typename T> const T* As() const { return reinterpret_cast<const T*>(Data); }
};

std::wstring Text(const wchar_t* AText) {
    // Null name fields become empty strings.
    return AText ? std::wstring(AText) : std::wstring();
}

// The account's SID through the name look-up; a failed look-up leaves the system's message in Sid.
template <typename TInfo> void LookUpSid(const std::wstring& AMachine, TInfo& AInfo) {
    std::uint8_t sid[SECURITY_MAX_SID_SIZE];
    DWORD sidSize = sizeof sid, domainSize = 256;
    wchar_t domain[256];
    SID_NAME_USE use{};
    // An empty machine name makes the look-up run on the local system.
    if (!LookupAccountNameW(AMachine.empty() ? nullptr : AMachine.c_str(), AInfo.Name.c_str(), sid, &sidSize,
                            domain, &domainSize, &use)) {
        // On failure only Sid is written; Domain, SidLength, NumberOfSubAuths and SidType keep
        // their earlier values.
        AInfo.Sid = ErrorText(GetLastError());
        return;
    }
    const DWORD length = GetLengthSid(sid);
    AInfo.Sid = SidBytesToText(std::span<const std::uint8_t>(sid, length));
    AInfo.SidLength = length;
    // The sub-authority count is read from the SID itself.
    AInfo.NumberOfSubAuths = *GetSidSubAuthorityCount(sid);
    AInfo.Domain = domain;
    AInfo.SidType = static_cast<std::uint32_t>(use);
}

TDateTime AccountTime(DWORD ASeconds) {
    return AccountTimeToDateTime(ASeconds);
}

// Calls AEnum(buffer, read, resume) while it reports more data, handing each buffer to ATake.
template <typename Enum, typename Take> std::uint32_t EnumerateAll(Enum AEnum, Take ATake) {
    // resume carries the position from one call to the next and starts at zero for a fresh
    // enumeration.
    DWORD_PTR resume = 0;
    for (;;) {
        // Each round gets a new buffer, which is freed at the end of that round after ATake has
        // copied from it, including on the error return.
        TNetBuffer buffer;
        DWORD read = 0;
        const DWORD status = AEnum(buffer.Data, read, resume);
        // Any status other than success or more-data stops the loop and is returned; entries
        // already taken stay in the caller's output.
        if (status != NERR_Success && status != ERROR_MORE_DATA) return status;
        ATake(buffer, read);
        // Success ends the loop with zero, and more-data asks for the next chunk; three chunks
        // take two ERROR_MORE_DATA rounds and one final success.
        if (status != ERROR_MORE_DATA) return 0;
    }
}

std::vector<std::wstring> Names(const TNetBuffer& ABuffer, DWORD ACount) {
    // Every level-0 structure asked for here is one name pointer.
    std::vector<std::wstring> names;
    // Each entry is read as a single string pointer, and there are ACount of them.
    const auto* items = ABuffer.As<LPWSTR>();
    for (DWORD i = 0; i < ACount; ++i)
        names.push_back(Text(items[i]));
    return names;
}

} // namespace

TSystemAccountSource::TSystemAccountSource(std::wstring AMachine)
    : FMachine(std::move(AMachine)), FServer(FMachine.empty() ? L"" : L"\\\\" + FMachine),
      FWine(IsRunningUnderWine()) {}

std::uint32_t TSystemAccountSource::Users(std::vector<TUserInfo>& AUsers) {
    static const auto enumUsers = Net<TNetUserEnum>("NetUserEnum");
    if (!enumUsers) return ERROR_PROC_NOT_FOUND;
    auto enumLevel = [&](DWORD ALevel) {
        return EnumerateAll(
            [&](LPBYTE& ABuffer, DWORD& ARead, DWORD_PTR& AResume) {
                // NetUserEnum takes a 32-bit resume value, so the shared DWORD_PTR is narrowed for
                // the call and widened back afterwards.
                DWORD total = 0, resume = static_cast<DWORD>(AResume);
                const DWORD status = enumUsers(Server(), ALevel, FILTER_NORMAL_ACCOUNT, &ABuffer,
                                               MAX_PREFERRED_LENGTH, &ARead, &total, &resume);
                AResume = resume;
                return status;
            },
            [&](const TNetBuffer& ABuffer, DWORD ARead) {
                for (DWORD i = 0; i < ARead; ++i) {
                    TUserInfo u;
                    // Level 3 fills every field; level 0 gives only the name and leaves the rest
                    // at their defaults.
                    if (ALevel == 3) {
                        const USER_INFO_3& info = ABuffer.As<USER_INFO_3>()[i];
                        u.Name = Text(info.usri3_name);
                        u.FullName = Text(info.usri3_full_name);
                        u.Comment = Text(info.usri3_comment);
                        u.LastLogon = AccountTime(info.usri3_last_logon);
                        u.LastLogoff = AccountTime(info.usri3_last_logoff);
                        // An account that never expires is marked with -1.0 instead of a converted
                        // time.
                        u.Expiration = info.usri3_acct_expires == TIMEQ_FOREVER
                                           ? -1.0
                                           : AccountTime(info.usri3_acct_expires);
                        u.LogonCount = info.usri3_num_logons;
                        u.Disabled = (info.usri3_flags & UF_ACCOUNTDISABLE) != 0;
                        u.Flags = info.usri3_flags;
                    } else {
                        u.Name = Text(ABuffer.As<USER_INFO_0>()[i].usri0_name);
                    }
                    // Every user, at either level, gets its SID looked up by name.
                    LookUpSid(FMachine, u);
                    AUsers.push_back(std::move(u));
                }
            });
    };
    const std::uint32_t status = enumLevel(3);
    // Wine knows the names only (level 3 fails with ERROR_INVALID_LEVEL there).
    if (status == ERROR_INVALID_LEVEL && AUsers.empty()) return enumLevel(0);
    return status;
}

std::uint32_t TSystemAccountSource::LocalGroups(std::vector<TGroupInfo>& AGroups) {
    static const auto enumGroups = Net<TNetGroupEnum>("NetLocalGroupEnum");
    if (!enumGroups) return ERROR_PROC_NOT_FOUND;
    return EnumerateAll(
        [&](LPBYTE& ABuffer, DWORD& ARead, DWORD_PTR& AResume) {
            DWORD total = 0;
            // Level 1 gives the name and comment of each local group.
            return enumGroups(Server(), 1, &ABuffer, MAX_PREFERRED_LENGTH, &ARead, &total, &AResume);
        },
        [&](const TNetBuffer& ABuffer, DWORD ARead) {
            for (DWORD i = 0; i < ARead; ++i) {
                const LOCALGROUP_INFO_1& info = ABuffer.As<LOCALGROUP_INFO_1>()[i];
                TGroupInfo g{.Name = Text(info.lgrpi1_name), .Comment = Text(info.lgrpi1_comment)};
                LookUpSid(FMachine, g);
                AGroups.push_back(std::move(g));
            }
        });
}

std::uint32_t TSystemAccountSource::GlobalGroups(std::vector<TGroupInfo>& AGroups) {
    static const auto enumGroups = Net<TNetGroupEnum>("NetGroupEnum");
    if (!enumGroups) return ERROR_PROC_NOT_FOUND;
    return EnumerateAll(
        [&](LPBYTE& ABuffer, DWORD& ARead, DWORD_PTR& AResume) {
            DWORD total = 0;
            // Level 2 gives the name and comment of each global group.
            return enumGroups(Server(), 2, &ABuffer, MAX_PREFERRED_LENGTH, &ARead, &total, &AResume);
        },
        [&](const TNetBuffer& ABuffer, DWORD ARead) {
            for (DWORD i = 0; i < ARead; ++i) {
                const GROUP_INFO_2& info = ABuffer.As<GROUP_INFO_2>()[i];
                TGroupInfo g{.Name = Text(info.grpi2_name), .Comment = Text(info.grpi2_comment)};
                LookUpSid(FMachine, g);
                AGroups.push_back(std::move(g));
            }
        });
}

std::vector<std::wstring> TSystemAccountSource::UserLocalGroups(const std::wstring& AUser) {
    static const auto get = Net<TNetUserGetLocalGroups>("NetUserGetLocalGroups");
    TNetBuffer buffer;
    DWORD read = 0, total = 0;
    // LG_INCLUDE_INDIRECT also lists groups the user belongs to through a global group; a single
    // call is made with MAX_PREFERRED_LENGTH, and any status other than success gives an empty
    // list.
    if (!get || get(Server(), AUser.c_str(), 0, LG_INCLUDE_INDIRECT, &buffer.Data, MAX_PREFERRED_LENGTH,
                    &read, &total) != NERR_Success)
        return {};
    return Names(buffer, read);
}

std::vector<std::wstring> TSystemAccountSource::UserGlobalGroups(const std::wstring& AUser) {
    static const auto get = Net<TNetUserGetGroups>("NetUserGetGroups");
    TNetBuffer buffer;
    DWORD read = 0, total = 0;
    if (!get ||
        get(Server(), AUser.c_str(), 0, &buffer.Data, MAX_PREFERRED_LENGTH, &read, &total) != NERR_Success)
        return {};
    return Names(buffer, read);
}

std::vector<std::wstring> TSystemAccountSource::LocalGroupMembers(const std::wstring& AGroup) {
    static const auto get = Net<TNetGroupGetMembers>("NetLocalGroupGetMembers");
    std::vector<std::wstring> members;
    if (!get) return members;
    // The enumeration status is dropped, so a failure after some chunks returns the members
    // gathered so far.
    EnumerateAll(
        [&](LPBYTE& ABuffer, DWORD& ARead, DWORD_PTR& AResume) {
            DWORD total = 0;
            return get(Server(), AGroup.c_str(), 3, &ABuffer, MAX_PREFERRED_LENGTH, &ARead, &total, &AResume);
        },
        [&](const TNetBuffer& ABuffer, DWORD ARead) {
            for (DWORD i = 0; i < ARead; ++i)
                members.push_back(Text(ABuffer.As<LOCALGROUP_MEMBERS_INFO_3>()[i].lgrmi3_domainandname));
        });
    return members;
}

std::vector<std::wstring> TSystemAccountSource::GlobalGroupMembers(const std::wstring& AGroup) {
    // Never under Wine: NetGroupGetUsers ends the process there.
    static const auto get = Net<TNetGroupGetMembers>("NetGroupGetUsers");
    std::vector<std::wstring> members;
    // Under Wine the call is never made, and an empty list comes back as if the group had no
    // members.
    if (!get || FWine) return members;
    EnumerateAll(
        [&](LPBYTE& ABuffer, DWORD& ARead, DWORD_PTR& AResume) {
            DWORD total = 0;
            // Level 0 gives one name pointer per member, which Names turns into strings.
            return get(Server(), AGroup.c_str(), 0, &ABuffer, MAX_PREFERRED_LENGTH, &ARead, &total, &AResume);
        },
        [&](const TNetBuffer& ABuffer, DWORD ARead) {
            for (std::wstring& n : Names(ABuffer, ARead))
                members.push_back(std::move(n));
        });
    return members;
}

} // namespace vantora
