#pragma once
// Who holds a demand for which of a few things (bits), counted per bit. A holder keeps a token; the owner
// hears of every change in the set of bits held. A token may outlive its counter: it then releases nothing.
#include <cstdint>
#include <functional>
#include <memory>

namespace vantora {

class TDemandCounter {
    struct TState;

public:
    class TToken {
    public:
        TToken() = default;
        ~TToken() { Release(); }
        TToken(TToken&& AOther) noexcept;
        TToken& operator=(TToken&& AOther) noexcept;
        TToken(const TToken&) = delete;
        TToken& operator=(const TToken&) = delete;
        void Release() noexcept;

    private:
        friend class TDemandCounter;
        TToken(std::shared_ptr<TState> AState, unsigned ABits) : FState(std::move(AState)), FBits(ABits) {}
        std::shared_ptr<TState> FState;
        unsigned FBits = 0;
    };

    // AOnChange runs (on the thread of the holder that changed them) whenever the set of held bits changes.
    explicit TDemandCounter(std::function<void()> AOnChange);
    ~TDemandCounter();
    TDemandCounter(const TDemandCounter&) = delete;
    TDemandCounter& operator=(const TDemandCounter&) = delete;

    [[nodiscard]] TToken Hold(unsigned ABits);
    // The bits that at least one token holds.
    unsigned Held() const noexcept;

private:
    std::shared_ptr<TState> FState;
};

} // namespace vantora
