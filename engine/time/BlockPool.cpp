#include "engine/time/BlockPool.h"

#include <new>

namespace engine {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif

constexpr std::size_t kGrain = 64, kClasses = 32;  // blocks up to 2 KiB
// A block's first bytes hold the next free block of its class while it is free.
struct FreeBlock {
    FreeBlock* next;
};

struct Lists {
    FreeBlock* heads[kClasses] = {};
};

// Never destroyed: a routine may end during the destruction of statics, after the thread's own
// objects are gone. What it holds is memory for reuse, reachable until the process ends.
Lists& lists() {
    thread_local Lists* l = nullptr;
    if (!l) l = new Lists;
    return *l;
}

std::size_t classOf(std::size_t bytes) { return (bytes + kGrain - 1) / kGrain; }  // 1-based

}  // namespace

void* BlockPool::allocate(std::size_t bytes) {
    const std::size_t c = classOf(bytes ? bytes : 1);
    if (!kPooled || c > kClasses) return ::operator new(bytes);
    FreeBlock*& head = lists().heads[c - 1];
    if (FreeBlock* b = head) {
        head = b->next;
        return b;
    }
    return ::operator new(c * kGrain);
}

void BlockPool::release(void* block, std::size_t bytes) noexcept {
    if (!block) return;
    const std::size_t c = classOf(bytes ? bytes : 1);
    if (!kPooled || c > kClasses) {
        ::operator delete(block);
        return;
    }
    FreeBlock*& head = lists().heads[c - 1];
    head = new (block) FreeBlock{head};
}

}  // namespace engine
