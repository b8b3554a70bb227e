/*
 * Lays out the Version Info page and fills it from the version resource of the process's image,
 * read once on the read pool. Refresh starts the read the first time it sees an image name; the
 * result is handed back through the context's synchronizer to ShowVersionResource, which sets
 * FValid, fills the property list from one string table and the fixed labels and check boxes, and
 * then TabsChanged lets the window show or hide the tab. The property list draws its texts from
 * FStrings, and double-clicking a row or a fixed value copies it to the clipboard.
 */
#include "app/procmon/PMVersionInfoPage.h"
#include "app/procmon/PMReads.h"
#include "core/procmon/PMPageTexts.h"
#include "core/text/CaseFold.h"
#include "core/text/CompareSmart.h"
#include "platform/base/Clipboard.h"
#include "platform/text/UserLocale.h"
#include "ui/window/Form.h"

namespace vantora {

namespace {

// The string table the resource's first translation names, else the first one it has.
const TVersionStringTable* PreferredTable(const TVersionResource& AResource) {
    // The key is matched ignoring case; with no match the first table is used, and with no tables
    // at all the result is null and the property list shows empty.
    const std::wstring key = AResource.PreferredTableKey();
    for (const TVersionStringTable& t : AResource.Tables)
        if (SameTextNoCase(t.Key, key)) return &t;
    return AResource.Tables.empty() ? nullptr : &AResource.Tables.front();
}

} // namespace

void TPMVersionInfoPage::Create(TPanel& ACard) {
    pFixed.emplace(&ACard, TControlArgs{.Height = 128, .Align = TAlign::alBottom, .Name = L"pFixed"});
    lFixed.emplace(
        &*pFixed,
        TControlArgs{
            .Caption = L"Fixed Version Info", .X = 8, .Y = 6, .Width = 200, .Height = 16, .Name = L"lFixed"});
    // In the order of the vf enumeration, since the index i addresses both this array and Fixed.
    const wchar_t* captions[vfCount] = {L"Product version:", L"File version:", L"File type:",
                                        L"File OS:",         L"Language:",     L"Code page:"};
    for (int i = 0; i < vfCount; ++i) {
        // Two columns of three: vfFileOS (3) lands in column 1, row 0, at x 288, y 28, with its
        // value label at x 392.
        const int column = i / 3, row = i % 3;
        const int x = 8 + column * 280, y = 28 + row * 20;
        Fixed[i].Caption.emplace(
            &*pFixed, TControlArgs{.Caption = captions[i], .X = x, .Y = y, .Width = 100, .Height = 16});
        Fixed[i].Value.emplace(&*pFixed, TControlArgs{.X = x + 104, .Y = y, .Width = 170, .Height = 16});
        TLabel* value = &*Fixed[i].Value;
        // Copies the label's caption at the time of the double-click; without an owning window the
        // clipboard gets a null owner handle.
        value->OnDblClick = [this, value] {
            CopyTextToClipboard(FContext.Window ? FContext.Window->Handle() : nullptr, value->Caption());
        };
    }
    // In the order of the vc enumeration, matching the bit table in ShowVersionResource.
    const wchar_t* flags[vcCount] = {L"Debug:", L"Prelease:", L"Special:", L"Patched:", L"Private:"};
    for (int i = 0; i < vcCount; ++i) {
        // Five boxes in one row at Y 96, 110 pixels apart.
        Flags[i].emplace(
            &*pFixed,
            TControlArgs{.Caption = flags[i], .X = 8 + i * 110, .Y = 96, .Width = 100, .Height = 20});
        // Display only: a click puts the box back.
        Flags[i]->OnClick = [this, i] { Flags[i]->SetChecked(FFlagValues[i]); };
    }

    PropList.emplace(&ACard, TControlArgs{.Align = TAlign::alClient, .Name = L"PropList"});
    MakeFlatList(*PropList);
    PropList->AddColumn(L"Property", 170);
    PropList->AddColumn(L"Value", 400);
    // Column 0 is the property name, any other column its value.
    PropList->OnGetText = [this](int ANode, int AColumn) -> std::wstring {
        const auto* p = FStrings.RecordOf(*PropList, ANode);
        if (!p) return {};
        return AColumn == 0 ? p->first : p->second;
    };
    PropList->OnCompare = [this](int A, int B, int AColumn) {
        return CompareSmart(PropList->OnGetText(A, AColumn), PropList->OnGetText(B, AColumn), UserLocale());
    };
    PropList->OnDblClick = [this](int ANode) {
        if (const auto* p = FStrings.RecordOf(*PropList, ANode))
            CopyTextToClipboard(FContext.Window ? FContext.Window->Handle() : nullptr, p->second);
    };
}

// AShown is ignored: the tab shows only once the read has found a resource, so the read cannot
// wait for the page to be shown.
void TPMVersionInfoPage::Refresh(const TProcessRecord& ARecord, bool /*AShown*/) {
    // Once, at opening: the image does not change.
    if (FRead || !PropList || ARecord.ImageName.empty()) return;
    // Set before the read starts, so refreshes that come while it is pending start no second read;
    // an empty image name leaves FRead false and a later record can start it.
    FRead = true;
    RefreshVerInfo(ARecord.ImageName);
}

void TPMVersionInfoPage::RefreshVerInfo(const std::wstring& AFilename) {
    // Read on the pool: the file may sit on a slow or remote disk.
    PMReadTasks().Run(
        L"PMVersionInfo", FContext.Sync,
        [reads = PMReadsOr(FContext.Reads), AFilename](std::stop_token) {
            return reads->VersionResource(AFilename);
        },
        [this](std::optional<TVersionResource> AResource) {
            ShowVersionResource(AResource);
            if (FContext.TabsChanged) FContext.TabsChanged();
        });
}

void TPMVersionInfoPage::ShowVersionResource(const std::optional<TVersionResource>& AResource) {
    // With no resource FValid turns false and the tab hides once TabsChanged runs; the controls
    // keep what they showed.
    FValid = AResource.has_value();
    if (!AResource) return;
    std::vector<std::pair<std::wstring, std::wstring>> strings;
    if (const TVersionStringTable* table = PreferredTable(*AResource)) strings = table->Strings;
    FStrings.Show(*PropList, std::move(strings));

    // A resource without a fixed part shows the texts of a default TFixedFileVersion.
    const TFixedFileVersion f = AResource->Fixed.value_or(TFixedFileVersion{});
    // Only the first translation counts: its low 16 bits are shown as the language, the high 16 as
    // the code page, so 0x04B00409 shows 1033 and 1200.
    const std::uint32_t translation = AResource->Translations.empty() ? 0 : AResource->Translations.front();
    const std::wstring values[vfCount] = {FixedVersionText(f.ProductVersionMS, f.ProductVersionLS),
                                          FixedVersionText(f.FileVersionMS, f.FileVersionLS),
                                          std::wstring(FileTypeName(f.FileType)),
                                          std::wstring(FileOSName(f.FileOS)),
                                          std::to_wstring(translation & 0xFFFF),
                                          std::to_wstring(translation >> 16)};
    for (int i = 0; i < vfCount; ++i)
        Fixed[i].Value->SetCaption(values[i]);
    // VS_FF_DEBUG, VS_FF_PRERELEASE, VS_FF_SPECIALBUILD, VS_FF_PATCHED, VS_FF_PRIVATEBUILD.
    const std::uint32_t bits[vcCount] = {0x1, 0x2, 0x20, 0x4, 0x8};
    for (int i = 0; i < vcCount; ++i) {
        // Remembered so that the boxes' click handler can put each box back to this value.
        FFlagValues[i] = (f.FileFlags & bits[i]) != 0;
        Flags[i]->SetChecked(FFlagValues[i]);
    }
}

} // namespace vantora
