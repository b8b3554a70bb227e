/*
 * Counts demands per bit in a state shared by the counter and its tokens: Hold adds one to each
 * requested bit and returns a token that subtracts it again on release. The handler runs only when
 * the set of bits with a nonzero count changes. The counter's destructor empties the handler, so a
 * token that outlives the counter still lowers the counts in the shared state but notifies no one.
 */
#include "core/base/DemandCounter.h"
#include <array>
#include <climits>

namespace vantora {

struct TDemandCounter::TState {
    std::array<std::uint32_t, sizeof(unsigned) * CHAR_BIT> Counts{};
    std::function<void()> OnChange; // cleared when the counter goes

    unsigned Held() const noexcept {
        unsigned bits = 0;
        for (std::size_t i = 0; i < Counts.size(); ++i)
            if (Counts[i]) bits |= 1u << i;
        return bits;
    }
    void Add(unsigned ABits, int ADelta) {
        const unsigned before = Held();
        for (std::size_t i = 0; i < Counts.size(); ++i)
            if (ABits & (1u << i)) Counts[i] += static_cast<std::uint32_t>(ADelta);
        // Holding bit 2 twice: the first Hold turns the mask from 0 to 4 and fires OnChange, while
        // the second leaves it at 4 and does not.
        if (Held() != before && OnChange) OnChange();
    }
};

TDemandCounter::TDemandCounter(std::function<void()> AOnChange) : FState(std::make_shared<TState>()) {
    FState->OnChange = std::move(AOnChange);
}

TDemandCounter::~TDemandCounter() {
    FState->OnChange = nullptr;
}

TDemandCounter::TToken TDemandCounter::Hold(unsigned ABits) {
    FState->Add(ABits, 1);
    return TToken(FState, ABits);
}

unsigned TDemandCounter::Held() const noexcept {
    return FState->Held();
}

TDemandCounter::TToken::TToken(TToken&& AOther) noexcept
    : FState(std::move(AOther.FState)), FBits(AOther.FBits) {
    // With FBits zero, the moved-from token's Release and destructor do nothing.
    AOther.FBits = 0;
}

TDemandCounter::TToken& TDemandCounter::TToken::operator=(TToken&& AOther) noexcept {
    if (this != &AOther) {
        Release();
        FState = std::move(AOther.FState);
        FBits = AOther.FBits;
        AOther.FBits = 0;
    }
    return *this;
}

void TDemandCounter::TToken::Release() noexcept {
    if (FState && FBits) {
        try {
            FState->Add(FBits, -1);
        } catch (...) {
            // A failing change handler must not escape a destructor; the count is released all the same.
        }
    }
    FState.reset();
    FBits = 0;
}

} // namespace vantora
