#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "core/ReusedAllocator.h"
#include "core/ReusedMemory.h"
#include "support/TestWaits.h"

namespace {

constexpr std::size_t kMegabyte = std::size_t(1) << 20;

// Nothing kept at the start of a test, and nothing given back by the trimming thread during it
// unless the test says so.
class ReusedMemoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        idle_ = ReusedMemory::IdleTime();
        ReusedMemory::SetIdleTime(std::chrono::hours(1));
        ReusedMemory::TrimAll();
    }
    void TearDown() override {
        ReusedMemory::TrimAll();
        ReusedMemory::SetIdleTime(idle_);
    }

    static std::string TextOf(std::size_t capacity) {
        std::string text;
        text.reserve(capacity);
        text = "contents";
        return text;
    }

private:
    ReusedMemory::Clock::duration idle_{};
};

// A kept text comes back empty with its memory: the least one that holds what is wanted and is
// no more than twice that; a small text is not kept, and past kKeptTexts the one kept longest goes.
TEST_F(ReusedMemoryTest, TextsComeBackEmptyWithTheirMemoryTheLeastThatFitsFirst) {
    std::string small = TextOf(1000);
    ReusedMemory::KeepText(std::move(small));
    EXPECT_EQ(ReusedMemory::KeptBytes(), 0u);

    std::string two = TextOf(2 * kMegabyte);
    std::string eight = TextOf(8 * kMegabyte);
    const char* twoBytes = two.data();
    const char* eightBytes = eight.data();
    ReusedMemory::KeepText(std::move(two));
    ReusedMemory::KeepText(std::move(eight));
    EXPECT_GE(ReusedMemory::KeptBytes(), 10 * kMegabyte);

    struct Case {
        std::size_t wanted;
        const char* memory;  // null: a new text
    };
    for (const Case& c : {Case{kMegabyte + 1, twoBytes}, Case{2 * kMegabyte, twoBytes},
                          Case{5 * kMegabyte, eightBytes}, Case{8 * kMegabyte, eightBytes},
                          Case{3 * kMegabyte, nullptr}, Case{9 * kMegabyte, nullptr}, Case{1000, nullptr}}) {
        SCOPED_TRACE(c.wanted);
        std::string taken = ReusedMemory::TakeText(c.wanted);
        EXPECT_TRUE(taken.empty());
        if (c.memory) {
            EXPECT_EQ(taken.data(), c.memory);
            ReusedMemory::KeepText(std::move(taken));
        } else {
            EXPECT_LT(taken.capacity(), kMegabyte);
        }
    }

    // Two kept (two MB, then eight); three more: the text kept longest goes first.
    for (int i = 0; i < 3; ++i) ReusedMemory::KeepText(TextOf(kMegabyte));
    EXPECT_LT(ReusedMemory::KeptBytes(), 2 * kMegabyte + 8 * kMegabyte + 3 * kMegabyte);
    EXPECT_GE(ReusedMemory::KeptBytes(), 8 * kMegabyte + 3 * kMegabyte);
}

// A kept block is taken again for a request it holds, the least that holds it first; a request
// larger than every kept block gets a new one; past kKeptBlocks the block kept longest goes.
TEST_F(ReusedMemoryTest, BlocksAreTakenAgainTheLeastThatHoldsTheRequestFirst) {
    void* three = ReusedMemory::TakeBlock(3 * kMegabyte);
    void* five = ReusedMemory::TakeBlock(5 * kMegabyte);
    static_cast<char*>(three)[3 * kMegabyte - 1] = 1;  // the whole of it is there to write
    static_cast<char*>(five)[5 * kMegabyte - 1] = 1;
    ReusedMemory::KeepBlock(five);
    ReusedMemory::KeepBlock(three);
    EXPECT_GE(ReusedMemory::KeptBytes(), 8 * kMegabyte);

    void* taken = ReusedMemory::TakeBlock(2 * kMegabyte);
    EXPECT_EQ(taken, three);
    void* next = ReusedMemory::TakeBlock(2 * kMegabyte);
    EXPECT_EQ(next, five);
    void* fresh = ReusedMemory::TakeBlock(6 * kMegabyte);
    EXPECT_NE(fresh, three);
    EXPECT_NE(fresh, five);
    for (void* block : {taken, next, fresh}) ReusedMemory::KeepBlock(block);

    std::vector<void*> more;
    for (std::size_t i = 0; i < ReusedMemory::kKeptBlocks; ++i)
        more.push_back(ReusedMemory::TakeBlock(7 * kMegabyte));
    for (void* block : more) ReusedMemory::KeepBlock(block);
    // Only the 7 MB blocks are left: a request of 1 MB gets one of them.
    void* small = ReusedMemory::TakeBlock(kMegabyte);
    EXPECT_NE(std::find(more.begin(), more.end(), small), more.end());
    ReusedMemory::KeepBlock(small);
    EXPECT_GE(ReusedMemory::KeptBytes(), ReusedMemory::kKeptBlocks * 7 * kMegabyte);
}

// What has been kept for the idle time is given back; what has been kept for less stays.
TEST_F(ReusedMemoryTest, OnlyWhatHasBeenIdleForTheIdleTimeIsGivenBack) {
    const auto kept = ReusedMemory::Clock::now();
    ReusedMemory::KeepText(TextOf(2 * kMegabyte));
    ReusedMemory::KeepBlock(ReusedMemory::TakeBlock(2 * kMegabyte));
    ReusedMemory::TrimIdle(kept + std::chrono::minutes(59));
    EXPECT_GE(ReusedMemory::KeptBytes(), 4 * kMegabyte);
    ReusedMemory::TrimIdle(ReusedMemory::Clock::now() + std::chrono::hours(1));
    EXPECT_EQ(ReusedMemory::KeptBytes(), 0u);
}

// The trimming thread gives back what has been idle, without anyone asking.
TEST_F(ReusedMemoryTest, TheTrimmingThreadGivesBackWhatIsIdle) {
    ReusedMemory::KeepText(TextOf(2 * kMegabyte));
    ReusedMemory::KeepBlock(ReusedMemory::TakeBlock(2 * kMegabyte));
    ReusedMemory::SetIdleTime(std::chrono::milliseconds(20));
    const auto end = TestWaitsEnd();
    while (ReusedMemory::KeptBytes() != 0 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(ReusedMemory::KeptBytes(), 0u);
}

// A large array takes a kept block, the one the last array of its size gave back; a small one
// comes from the heap and keeps nothing.
TEST_F(ReusedMemoryTest, LargeArraysOfTheAllocatorReuseTheBlocksOfEarlierOnes) {
    const std::size_t large = 2 * kMegabyte / sizeof(int);
    const int* first = nullptr;
    {
        std::vector<int, ReusedAllocator<int>> array(large, 7);
        first = array.data();
        EXPECT_EQ(array[large - 1], 7);
    }
    EXPECT_GE(ReusedMemory::KeptBytes(), 2 * kMegabyte);
    {
        std::vector<int, ReusedAllocator<int>> array(large, 8);
        EXPECT_EQ(array.data(), first);
        EXPECT_EQ(array.front(), 8);
        EXPECT_EQ(ReusedMemory::KeptBytes(), 0u);
    }
    ReusedMemory::TrimAll();
    {
        std::vector<int, ReusedAllocator<int>> array(1000, 9);
        EXPECT_EQ(array[999], 9);
    }
    EXPECT_EQ(ReusedMemory::KeptBytes(), 0u);
}

#if defined(__SANITIZE_ADDRESS__)
// Under AddressSanitizer a write past the bytes taken from a block, or into a block kept again, is
// reported, although the block's memory is mapped.
TEST(ReusedMemoryDeathTest, AWritePastTheBytesTakenOrIntoAKeptBlockIsReported) {
    const auto writeAt = [](std::size_t taken, std::size_t at, bool keepFirst) {
        auto* block = static_cast<volatile char*>(ReusedMemory::TakeBlock(taken));
        block[0] = 1;
        if (keepFirst) ReusedMemory::KeepBlock(const_cast<char*>(block));
        block[at] = 1;
    };
    EXPECT_DEATH(writeAt(kMegabyte + 100, kMegabyte + 100, false), "AddressSanitizer");
    EXPECT_DEATH(writeAt(kMegabyte, 10, true), "AddressSanitizer");
}
#endif

}  // namespace
