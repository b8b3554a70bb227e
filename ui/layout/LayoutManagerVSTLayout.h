#pragma once
// The saved layout of a list: column widths, positions and visibility, line style, sort column and
// direction and the grid lines, per screen configuration, with a per-list default ("Save as default
// layout", "Restore default layout"). The first registration stores the design-time layout as the default.
#include "ui/lists/ColumnLayout.h"
#include "ui/layout/LayoutManagerControl.h"

namespace vantora {

class TLayoutManagerVSTLayout final : public TLayoutManagerControlLayout {
public:
    // Throws ELayoutManager when the registered control is not a list.
    void SetControl(TLayoutManagerControl* AControl) override;
    // Writes the current layout as the default when there is none yet, or always with AForce.
    void SaveDefault(bool AForce) override;
    // SaveDefault(false), then the current layout into the configuration's own section.
    void Save() override;
    // The configuration's own layout, else the default.
    void Restore() override;
    void RestoreDefault() override;

    // "<plain section>\Layout\Default".
    std::wstring DefaultSection() const;

private:
    void Write(const std::wstring& ASection);
    void Read(const std::wstring& ASection);
    IColumnLayoutHost* FHost = nullptr;
};

} // namespace vantora
