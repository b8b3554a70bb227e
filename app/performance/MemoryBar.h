#pragma once
// The memory composition bar: its own grey is the hardware-reserved part, and the in-use, modified, standby
// and free segments sit right-aligned on it, each as wide as its share of the installed memory.
#include <array>
#include <functional>
#include <memory>
#include "core/performance/MemoryComposition.h"
#include "ui/controls/Panel.h"

namespace vantora {

class TMemoryBar : public TPanel {
public:
    TMemoryBar(TWinControl* AParent, const TControlArgs& AArgs);

    void SetInstalled(std::int64_t AInstalled) { FInstalled = AInstalled; }
    std::int64_t Installed() const noexcept { return FInstalled; }
    // Sizes the segments for AComposition; again on every resize.
    void SetComposition(const TMemoryComposition& AComposition);
    const TMemoryComposition& Composition() const noexcept { return FComposition; }
    // In use, modified, standby, free.
    TPanel& Segment(std::size_t AIndex) { return *FSegments[AIndex]; }
    void SetHints(const wchar_t* AInUse, const wchar_t* AModified, const wchar_t* AStandby,
                  const wchar_t* AFree);
    // A segment was clicked; its explanation.
    std::function<void(const wchar_t* AHint)> OnSegmentClick;

protected:
    LRESULT WndProc(UINT AMsg, WPARAM AWParam, LPARAM ALParam) override;

private:
    void LayoutSegments();
    std::array<std::unique_ptr<TPanel>, 4> FSegments;
    std::array<const wchar_t*, 4> FHints{};
    TMemoryComposition FComposition;
    std::int64_t FInstalled = 0;
};

} // namespace vantora
