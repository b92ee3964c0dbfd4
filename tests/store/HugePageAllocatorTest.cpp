#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "store/HugePageAllocator.h"

namespace {

// A block of two megabytes or more is mapped on a huge page's boundary, counted while it lives, and
// holds what is put in it through the vector's growth; a smaller one comes from the heap.
TEST(HugePageAllocator, LargeBlocksAreMappedOnAHugePageBoundaryAndGivenBack) {
    const std::size_t before = huge_pages::MappedBytes();
    {
        std::vector<int32_t, HugePageAllocator<int32_t>> small(1000, 7);
        EXPECT_EQ(huge_pages::MappedBytes(), before);

        std::vector<int32_t, HugePageAllocator<int32_t>> large;
        for (int32_t i = 0; i < 1'500'000; ++i) large.push_back(i);  // grows past 2 MB, then 4 MB
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(large.data()) % huge_pages::kBytes, 0u);
        const std::size_t rounded = (large.capacity() * sizeof(int32_t) + huge_pages::kBytes - 1) /
                                    huge_pages::kBytes * huge_pages::kBytes;
        EXPECT_EQ(huge_pages::MappedBytes(), before + rounded);
        for (int32_t i = 0; i < 1'500'000; i += 99'999) EXPECT_EQ(large[std::size_t(i)], i);
        EXPECT_EQ(small[999], 7);
    }
    EXPECT_EQ(huge_pages::MappedBytes(), before);
}

}  // namespace
