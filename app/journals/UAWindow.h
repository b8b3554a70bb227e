#pragma once
// The user accounts window: the machine's users, local groups and global groups, one row each, with the
// memberships; the running user's row is bold.
#include <vector>
#include "app/journals/JournalSources.h"
#include "app/journals/ToolListWindow.h"

namespace vantora {

enum TAccountColumn {
    uacActive,
    uacSidType,
    uacName,
    uacLastLogon,
    uacLogonCount,
    uacExpiration,
    uacDomain,
    uacFullName,
    uacMembership,
    uacComment,
    uacSid
};

class Twnd_kq_UA : public TToolListWindow {
public:
    Twnd_kq_UA(TForm* ACentreOn, TJournalSources ASources, int AEnabledImage = -1);

    const std::vector<TUserInfo>& Rows() const noexcept { return FRows; }
    const TUserInfo* RowOf(int ANode) const;
    // The text of a cell as the list shows it.
    std::wstring CellText(const TUserInfo& ARow, int AColumn) const;

protected:
    void StartCollection() override;

private:
    TJournalSources FSources;
    std::vector<TUserInfo> FRows;
    int FEnabledImage;
    bool FTickText = false;
};

} // namespace vantora
