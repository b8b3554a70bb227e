#pragma once
// What each row slot of a self-painted list shows, so that a list whose data changed repaints only the rows
// that look different. A slot is a row's place on screen counted from the top of the body; what a slot shows
// is the node in it and a key of everything its pixels depend on. The view key covers what every row
// depends on (scroll offsets, column spans, colours, sizes): when it changes, nothing painted before counts.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace vantora {

// FNV-1a over the values a row or a view is painted from.
class TPaintKey {
public:
    TPaintKey& Add(std::uint64_t AValue) noexcept;
    TPaintKey& Add(std::wstring_view AText) noexcept;
    std::uint64_t Value() const noexcept { return FValue; }

private:
    void Byte(unsigned char AByte) noexcept;
    std::uint64_t FValue = 14695981039346656037ull;
};

struct TPaintedRow {
    int Node = -1; // -1: the slot shows no row (below the last one)
    std::uint64_t Key = 0;
    bool operator==(const TPaintedRow&) const = default;
};

class TRowPaintCache {
public:
    // A paint under AView of a body with ASlots row slots begins: a changed view (or slot count) forgets what
    // every slot showed, since the slots this paint leaves alone no longer show what they did.
    void BeginPaint(std::uint64_t AView, int ASlots);
    void Painted(int ASlot, const TPaintedRow& ARow);
    // Nothing shown is known any more (the body showed something that is not rows, or will be repainted
    // whole).
    void Forget();
    // The slots whose rows look different from what they show, given what each slot would show now under
    // AView; nullopt when the whole body must be repainted (another view, another number of slots, or
    // nothing painted yet).
    std::optional<std::vector<int>> Changed(std::uint64_t AView, std::span<const TPaintedRow> ANow) const;

private:
    std::optional<std::uint64_t> FView;
    // Slots not painted under the current view hold a state no row can be in.
    std::vector<std::optional<TPaintedRow>> FSlots;
};

} // namespace vantora
