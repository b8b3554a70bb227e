#pragma once
// Counts the heap allocations of a benchmark program: global operator new is replaced by one that counts.
// Include it in exactly one file of the program (every benchmark is one file).
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace vantora::bench {

inline std::atomic<std::uint64_t> GAllocations{0};

inline void* CountedAlloc(std::size_t size) {
    GAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

} // namespace vantora::bench

void* operator new(std::size_t size) {
    return vantora::bench::CountedAlloc(size);
}
void* operator new[](std::size_t size) {
    return vantora::bench::CountedAlloc(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    vantora::bench::GAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    vantora::bench::GAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
