/*
 * Builds the Token page's controls and fills them from a process record plus a read of the
 * process's token: a panel of labels for the user, SIDs, elevation, virtualization and integrity,
 * a group list and a privilege list. The lists keep no text of their own; their OnGetText
 * callbacks look up each node's record through FGroups and FPrivileges, and sorting compares those
 * same texts case-insensitively. RefreshToken is reached from Refresh only while the page is shown
 * and from Shown, must follow Create, and does its work once, while no group records are held. The
 * privilege rows take their check mark from an image list drawn on first use and shared by every
 * instance of the page.
 */
#include "app/procmon/PMTokenPage.h"
#include <algorithm>
#include <cmath>
#include <cstdint>
#include "core/procmon/PMPageTexts.h"
#include "core/text/CaseFold.h"
#include "platform/process/Token.h"
#include "ui/paint/ImageList.h"

namespace vantora {

namespace {

// Distance from (AX, AY) to the segment (AX1, AY1)-(AX2, AY2).
double PMSegmentDistance(double AX, double AY, double AX1, double AY1, double AX2, double AY2) {
    const double dx = AX2 - AX1, dy = AY2 - AY1;
    // Projects the point onto the segment's line and clamps the parameter t to 0..1, so a point
    // beyond an end measures to that end: for (0,0)-(10,0) and the point (15,3), t = 150/100 = 1.5
    // becomes 1 and the distance is hypot(5,3) ≈ 5.83.
    const double t = std::clamp(((AX - AX1) * dx + (AY - AY1) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot(AX - (AX1 + t * dx), AY - (AY1 + t * dy));
}

// The "enabled" image of the privilege rows: a green check mark, drawn once. Its pixels are wholly opaque
// or wholly transparent, so that the list draws it alike whether it takes the alpha as premultiplied or not.
TImageList& PMEnabledImages() {
    // A function-local static, so the image is drawn on the first call only and every later call
    // returns the same list.
    static TImageList images = [] {
        constexpr int kSize = 16;
        TImageList list(kSize);
        BITMAPINFO info{};
        // The negative height makes the DIB top-down, so row 0 is the top row, as pixels[y * kSize
        // + x] assumes.
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), kSize, -kSize, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        const HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        // On failure the empty list is returned and kept by the static, so drawing is not tried
        // again.
        if (!bitmap) return list;
        auto* pixels = static_cast<std::uint32_t*>(bits);
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                // Each pixel is tested at its centre.
                const double px = x + 0.5, py = y + 0.5;
                // The mark is two strokes, (3,8.5)-(6.5,12) and (6.5,12)-(13,4), lit within 1.3 of
                // either, about 2.6 pixels wide: pixel (6,11) has its centre (6.5,11.5) about 0.35
                // from the first stroke, so it is lit.
                const double d = std::min(PMSegmentDistance(px, py, 3, 8.5, 6.5, 12),
                                          PMSegmentDistance(px, py, 6.5, 12, 13, 4));
                pixels[y * kSize + x] = d <= 1.3 ? 0xFF1E9E32u : 0u; // ARGB: opaque green, or nothing
            }
        list.AddBitmap(bitmap);
        DeleteObject(bitmap);
        return list;
    }();
    return images;
}

} // namespace

namespace {

// Column indexes in the order the columns are added below: group 0, flags 1; privilege 0, status
// 1, description 2.
enum { tgcGroup, tgcFlags };
enum { tpcPrivilege, tpcStatus, tpcDescription };

} // namespace

void TPMTokenPage::Create(TPanel& ACard) {
    // Three full-width rows of labels at Y 6, 24 and 42, and a fourth row at 60 with three labels
    // side by side.
    pInfo.emplace(&ACard, TControlArgs{.Height = 82, .Align = TAlign::alTop, .Name = L"pTokenInfo"});
    auto label = [&](std::optional<TLabel>& ALabel, const wchar_t* AText, int AX, int AY, int AWidth,
                     const wchar_t* AName) {
        ALabel.emplace(
            &*pInfo,
            TControlArgs{.Caption = AText, .X = AX, .Y = AY, .Width = AWidth, .Height = 16, .Name = AName});
    };
    // The "N/A" captions stay where the token cannot be read; integrity also keeps its "N/A" when
    // the token state has none.
    label(lUser, L"User: N/A", 8, 6, 600, L"lUser");
    label(lUserSID, L"User SID: N/A", 8, 24, 600, L"lUserSID");
    label(lAppContainerSID, L"App container SID: N/A", 8, 42, 600, L"lAppContainerSID");
    label(lElevated, L"Elevated: N/A", 8, 60, 150, L"lElevated");
    label(lVirtualized, L"Virtualized: N/A", 165, 60, 170, L"lVirtualized");
    label(lIntegrity, L"Integrity: N/A", 345, 60, 170, L"lIntegrity");

    GroupList.emplace(&ACard, TControlArgs{.Height = 190, .Align = TAlign::alTop, .Name = L"GroupList"});
    MakeFlatList(*GroupList);
    GroupList->AddColumn(L"Group", 330);
    GroupList->AddColumn(L"Flags", 200);
    // A node without a record yields empty text.
    GroupList->OnGetText = [this](int ANode, int AColumn) -> std::wstring {
        const TTokenGroupInfo* g = FGroups.RecordOf(*GroupList, ANode);
        if (!g) return {};
        return AColumn == tgcGroup ? TokenGroupCaption(*g) : TokenGroupFlagsText(g->Flags);
    };
    // Sorting compares the displayed texts, so the order follows what the column shows, ignoring
    // case.
    GroupList->OnCompare = [this](int A, int B, int AColumn) {
        return CompareTextNoCase(GroupList->OnGetText(A, AColumn), GroupList->OnGetText(B, AColumn));
    };

    // Takes the rest of the card below the info panel and the group list.
    PrivilegeList.emplace(&ACard, TControlArgs{.Align = TAlign::alClient, .Name = L"PrivilegeList"});
    MakeFlatList(*PrivilegeList);
    PrivilegeList->AddColumn(L"Privilege", 220);
    PrivilegeList->AddColumn(L"Status", 110);
    PrivilegeList->AddColumn(L"Description", 300);
    PrivilegeList->OnGetText = [this](int ANode, int AColumn) -> std::wstring {
        const TPrivilegeInfo* p = FPrivileges.RecordOf(*PrivilegeList, ANode);
        if (!p) return {};
        switch (AColumn) {
        case tpcPrivilege:
            return p->Name;
        case tpcStatus:
            return std::wstring(PrivilegeStatusText(p->Flags));
        default:
            return p->DisplayName;
        }
    };
    // Enabled privileges carry the "enabled" image, disabled ones none.
    PrivilegeList->Images = &PMEnabledImages();
    // Index 0 is the list's only image, the check mark; -1 draws none.
    PrivilegeList->OnGetImageIndex = [this](int ANode) {
        const TPrivilegeInfo* p = FPrivileges.RecordOf(*PrivilegeList, ANode);
        return p && PrivilegeEnabled(p->Flags) ? 0 : -1;
    };
    PrivilegeList->OnCompare = [this](int A, int B, int AColumn) {
        return CompareTextNoCase(PrivilegeList->OnGetText(A, AColumn), PrivilegeList->OnGetText(B, AColumn));
    };
}

void TPMTokenPage::Refresh(const TProcessRecord& ARecord, bool AShown) {
    // A hidden page reads nothing; Shown fills it when it is first brought forward.
    if (AShown) RefreshToken(ARecord);
}

void TPMTokenPage::Shown(const TProcessRecord& ARecord) {
    RefreshToken(ARecord);
}

TTreeList* TPMTokenPage::ShownList() {
    // Null until Create has made the list.
    return GroupList ? &*GroupList : nullptr;
}

void TPMTokenPage::RefreshToken(const TProcessRecord& ARecord) {
    // Returns before Create, once the groups are shown, and while the record has no groups yet; in
    // that last case FGroups stays empty and a later refresh tries again.
    if (!GroupList || !FGroups.Items.empty() || ARecord.Groups.empty()) return;
    lUser->SetCaption(L"User: " + ARecord.DomainName + L"\\" + ARecord.UserName);
    std::wstring userSID = L"N/A", appSID = L"N/A";
    TTokenState state;
    // Only the limited query right is asked for; the elevation, virtualization and integrity
    // labels change only when both the open and the token read succeed.
    const TKernelHandle process = OpenRecordedProcess(ARecord, PROCESS_QUERY_LIMITED_INFORMATION);
    if (process && ReadTokenState(process.Get(), state)) {
        if (!state.UserSID.empty()) userSID = state.UserSID;
        if (!state.AppContainerSID.empty()) appSID = state.AppContainerSID;
        lElevated->SetCaption(std::wstring(ElevationLabel(state.ElevationType)));
        lVirtualized->SetCaption(
            std::wstring(VirtualizationLabel(state.VirtualizationAllowed, state.VirtualizationEnabled)));
        if (state.HasIntegrity) lIntegrity->SetCaption(std::wstring(IntegrityLabel(state.IntegrityRid)));
    }
    lUserSID->SetCaption(L"User SID: " + userSID);
    lAppContainerSID->SetCaption(L"App container SID: " + appSID);
    // Once FGroups is filled, the guard above makes every later call return at once, so these
    // lists are not rebuilt.
    FGroups.Show(*GroupList, ARecord.Groups);
    FPrivileges.Show(*PrivilegeList, ARecord.Privileges);
}

} // namespace vantora
