#pragma once
// Counts the heap allocations of a whole program (every thread) while `alloc_count::counting` is set, by replacing
// the global allocation operators. Include it in exactly one source file of a program: it defines them.
// AddressSanitizer brings its own allocator, which a replacement would mix with malloc, so under it nothing is
// replaced and `alloc_count::kCounted` is false.
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace alloc_count {
inline std::atomic<bool> counting{false};
inline std::atomic<long> allocations{0};
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kCounted = false;
#else
inline constexpr bool kCounted = true;
#endif
}  // namespace alloc_count

#if !defined(__SANITIZE_ADDRESS__)
// The replacements pair malloc with free, which the compiler cannot see through the replaceable operators.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    if (alloc_count::counting.load(std::memory_order_relaxed))
        alloc_count::allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (alloc_count::counting.load(std::memory_order_relaxed))
        alloc_count::allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#endif
