#pragma once
// The Environment page: the process's environment variables, first as the record read them when the
// process was first seen, then as "Refresh" reads them from the live process (off the UI thread); the focused
// variable's whole value in the box below. The tab shows only while there are variables, captioned with their
// count.
#include <optional>
#include "app/procmon/PMPage.h"
#include "app/procmon/PMPageParts.h"
#include "core/procmon/PMPageTexts.h"
#include "ui/controls/Button.h"
#include "ui/controls/Panel.h"
#include "ui/controls/StdControls.h"

namespace vantora {

class TPMEnvironmentPage : public TPMPage {
public:
    explicit TPMEnvironmentPage(const TPMContext& AContext) : FContext(AContext) {}
    std::wstring Caption() const override;
    bool TabVisible() const override { return !FVariables.Items.empty(); }
    void Create(TPanel& ACard) override;
    void Refresh(const TProcessRecord& ARecord, bool AShown) override;
    TTreeList* ShownList() override { return EnvList ? &*EnvList : nullptr; }
    void ProcessEnded() override;

    // Fills the list again from what it holds, or with AForceRefresh from the live process, read on the
    // pool (opened for the read by its id, and read only when this build can read its pointer width); the
    // list fills when the read is back, and "Refresh" is disabled meanwhile.
    void RefreshEnvironment(bool AForceRefresh);

    std::optional<TTreeList> EnvList;
    std::optional<TPanel> pBottom, pButtons;
    std::optional<TEdit> mValue;
    std::optional<TButton> bRefresh;

private:
    void Fill(std::vector<TEnvironmentEntry> AEntries);
    void FocusChanged();

    TPMContext FContext;
    TPMRecordList<TEnvironmentEntry> FVariables;
    TProcessRecord FRecord; // the process's identity and width, for the live read
    bool FFilled = false;
    bool FEnded = false;
    std::uint64_t FReadSerial = 0; // of the newest live read
};

} // namespace vantora
