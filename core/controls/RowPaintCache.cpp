/*
 * TPaintKey hashes values and texts into 64 bits, byte by byte. TRowPaintCache remembers the row
 * painted in each slot of one view, so that Changed can name the slots whose rows differ from the
 * current ones. BeginPaint must run before Painted records rows.
 */
#include "core/controls/RowPaintCache.h"

namespace vantora {

void TPaintKey::Byte(unsigned char AByte) noexcept {
    FValue = (FValue ^ AByte) * 1099511628211ull;
}

TPaintKey& TPaintKey::Add(std::uint64_t AValue) noexcept {
    // The bytes go in lowest first, so a value gives the same key on any platform.
    for (int i = 0; i < 8; ++i)
        Byte(static_cast<unsigned char>(AValue >> (i * 8)));
    return *this;
}

TPaintKey& TPaintKey::Add(std::wstring_view AText) noexcept {
    // The length first, so that ("ab", "c") and ("a", "bc") give different keys.
    Add(AText.size());
    for (const wchar_t c : AText) {
        // Only the low 16 bits of each character enter the key.
        Byte(static_cast<unsigned char>(c));
        Byte(static_cast<unsigned char>(static_cast<std::uint32_t>(c) >> 8));
    }
    return *this;
}

void TRowPaintCache::BeginPaint(std::uint64_t AView, int ASlots) {
    const auto slots = static_cast<std::size_t>(ASlots < 0 ? 0 : ASlots);
    // Same view and same slot count keep the stored rows; otherwise every slot starts empty, and
    // an empty slot differs from any row in Changed.
    if (FView == AView && FSlots.size() == slots) return;
    FView = AView;
    FSlots.assign(slots, std::nullopt);
}

void TRowPaintCache::Painted(int ASlot, const TPaintedRow& ARow) {
    // Slots outside the range set by BeginPaint are ignored.
    if (ASlot >= 0 && static_cast<std::size_t>(ASlot) < FSlots.size())
        FSlots[static_cast<std::size_t>(ASlot)] = ARow;
}

void TRowPaintCache::Forget() {
    FView.reset();
    FSlots.clear();
}

std::optional<std::vector<int>> TRowPaintCache::Changed(std::uint64_t AView,
                                                        std::span<const TPaintedRow> ANow) const {
    // Without a matching view and slot count no comparison is possible, so no list is returned.
    if (FView != AView || FSlots.size() != ANow.size()) return std::nullopt;
    std::vector<int> changed;
    for (std::size_t i = 0; i < ANow.size(); ++i)
        if (FSlots[i] != ANow[i]) changed.push_back(static_cast<int>(i));
    return changed;
}

} // namespace vantora
