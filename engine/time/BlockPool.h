#pragma once
// Keeps freed small blocks of memory for the next request of the same size class, so what a
// running game makes and drops over and over (a routine's frame and state) stops reaching the
// heap once the first ones exist. Per thread; a block may be freed on another thread than the
// one that took it. Sanitizer builds hand every request to the heap, so that a use after free
// is still reported.
#include <cstddef>
#include <memory>

namespace engine {

class BlockPool {
public:
    static void* allocate(std::size_t bytes);
    static void release(void* block, std::size_t bytes) noexcept;

    // For std::allocate_shared and containers.
    template <class T> struct Allocator {
        using value_type = T;
        Allocator() = default;
        template <class U> Allocator(const Allocator<U>&) noexcept {}
        T* allocate(std::size_t n) { return static_cast<T*>(BlockPool::allocate(n * sizeof(T))); }
        void deallocate(T* p, std::size_t n) noexcept { BlockPool::release(p, n * sizeof(T)); }
        template <class U> bool operator==(const Allocator<U>&) const noexcept { return true; }
    };
};

}  // namespace engine
