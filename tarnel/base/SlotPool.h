// Memory for many small objects of a few sizes (actions), handed out lowest address first.
//
// Slots of one size lie in 64 KiB blocks; a bitmap per block says which are taken, and a new
// object always gets the lowest free slot of the lowest block with room. Objects made one after
// the other therefore lie one after the other even after earlier ones were freed in any order, so
// walking them in the order they were made, as a teardown does, walks memory forwards
// (freed slots reused newest first, as a free list does, would scatter them backwards).
//
//   SlotPool pool(16, 256);                 // slots of 16, 32, ... 256 bytes, on 16-byte boundaries
//   void* p = pool.allocate(sizeof(MoveBy));
//   pool.deallocate(p, sizeof(MoveBy));     // the size it was asked for
//
// Larger requests go to the global allocator. One thread: the engine's objects live on the main one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tarnel {

class SlotPool {
public:
    static constexpr size_t kBlockBytes = size_t{64} << 10;

    // Blocks of this size or more are offered to the OS as huge pages (one TLB entry each) once a
    // size has filled a first block, so a size with few objects never holds a whole huge page.
    static constexpr size_t kHugePageBytes = size_t{2} << 20;

    // Slot sizes are the multiples of `granule` (a power of two, 16..4096) up to `largestSlot`;
    // every slot starts on a `granule` boundary. `blockBytes`: a power of two, at least 64 KiB.
    SlotPool(size_t granule, size_t largestSlot, size_t blockBytes = kBlockBytes);
    SlotPool(const SlotPool&) = delete;
    SlotPool& operator=(const SlotPool&) = delete;
    ~SlotPool();

    void* allocate(size_t bytes);
    // `bytes` as given to allocate.
    void deallocate(void* slot, size_t bytes) noexcept;

    // Blocks held, free or not, and slots taken (for tests and leak checks).
    size_t blockCount() const;
    size_t blockBytes() const { return blockBytes_; }
    size_t slotsInUse() const;

    // Whether the engine's classes take their memory from pools: not under AddressSanitizer, which
    // must see each object's own allocation to catch use after free.
    static constexpr bool kEnabled =
#if defined(__SANITIZE_ADDRESS__)
        false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
        false;
#else
        true;
#endif
#else
        true;
#endif

private:
    struct Block;
    struct SizeClass {
        size_t slotBytes = 0;
        std::vector<Block*> blocks;  // by address
        size_t firstWithRoom = 0;    // no block before it has a free slot
        size_t emptyBlocks = 0;
    };

    SizeClass* classFor(size_t bytes);
    Block* addBlock(SizeClass& sizeClass);
    static size_t positionOf(const SizeClass& sizeClass, const Block* block);
    void dropBlock(SizeClass& sizeClass, Block* block);

    size_t granule_;
    size_t blockBytes_;
    std::vector<SizeClass> classes_;
};

// The pool actions allocate from (never destroyed, so actions freed late at exit still find it).
SlotPool& actionSlotPool();
// The pool nodes (and every kind of node) allocate from, likewise never destroyed.
SlotPool& nodeSlotPool();

}  // namespace tarnel
