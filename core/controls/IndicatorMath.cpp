#include "core/controls/IndicatorMath.h"
#include <algorithm>
#include "core/base/Rounding.h"

namespace vantora {

int ClampIndicatorPosition(int APosition) {
    return std::clamp(APosition, 0, 100);
}

int IndicatorRowCount(int AHeight) {
    return std::max(AHeight / 3 - 1, 0);
}

int IndicatorThreshold(int AHeight, int APosition) {
    const int last = AHeight / 3 - 2;
    if (last < 0) return 0;
    // last x (100 - p) is exact; one division keeps halves exact for the rounding.
    return static_cast<int>(RoundHalfEven(last * (100 - ClampIndicatorPosition(APosition)) / 100.0));
}

TIndicatorRow IndicatorRow(int AWidth, int AIndex) {
    const int mid = AWidth / 2;
    return {3 * AIndex + 2, 3 * AIndex + 3, mid - 1, 4, mid + 1, AWidth - 5};
}

} // namespace vantora
