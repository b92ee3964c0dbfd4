#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "store/SortKeyEntries.h"

namespace {

// Entries of one word or of three, their places numbered in order, sorted as SortKeyEntries does
// and as std::sort does by the same comparison.
template <std::size_t Words>
void ExpectSortedAsByComparison(std::vector<typename SortKeyEntries<Words>::Entry> entries) {
    using Sorter = SortKeyEntries<Words>;
    for (std::size_t i = 0; i < entries.size(); ++i) entries[i].place = static_cast<uint32_t>(i);
    std::vector<typename Sorter::Entry> expected = entries;
    std::sort(expected.begin(), expected.end(), Sorter::Less);
    Sorter::Sort(entries.data(), entries.size());
    ASSERT_EQ(entries.size(), expected.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        ASSERT_EQ(entries[i].place, expected[i].place) << "at " << i;
        ASSERT_EQ(entries[i].words, expected[i].words) << "at " << i;
    }
}

// Key words made by a rule from a random number: the cases a sort meets (keys that share their
// first bytes, many equal keys, keys already in order, in a few ascending runs or in reverse, keys
// differing in their last byte alone, every byte random).
struct KeyRule {
    const char* name;
    uint64_t (*word)(uint64_t random, std::size_t index, std::size_t word);
};

const KeyRule kRules[] = {
    {"every byte random", [](uint64_t r, std::size_t, std::size_t) -> uint64_t { return r; }},
    {"a shared prefix, then a few digits",
     [](uint64_t r, std::size_t, std::size_t w) -> uint64_t {
         return w == 0 ? 0x4143433000000000ull | (r % 100000) : 0x2020202020202020ull;
     }},
    {"all equal", [](uint64_t, std::size_t, std::size_t) -> uint64_t { return 0x2020202020202020ull; }},
    {"eight distinct keys",
     [](uint64_t r, std::size_t, std::size_t w) -> uint64_t { return w == 0 ? r % 8 : 0; }},
    {"in order",
     [](uint64_t, std::size_t i, std::size_t w) -> uint64_t { return w == 0 ? uint64_t(i) << 20 : i; }},
    {"ascending runs of 4,096 (a few runs to merge, equal keys across them)",
     [](uint64_t, std::size_t i, std::size_t w) -> uint64_t { return w == 0 ? i % 4096 : 1; }},
    {"ascending runs of 1,000", [](uint64_t, std::size_t i, std::size_t) -> uint64_t { return i % 1000; }},
    {"in reverse order", [](uint64_t, std::size_t i, std::size_t) -> uint64_t { return ~uint64_t(i); }},
    {"the last byte alone",
     [](uint64_t r, std::size_t, std::size_t w) -> uint64_t { return w == 2 ? r & 0xFF : 7; }},
    {"top bytes set",
     [](uint64_t r, std::size_t, std::size_t) -> uint64_t { return 0xFF00000000000000ull | (r & 0xFF); }},
};

template <std::size_t Words>
std::vector<typename SortKeyEntries<Words>::Entry> Entries(const KeyRule& rule, std::size_t count,
                                                           unsigned seed) {
    std::mt19937_64 random(seed);
    std::vector<typename SortKeyEntries<Words>::Entry> entries(count);
    for (std::size_t i = 0; i < count; ++i) {
        for (std::size_t w = 0; w < Words; ++w) entries[i].words[w] = rule.word(random(), i, w);
    }
    return entries;
}

// Sizes below, at and well above the part that is sorted by comparisons alone.
TEST(SortKeyEntries, SortsAsTheComparisonOfKeysThenPlacesDoes) {
    const std::size_t small = SortKeyEntries<1>::kSmallPart;
    for (const KeyRule& rule : kRules) {
        for (const std::size_t count :
             {std::size_t(0), std::size_t(1), std::size_t(2), small, small + 1, std::size_t(50000)}) {
            SCOPED_TRACE(std::string(rule.name) + ", " + std::to_string(count) + " entries");
            ExpectSortedAsByComparison<1>(Entries<1>(rule, count, 1));
            ExpectSortedAsByComparison<3>(Entries<3>(rule, count, 2));
        }
    }
}

}  // namespace
