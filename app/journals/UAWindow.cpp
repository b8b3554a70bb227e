/*
 * Lists accounts from the account source as one flat row per TUserInfo, each node's value being
 * its index in FRows. Collection runs on the base window's task, and the UI-thread callback
 * replaces FRows and rebuilds the nodes. The displayed text and the double-click copy both go
 * through CellText.
 */
#include "app/journals/UAWindow.h"
#include "core/text/CaseFold.h"
#include "platform/base/Clipboard.h"
#include "platform/text/LocalTime.h"
#include "platform/text/UserLocale.h"

namespace vantora {

namespace {

// Account times are UTC; the list shows them in local time.
std::wstring AccountTimeText(TDateTime AUtc) {
    // Returns an empty string when the time cannot be converted to a file time.
    const auto fileTime = DateTimeToFileTime(AUtc);
    return fileTime ? FormatLocaleDateTime(FileTimeToLocalDateTime(*fileTime, true), UserLocale())
                    : std::wstring();
}

} // namespace

Twnd_kq_UA::Twnd_kq_UA(TForm* ACentreOn, TJournalSources ASources, int AEnabledImage)
    : TToolListWindow({.ShortName = L"UAWindow",
                       .Caption = L"User Accounts",
                       .Width = 900,
                       .Height = 520,
                       .Kind = TFormKind::fkTool,
                       .ClassName = L"Twnd_kq_UA"},
                      ACentreOn),
      FSources(std::move(ASources)), FEnabledImage(AEnabledImage) {
    struct TColumn {
        const wchar_t* Caption;
        int Width;
    };
    // The order must match TAccountColumn, since CellText switches on the column index the tree
    // reports.
    static constexpr TColumn kColumns[] = {{L"Active", 50},      {L"SID Type", 130},   {L"Name", 130},
                                           {L"Last Logon", 130}, {L"Logon Count", 80}, {L"Expiration", 120},
                                           {L"Domain", 100},     {L"Full Name", 130},  {L"Membership", 200},
                                           {L"Comment", 200},    {L"SID", 260}};
    for (const TColumn& c : kColumns)
        Tree.AddColumn(c.Caption, c.Width);
    // A flat list, with no lines or expand buttons.
    Tree.ShowTreeLines = Tree.ShowButtons = false;
    Tree.MainColumn = uacActive;
    Tree.OnGetText = [this](int ANode, int AColumn) {
        const TUserInfo* r = RowOf(ANode);
        return r ? CellText(*r, AColumn) : std::wstring();
    };
    Tree.OnGetImageIndex = [this](int ANode) {
        const TUserInfo* r = RowOf(ANode);
        // Disabled accounts get no image (-1); with AEnabledImage left at -1, no row has one.
        return r && !r->Disabled ? FEnabledImage : -1;
    };
    // Without an image list the "Active" cell reads "Yes" instead.
    FTickText = FEnabledImage < 0;
    Tree.OnGetCellStyle = [this](int ANode, int, TCellStyle& AStyle) {
        const TUserInfo* r = RowOf(ANode);
        AStyle.Bold =
            r && !FSources.CurrentUserSid.empty() && SameTextNoCase(r->Sid, FSources.CurrentUserSid);
    };
    Tree.OnDblClick = [this](int ANode) {
        // Copies the clicked row's cell in the focused column.
        if (const TUserInfo* r = RowOf(ANode))
            CopyTextToClipboard(Handle(), CellText(*r, Tree.FocusedColumn()));
    };
    FBehaviours.Attach(Tree, {.ExportName = L"UserAccounts"});
    RefreshList();
}

const TUserInfo* Twnd_kq_UA::RowOf(int ANode) const {
    if (!Tree.Nodes().Valid(ANode)) return nullptr;
    const std::uint32_t v = Tree.Nodes().Value(ANode);
    // Values past the end of FRows give nullptr.
    return v < FRows.size() ? &FRows[v] : nullptr;
}

std::wstring Twnd_kq_UA::CellText(const TUserInfo& ARow, int AColumn) const {
    switch (AColumn) {
    case uacActive:
        // "Yes" appears only when there is no image to show the state.
        return FTickText && !ARow.Disabled ? std::wstring(L"Yes") : std::wstring();
    case uacSidType:
        return SidTypeName(ARow.SidType);
    case uacName:
        return ARow.Name;
    case uacLastLogon:
        // Blank unless AccountTimeShown accepts the value.
        return AccountTimeShown(ARow.LastLogon) ? AccountTimeText(ARow.LastLogon) : std::wstring();
    case uacLogonCount:
        // The logon count appears only for rows whose SidType is 1.
        return ARow.SidType == 1 ? std::to_wstring(ARow.LogonCount) : std::wstring();
    case uacExpiration:
        // An expiration of -1.0 reads "Never"; any other value is converted from UTC like Last
        // Logon.
        return ARow.Expiration == -1.0 ? std::wstring(L"Never") : AccountTimeText(ARow.Expiration);
    case uacDomain:
        return ARow.Domain;
    case uacFullName:
        return ARow.FullName;
    case uacMembership:
        return ARow._Membership;
    case uacComment:
        return ARow.Comment;
    case uacSid:
        return ARow.Sid;
    default:
        return {};
    }
}

void Twnd_kq_UA::StartCollection() {
    Collect(
        L"UserAccounts",
        [sources = FSources](std::stop_token) {
            // Memberships are asked for here too, one call per user and group: never on the UI thread.
            return sources.Accounts ? CollectAccountRows(*sources.Accounts()) : std::vector<TUserInfo>{};
        },
        [this](std::vector<TUserInfo> ARows) {
            FRows = std::move(ARows);
            Tree.BeginUpdate();
            Tree.BeginRebuild();
            for (std::size_t i = 0; i < FRows.size(); ++i)
                Tree.AddNode(kNoNode, static_cast<std::uint32_t>(i));
            Tree.EndRebuild();
            Tree.EndUpdate();
            SetItemCount(FRows.size());
        });
}

} // namespace vantora
