#pragma once
// The monitor layout view: the desktop's monitors as numbered panels in their real arrangement, at a
// seventh of their size at 96 DPI, each labelled with its device, screen size and resolution. At most one.
#include <memory>
#include <vector>
#include "app/windowtools/MonitorEdids.h"
#include "core/windows/MonitorLayout.h"
#include "ui/controls/Panel.h"
#include "ui/layout/LMForm.h"

namespace vantora {

// One monitor's panel: its number large in the middle, the device above and the resolution below.
class TMonitorPanel : public TPanel {
public:
    TMonitorPanel(TWinControl* AParent, const TMonitorFacts& AFacts);
    const TMonitorFacts& Facts() const noexcept { return FFacts; }
    void SetFacts(const TMonitorFacts& AFacts);

protected:
    void Paint(HDC ADC, const RECT& AUpdate) override;

private:
    TMonitorFacts FFacts;
};

class Twnd_kq_MLV : public TLMForm {
public:
    explicit Twnd_kq_MLV(TForm* AOwner);
    ~Twnd_kq_MLV() override;

    // Reads the monitors again and places their panels; their EDID names and sizes follow from a background
    // reading.
    void RebuildLayout();
    // True while the EDID reading runs.
    bool ReadingEdids() const noexcept { return FEdids.Reading(); }
    const std::vector<std::unique_ptr<TMonitorPanel>>& Panels() const noexcept { return FPanels; }

    TPanel ScrollBox;

protected:
    void DoShow() override;
    void DoDestroy() override;
    void DpiChanged(int AOldDpi, int ANewDpi) override;

private:
    void ApplyEdids();
    std::vector<std::unique_ptr<TMonitorPanel>> FPanels;
    TMonitorEdidReader FEdids;
};

} // namespace vantora
