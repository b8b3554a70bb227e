#pragma once
// The history of one chart series: a fixed number of points kept in a ring, so that moving the history on by
// one point copies nothing and allocates nothing.
#include <cstddef>
#include <vector>

namespace vantora {

// Every history chart holds this many points.
inline constexpr std::size_t kChartPoints = 240;

template <typename T> class TChartRing {
public:
    explicit TChartRing(std::size_t ACount = kChartPoints, const T& AValue = T{})
        : FItems(ACount ? ACount : 1, AValue) {}

    std::size_t Count() const noexcept { return FItems.size(); }
    // Point 0 is the oldest, Count() - 1 the newest.
    const T& operator[](std::size_t AIndex) const noexcept { return FItems[Slot(AIndex)]; }
    T& operator[](std::size_t AIndex) noexcept { return FItems[Slot(AIndex)]; }
    const T& Last() const noexcept { return (*this)[Count() - 1]; }
    T& Last() noexcept { return (*this)[Count() - 1]; }

    // Moves every point one place towards the start: the oldest is dropped, and the newest keeps its value,
    // which then occupies the last two points.
    void Shift() {
        const std::size_t last = Slot(Count() - 1);
        FHead = (FHead + 1) % FItems.size();
        FItems[Slot(Count() - 1)] = FItems[last];
    }
    // Every point holds the same value: moving the history on leaves it as it was.
    bool Flat() const {
        for (const T& v : FItems)
            if (!(v == FItems.front())) return false;
        return true;
    }
    void Fill(const T& AValue) {
        for (auto& v : FItems)
            v = AValue;
        FHead = 0;
    }

private:
    std::size_t Slot(std::size_t AIndex) const noexcept { return (FHead + AIndex) % FItems.size(); }
    std::vector<T> FItems;
    std::size_t FHead = 0;
};

} // namespace vantora
