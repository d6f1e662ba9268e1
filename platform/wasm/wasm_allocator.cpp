// Memory for the module's objects on WebAssembly: a first-fit free list, in address
// order, over the linear memory above the program's own data. The memory grows a
// page at a time; when it cannot grow, an allocation gives null.
#include <stddef.h>
#include <stdint.h>

#include "platform/platform.h"

extern "C" unsigned char __heap_base;  // first byte after the data and the stack (from wasm-ld)

namespace {

constexpr uintptr_t kAlignment = 16;  // enough for any field, doubles included
constexpr uintptr_t kHeaderSize = 16;  // a block's size sits in front of what it hands out
constexpr uintptr_t kSmallestBlock = 32;
constexpr uintptr_t kPageSize = 65536;

// A block on the free list; `size` counts the header. A block in use keeps only
// its size.
struct FreeBlock {
    uintptr_t size;
    FreeBlock* next;
};

FreeBlock* freeList = nullptr;
uintptr_t heapTop = 0;  // everything from here up has never been handed out

uintptr_t AlignUp(uintptr_t value) { return (value + kAlignment - 1) & ~(kAlignment - 1); }

// Makes the linear memory reach `end`, growing it if need be.
bool ReachMemory(uintptr_t end) {
    uintptr_t size = __builtin_wasm_memory_size(0) * kPageSize;
    if (end <= size) return true;
    uintptr_t pages = (end - size + kPageSize - 1) / kPageSize;
    return __builtin_wasm_memory_grow(0, pages) != SIZE_MAX;
}

void* Payload(FreeBlock* block) { return reinterpret_cast<uint8_t*>(block) + kHeaderSize; }

uintptr_t End(const FreeBlock* block) { return reinterpret_cast<uintptr_t>(block) + block->size; }

// Takes `need` bytes off the front of a free block, leaving the rest free when it
// is big enough to be a block of its own.
void* TakeFrom(FreeBlock** link, FreeBlock* block, uintptr_t need) {
    if (block->size - need >= kSmallestBlock) {
        FreeBlock* rest = reinterpret_cast<FreeBlock*>(reinterpret_cast<uint8_t*>(block) + need);
        rest->size = block->size - need;
        rest->next = block->next;
        *link = rest;
        block->size = need;
    } else {
        *link = block->next;
    }
    return Payload(block);
}

}  // namespace

void* PlatformAllocate(size_t size) {
    if (size > UINTPTR_MAX - kHeaderSize - kAlignment) return nullptr;
    uintptr_t need = AlignUp(size + kHeaderSize);
    if (need < kSmallestBlock) need = kSmallestBlock;

    FreeBlock** link = &freeList;
    for (FreeBlock* block = freeList; block != nullptr; link = &block->next, block = block->next)
        if (block->size >= need) return TakeFrom(link, block, need);

    if (heapTop == 0) heapTop = AlignUp(reinterpret_cast<uintptr_t>(&__heap_base));
    if (need > UINTPTR_MAX - heapTop || !ReachMemory(heapTop + need)) return nullptr;
    FreeBlock* block = reinterpret_cast<FreeBlock*>(heapTop);
    block->size = need;
    heapTop += need;
    return Payload(block);
}

// Puts the block back in address order and merges it with free neighbours, so
// that memory freed piece by piece can serve a larger request later.
void PlatformRelease(void* payload) {
    if (payload == nullptr) return;
    FreeBlock* block = reinterpret_cast<FreeBlock*>(static_cast<uint8_t*>(payload) - kHeaderSize);

    FreeBlock* previous = nullptr;
    FreeBlock* next = freeList;
    while (next != nullptr && next < block) {
        previous = next;
        next = next->next;
    }
    block->next = next;
    if (next != nullptr && End(block) == reinterpret_cast<uintptr_t>(next)) {
        block->size += next->size;
        block->next = next->next;
    }
    if (previous == nullptr) {
        freeList = block;
    } else if (End(previous) == reinterpret_cast<uintptr_t>(block)) {
        previous->size += block->size;
        previous->next = block->next;
    } else {
        previous->next = block;
    }
}
