#pragma once
// The signature line of a detail window: a label that shows "(UNVERIFIED) " and the company at once, checks
// the file's embedded signature on a background task and then shows the line the check gives. A line that
// names a signer is drawn as a link (link colour, underlined, hand cursor) and opens the system's signer
// dialog on a click. Used by the service details dialog, the process monitor window and the window explorer.
#include <functional>
#include <memory>
#include <string>
#include "core/signature/SignatureLine.h"
#include "platform/base/UniqueHandle.h"
#include "ui/controls/StdControls.h"
#include "ui/tasks/TaskPool.h"

namespace vantora {

class TSignatureLabel : public TLabel {
public:
    TSignatureLabel(TWinControl* AParent, const TControlArgs& AArgs);
    ~TSignatureLabel() override;

    // Checks APath; ASync hands the result to the UI thread.
    void Check(const std::wstring& APath, const std::wstring& ACompany, ISynchronizer* ASync);
    const TSignatureLine& Line() const noexcept { return FLine; }
    // True once the check's result is shown.
    bool Checked() const noexcept { return FChecked; }

    // The verifier every label uses from then on (tests put their own in; empty: the system's).
    using TVerifierFactory = std::function<std::unique_ptr<ISignatureVerifier>()>;
    static void SetVerifierFactory(TVerifierFactory AFactory);

    HBRUSH HandleCtlColor(HDC ADC) override;

protected:
    LRESULT SubclassProc(UINT AMsg, WPARAM AWParam, LPARAM ALParam) override;

private:
    void Show(TSignatureLine ALine);
    std::wstring FPath;
    TSignatureLine FLine;
    bool FChecked = false;
    TFont FUnderlined;
    TTaskPool FPool{1};
};

} // namespace vantora
