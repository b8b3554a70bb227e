#pragma once
// The Version Info page: the version resource of the process's image, read once off the UI thread: every
// string of its string table, and the fixed part (versions, file type and OS, language, code page and the
// file flags as check boxes that only show). Double-clicking a row or a fixed value copies it. The tab shows
// only when the image has a version resource.
#include <optional>
#include <string>
#include <utility>
#include <vector>
#include "app/procmon/PMPage.h"
#include "app/procmon/PMPageParts.h"
#include "core/files/VersionResource.h"
#include "ui/controls/Button.h"
#include "ui/controls/Panel.h"
#include "ui/controls/StdControls.h"

namespace vantora {

class TPMVersionInfoPage : public TPMPage {
public:
    explicit TPMVersionInfoPage(const TPMContext& AContext) : FContext(AContext) {}
    std::wstring Caption() const override { return L"Version Info"; }
    bool TabVisible() const override { return FValid; }
    void Create(TPanel& ACard) override;
    void Refresh(const TProcessRecord& ARecord, bool AShown) override;
    TTreeList* ShownList() override { return PropList ? &*PropList : nullptr; }
    TTreeList* LayoutList() override { return nullptr; } // its lists keep no layout

    // Reads the version resource of AFilename on the pool and shows it when it is back.
    void RefreshVerInfo(const std::wstring& AFilename);
    // Shows AResource; the tab hides when there is none.
    void ShowVersionResource(const std::optional<TVersionResource>& AResource);

    // One fixed-information line: its caption and its value.
    struct TFixedField {
        std::optional<TLabel> Caption, Value;
    };
    enum { vfProductVersion, vfFileVersion, vfFileType, vfFileOS, vfLanguage, vfCodePage, vfCount };
    enum { vcDebug, vcPrerelease, vcSpecial, vcPatched, vcPrivate, vcCount };

    std::optional<TTreeList> PropList;
    std::optional<TPanel> pFixed;
    std::optional<TLabel> lFixed;
    TFixedField Fixed[vfCount];
    std::optional<TCheckBox> Flags[vcCount];

private:
    TPMContext FContext;
    TPMRecordList<std::pair<std::wstring, std::wstring>> FStrings;
    bool FRead = false, FValid = false;
    bool FFlagValues[vcCount] = {};
};

} // namespace vantora
