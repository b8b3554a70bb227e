#include "core/performance/CPUGrid.h"
#include <algorithm>
#include <numeric>

namespace vantora {

TCPUGridShape CPUGridShape(std::uint32_t ACount) {
    const std::uint32_t n = std::max<std::uint32_t>(ACount, 1);
    std::uint32_t columns = n <= 8 ? 2 : std::gcd(n, 8u);
    TCPUGridShape shape;
    shape.Rows = std::max<std::uint32_t>(n / columns, 1);
    shape.Columns = std::min(columns, n);
    shape.ShownRows = (n + shape.Columns - 1) / shape.Columns;
    return shape;
}

TCPUGridCell CPUGridCell(const TCPUGridShape& AShape, std::uint32_t AIndex) {
    const std::uint32_t columns = std::max<std::uint32_t>(AShape.Columns, 1);
    return {AIndex / columns, AIndex % columns};
}

} // namespace vantora
