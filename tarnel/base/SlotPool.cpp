#include "tarnel/base/SlotPool.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstdlib>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace tarnel {
namespace {
// Emptied blocks kept per size for the next objects, by memory (at least one); the rest go back,
// so a burst does not hold its memory for ever.
constexpr size_t kSpareBytes = 256 * 1024;

size_t roundUp(size_t value, size_t to) { return (value + to - 1) / to * to; }
}  // namespace

// Lies at the start of its block; the bitmap follows it, then the slots.
struct SlotPool::Block {
    SizeClass* owner;
    char* slots;
    uint32_t capacity;
    uint32_t used = 0;
    uint32_t firstFreeWord = 0;  // no word before it has a free slot
    uint32_t words;

    uint64_t* bits() { return reinterpret_cast<uint64_t*>(this + 1); }
};

SlotPool::SlotPool(size_t granule, size_t largestSlot, size_t blockBytes)
    : granule_(granule), blockBytes_(blockBytes) {
    assert(std::has_single_bit(granule) && granule >= 16 && granule <= 4096);
    assert(std::has_single_bit(blockBytes) && blockBytes >= kBlockBytes);
    classes_.resize(std::max<size_t>(1, largestSlot / granule));
    for (size_t i = 0; i < classes_.size(); ++i) classes_[i].slotBytes = (i + 1) * granule;
}

SlotPool::~SlotPool() {
    for (SizeClass& sizeClass : classes_) {
        for (Block* block : sizeClass.blocks) std::free(block);
    }
}

SlotPool::SizeClass* SlotPool::classFor(size_t bytes) {
    const size_t index = bytes == 0 ? 0 : (bytes - 1) / granule_;
    return index < classes_.size() ? &classes_[index] : nullptr;
}

SlotPool::Block* SlotPool::addBlock(SizeClass& sizeClass) {
    const size_t slotBytes = sizeClass.slotBytes;
    // As many slots as fit beside the header and a bitmap for them.
    size_t capacity = blockBytes_ / slotBytes;
    size_t headerBytes = 0;
    for (;; --capacity) {
        headerBytes = roundUp(sizeof(Block) + (capacity + 63) / 64 * sizeof(uint64_t), granule_);
        if (headerBytes + capacity * slotBytes <= blockBytes_) break;
    }
    void* memory = std::aligned_alloc(blockBytes_, blockBytes_);
    if (!memory) throw std::bad_alloc();
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    // Only advice: where the OS has no huge pages to give, the block stays in small ones.
    if (blockBytes_ >= kHugePageBytes && !sizeClass.blocks.empty()) madvise(memory, blockBytes_, MADV_HUGEPAGE);
#endif
    auto* block = new (memory) Block{&sizeClass, static_cast<char*>(memory) + headerBytes,
                                     static_cast<uint32_t>(capacity), 0, 0,
                                     static_cast<uint32_t>((capacity + 63) / 64)};
    uint64_t* bits = block->bits();
    std::fill(bits, bits + block->words, uint64_t{0});
    // Bits past the last slot count as taken, so a search never hands them out.
    if (capacity % 64 != 0) bits[block->words - 1] = ~uint64_t{0} << (capacity % 64);

    std::vector<Block*>& blocks = sizeClass.blocks;
    blocks.insert(std::lower_bound(blocks.begin(), blocks.end(), block), block);
    ++sizeClass.emptyBlocks;
    return block;
}

// Found by address rather than kept in each block: keeping it would mean writing the header of
// every later block whenever one comes or goes, a line each, as many times as there are blocks.
size_t SlotPool::positionOf(const SizeClass& sizeClass, const Block* block) {
    const std::vector<Block*>& blocks = sizeClass.blocks;
    return static_cast<size_t>(std::lower_bound(blocks.begin(), blocks.end(), block) - blocks.begin());
}

void SlotPool::dropBlock(SizeClass& sizeClass, Block* block) {
    std::vector<Block*>& blocks = sizeClass.blocks;
    const size_t position = positionOf(sizeClass, block);
    blocks.erase(blocks.begin() + static_cast<std::ptrdiff_t>(position));
    if (sizeClass.firstWithRoom > position) --sizeClass.firstWithRoom;
    --sizeClass.emptyBlocks;
    std::free(block);
}

void* SlotPool::allocate(size_t bytes) {
    SizeClass* sizeClass = classFor(bytes);
    if (!sizeClass) return ::operator new(bytes);
    std::vector<Block*>& blocks = sizeClass->blocks;
    size_t b = sizeClass->firstWithRoom;
    while (b < blocks.size() && blocks[b]->used == blocks[b]->capacity) ++b;
    Block* block = nullptr;
    if (b < blocks.size()) {
        block = blocks[b];
        sizeClass->firstWithRoom = b;
    } else {
        // A new block may sort before the ones that are full.
        block = addBlock(*sizeClass);
        sizeClass->firstWithRoom = positionOf(*sizeClass, block);
    }
    if (block->used == 0) --sizeClass->emptyBlocks;

    uint64_t* bits = block->bits();
    uint32_t word = block->firstFreeWord;
    while (bits[word] == ~uint64_t{0}) ++word;
    const auto bit = static_cast<uint32_t>(std::countr_one(bits[word]));
    bits[word] |= uint64_t{1} << bit;
    block->firstFreeWord = word;
    ++block->used;
    return block->slots + (size_t{word} * 64 + bit) * sizeClass->slotBytes;
}

void SlotPool::deallocate(void* slot, size_t bytes) noexcept {
    if (!slot) return;
    if (!classFor(bytes)) {
        ::operator delete(slot);
        return;
    }
    auto* block = reinterpret_cast<Block*>(reinterpret_cast<uintptr_t>(slot) & ~uintptr_t{blockBytes_ - 1});
    SizeClass& sizeClass = *block->owner;
    const auto index = static_cast<size_t>(static_cast<char*>(slot) - block->slots) / sizeClass.slotBytes;
    const auto word = static_cast<uint32_t>(index / 64);
    assert(block->bits()[word] & (uint64_t{1} << (index % 64)) && "slot freed twice");
    block->bits()[word] &= ~(uint64_t{1} << (index % 64));
    block->firstFreeWord = std::min(block->firstFreeWord, word);
    // A block that had room already lies at or past firstWithRoom.
    if (block->used == block->capacity) {
        sizeClass.firstWithRoom = std::min(sizeClass.firstWithRoom, positionOf(sizeClass, block));
    }
    if (--block->used > 0) return;
    if (++sizeClass.emptyBlocks > std::max<size_t>(1, kSpareBytes / blockBytes_)) dropBlock(sizeClass, block);
}

size_t SlotPool::blockCount() const {
    size_t count = 0;
    for (const SizeClass& sizeClass : classes_) count += sizeClass.blocks.size();
    return count;
}

size_t SlotPool::slotsInUse() const {
    size_t count = 0;
    for (const SizeClass& sizeClass : classes_) {
        for (const Block* block : sizeClass.blocks) count += block->used;
    }
    return count;
}

// Made on first use and never destroyed: actions freed by other statics' destructors at exit
// still find their pool.
SlotPool& actionSlotPool() {
    static SlotPool* pool = new SlotPool(16, 256);
    return *pool;
}

SlotPool& nodeSlotPool() {
    static SlotPool* pool = new SlotPool(16, 512, SlotPool::kHugePageBytes);
    return *pool;
}

}  // namespace tarnel
