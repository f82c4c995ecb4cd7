#include "tarnel/base/SlotPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

namespace tarnel {
namespace {

uintptr_t address(const void* p) { return reinterpret_cast<uintptr_t>(p); }

uintptr_t blockOf(const void* p) { return address(p) & ~uintptr_t{SlotPool::kBlockBytes - 1}; }

// Slots taken one after the other fill a block from its start before the next block is used.
bool fillsBlocksInOrder(const std::vector<void*>& slots) {
    std::vector<uintptr_t> blocksSeen;
    for (size_t i = 0; i < slots.size(); ++i) {
        if (i > 0 && blockOf(slots[i]) == blockOf(slots[i - 1])) {
            if (address(slots[i]) <= address(slots[i - 1])) return false;
            continue;
        }
        if (std::find(blocksSeen.begin(), blocksSeen.end(), blockOf(slots[i])) != blocksSeen.end()) return false;
        blocksSeen.push_back(blockOf(slots[i]));
    }
    return true;
}

TEST(SlotPoolTest, SlotsComeInAddressOrderOnTheirBoundaryAndDoNotOverlap) {
    struct Case {
        size_t granule, largest, bytes, count;
    };
    // Counts past one block's worth, so the order must hold across blocks too.
    const Case cases[] = {{16, 256, 1, 9000}, {16, 256, 40, 3000}, {16, 256, 256, 600},
                          {64, 512, 136, 1000}, {64, 512, 216, 700}, {64, 512, 512, 300}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "granule " << c.granule << ", " << c.bytes << " bytes");
        SlotPool pool(c.granule, c.largest);
        std::vector<void*> slots;
        for (size_t i = 0; i < c.count; ++i) {
            slots.push_back(pool.allocate(c.bytes));
            std::memset(slots.back(), static_cast<int>(i & 0xff), c.bytes);
        }
        EXPECT_TRUE(fillsBlocksInOrder(slots));
        EXPECT_GT(pool.blockCount(), 1u);
        for (size_t i = 0; i < slots.size(); ++i) {
            EXPECT_EQ(address(slots[i]) % c.granule, 0u);
            if (i > 0 && blockOf(slots[i]) == blockOf(slots[i - 1])) {
                EXPECT_GE(address(slots[i]) - address(slots[i - 1]), c.bytes);
            }
            // Nothing written later ran over an earlier slot.
            EXPECT_EQ(*static_cast<unsigned char*>(slots[i]), i & 0xff);
        }
        EXPECT_EQ(pool.slotsInUse(), c.count);
        for (void* slot : slots) pool.deallocate(slot, c.bytes);
        EXPECT_EQ(pool.slotsInUse(), 0u);
    }
}

TEST(SlotPoolTest, FreedSlotsAreTakenAgainLowestFirstWhateverTheOrderTheyWereFreedIn) {
    struct Case {
        const char* name;
        std::function<bool(size_t)> freed;
        bool backwards;
    };
    const Case cases[] = {{"every other, forwards", [](size_t i) { return i % 2 == 0; }, false},
                          {"every other, backwards", [](size_t i) { return i % 2 == 0; }, true},
                          {"all, backwards", [](size_t) { return true; }, true},
                          {"every third of the second half", [](size_t i) { return i >= 500 && i % 3 == 0; }, true}};
    // Within one block: its slots never taken lie above those taken, so the lowest free ones are
    // exactly the freed ones.
    constexpr size_t kSlots = 1000;
    constexpr size_t kBytes = 48;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SlotPool pool(16, 256);
        std::vector<void*> slots;
        for (size_t i = 0; i < kSlots; ++i) slots.push_back(pool.allocate(kBytes));
        ASSERT_EQ(pool.blockCount(), 1u);
        std::vector<void*> freed;
        for (size_t i = 0; i < slots.size(); ++i) {
            if (c.freed(i)) freed.push_back(slots[i]);
        }
        if (c.backwards) std::reverse(freed.begin(), freed.end());
        for (void* slot : freed) pool.deallocate(slot, kBytes);
        std::sort(freed.begin(), freed.end(), std::less<void*>());
        std::vector<void*> again;
        for (size_t i = 0; i < freed.size(); ++i) again.push_back(pool.allocate(kBytes));
        EXPECT_EQ(again, freed);
        // Then the block goes on where the first round stopped.
        EXPECT_GT(address(pool.allocate(kBytes)), address(slots.back()));
    }
}

TEST(SlotPoolTest, AFreedSlotInAnEarlierBlockIsTakenBeforeFreeOnesInLaterBlocks) {
    SlotPool pool(16, 256);
    std::vector<void*> slots;
    for (size_t i = 0; i < 5000; ++i) slots.push_back(pool.allocate(64));
    ASSERT_GT(pool.blockCount(), 2u);
    std::vector<void*> byAddress = slots;
    std::sort(byAddress.begin(), byAddress.end(), std::less<void*>());
    // One slot freed in the lowest block and one in the highest: the lowest comes back first.
    void* low = byAddress[10];
    void* high = byAddress[byAddress.size() - 10];
    pool.deallocate(high, 64);
    pool.deallocate(low, 64);
    EXPECT_EQ(pool.allocate(64), low);
    pool.deallocate(low, 64);
    for (void* slot : slots) {
        if (slot != low && slot != high) pool.deallocate(slot, 64);
    }
    EXPECT_EQ(pool.slotsInUse(), 0u);
}

TEST(SlotPoolTest, SizesShareNoSlotsAndLargeOnesGoToTheGlobalAllocator) {
    SlotPool pool(16, 256);
    void* small = pool.allocate(24);
    void* other = pool.allocate(200);
    void* large = pool.allocate(4000);
    EXPECT_NE(blockOf(small), blockOf(other));
    EXPECT_EQ(pool.slotsInUse(), 2u);  // the large one is not the pool's
    std::memset(large, 7, 4000);
    pool.deallocate(large, 4000);
    pool.deallocate(other, 200);
    pool.deallocate(small, 24);
    pool.deallocate(nullptr, 24);
    EXPECT_EQ(pool.slotsInUse(), 0u);
}

TEST(SlotPoolTest, EmptiedBlocksBeyondAFewSparesAreGivenBack) {
    SlotPool pool(16, 256);
    std::vector<void*> slots;
    for (size_t i = 0; i < 20000; ++i) slots.push_back(pool.allocate(64));
    const size_t busy = pool.blockCount();
    ASSERT_GT(busy, 10u);
    for (void* slot : slots) pool.deallocate(slot, 64);
    EXPECT_LE(pool.blockCount(), 4u);
    EXPECT_GE(pool.blockCount(), 1u);
    // The pool still works after giving blocks back, and still in order.
    slots.clear();
    for (size_t i = 0; i < 20000; ++i) slots.push_back(pool.allocate(64));
    EXPECT_TRUE(fillsBlocksInOrder(slots));
    EXPECT_EQ(pool.blockCount(), busy);
    for (void* slot : slots) pool.deallocate(slot, 64);
}

TEST(SlotPoolTest, LargeBlocksKeepOneSpareOnceEmptied) {
    // A burst of nodes must not leave megabytes behind it.
    SlotPool pool(16, 512, SlotPool::kHugePageBytes);
    std::vector<void*> slots;
    for (size_t i = 0; i < 60000; ++i) slots.push_back(pool.allocate(144));
    ASSERT_GE(pool.blockCount(), 4u);
    for (void* slot : slots) pool.deallocate(slot, 144);
    EXPECT_EQ(pool.blockCount(), 1u);
}

TEST(SlotPoolTest, AfterBlocksBeforeItWereGivenBackAFullBlocksFreedSlotIsStillFoundFirst) {
    SlotPool pool(16, 256);
    std::vector<void*> slots;
    for (size_t i = 0; i < 12000; ++i) slots.push_back(pool.allocate(64));
    std::sort(slots.begin(), slots.end(), std::less<void*>());
    std::vector<uintptr_t> blocks;
    for (void* slot : slots) {
        if (blocks.empty() || blocks.back() != blockOf(slot)) blocks.push_back(blockOf(slot));
    }
    ASSERT_GE(blocks.size(), 10u);
    // Empty the first six blocks: two are given back, four kept.
    std::vector<void*> kept;
    for (void* slot : slots) {
        if (blockOf(slot) <= blocks[5]) {
            pool.deallocate(slot, 64);
        } else {
            kept.push_back(slot);
        }
    }
    EXPECT_EQ(pool.blockCount(), blocks.size() - 2);
    // Fill the kept ones, then free one slot in a full block further on: it comes back next.
    const size_t perBlock = static_cast<size_t>(std::count_if(
        slots.begin(), slots.end(), [&](void* slot) { return blockOf(slot) == blocks[1]; }));
    for (size_t i = 0; i < 4 * perBlock; ++i) kept.push_back(pool.allocate(64));
    void* inFullBlock = *std::find_if(kept.begin(), kept.end(), [&](void* slot) { return blockOf(slot) == blocks[8]; });
    pool.deallocate(inFullBlock, 64);
    EXPECT_EQ(pool.allocate(64), inFullBlock);
    for (void* slot : kept) pool.deallocate(slot, 64);
    EXPECT_EQ(pool.slotsInUse(), 0u);
}

TEST(SlotPoolTest, LargerBlocksHoldMoreSlotsEachAndFreeTheirSlotsLikeSmallOnes) {
    SlotPool pool(16, 512, SlotPool::kHugePageBytes);
    const uintptr_t mask = ~uintptr_t{SlotPool::kHugePageBytes - 1};
    std::vector<void*> slots;
    for (size_t i = 0; i < 30000; ++i) slots.push_back(pool.allocate(144));
    EXPECT_EQ(pool.blockCount(), 3u);  // about 14500 slots of 144 bytes a block
    for (size_t i = 1; i < slots.size(); ++i) {
        if ((address(slots[i]) & mask) == (address(slots[i - 1]) & mask)) {
            EXPECT_EQ(address(slots[i]) - address(slots[i - 1]), 144u);
        }
    }
    // Freed out of order, then taken again lowest first.
    void* lowestFreed = slots[0];
    for (size_t i = 0; i < slots.size(); i += 2) {
        pool.deallocate(slots[i], 144);
        lowestFreed = std::min(lowestFreed, slots[i], std::less<void*>());
    }
    void* again = pool.allocate(144);
    EXPECT_EQ(again, lowestFreed);
    pool.deallocate(again, 144);
    for (size_t i = 1; i < slots.size(); i += 2) pool.deallocate(slots[i], 144);
    EXPECT_EQ(pool.slotsInUse(), 0u);
}

}  // namespace
}  // namespace tarnel
