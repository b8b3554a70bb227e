#pragma once
// The machine's accounts through the network-management functions (bound at run time). Under Wine the
// detailed user level fails, so the names alone are read there, and the global-group member list is never
// asked for: that function ends the whole process under Wine.
#include <string>
#include "core/accounts/Accounts.h"

namespace vantora {

class TSystemAccountSource : public IAccountSource {
public:
    // AMachine: the computer asked (empty: this one).
    explicit TSystemAccountSource(std::wstring AMachine = {});
    std::uint32_t Users(std::vector<TUserInfo>& AUsers) override;
    std::uint32_t LocalGroups(std::vector<TGroupInfo>& AGroups) override;
    std::uint32_t GlobalGroups(std::vector<TGroupInfo>& AGroups) override;
    std::vector<std::wstring> UserLocalGroups(const std::wstring& AUser) override;
    std::vector<std::wstring> UserGlobalGroups(const std::wstring& AUser) override;
    std::vector<std::wstring> LocalGroupMembers(const std::wstring& AGroup) override;
    std::vector<std::wstring> GlobalGroupMembers(const std::wstring& AGroup) override;

private:
    const wchar_t* Server() const { return FServer.empty() ? nullptr : FServer.c_str(); }
    std::wstring FMachine, FServer;
    bool FWine;
};

} // namespace vantora
