#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "TradeRecord.h"
#include "store/DataHandler.h"
#include "store/HugePageAllocator.h"

namespace {

TEST(DataHandler, StoresInPlaceAndListsTheKeysUnlessLoading) {
    DataHandler<Trade> store;
    Trade* stored = store.Store(Trade(1, "a", 1), false);
    EXPECT_EQ(store.Store(Trade(1, "b", 2), false), stored);  // assigned in place
    EXPECT_EQ(stored->Name.ToString(), "b");
    store.Store(Trade(2, "c", 3), true);
    store.Store(Trade(3, "d", 4), false);
    EXPECT_EQ(store.Records.size(), 3u);
    EXPECT_EQ(store.ChangedKeys, (InterfaceKeyVector{{BaseKey(0, 1), BaseKey(0, 1), BaseKey(0, 3)}}));

    EXPECT_EQ(store.Find(BaseKey(0, 2))->Name.ToString(), "c");
    EXPECT_EQ(store.Find(BaseKey(0, 9)), nullptr);
    EXPECT_EQ(store.Records.size(), 3u);  // Find never inserts

    store.Remove(BaseKey(0, 2), false);
    store.Remove(BaseKey(0, 3), true);
    store.Remove(BaseKey(0, 9), false);  // absent: nothing
    EXPECT_EQ(store.RemovedKeys, (InterfaceKeyVector{{BaseKey(0, 2)}}));
    EXPECT_EQ(store.Records.size(), 1u);

    store.DeleteAll();
    EXPECT_TRUE(store.Records.empty());
    EXPECT_EQ(store.ChangedKeys.size(), 3u);
    EXPECT_EQ(store.RemovedKeys.size(), 1u);
    EXPECT_EQ(store.Find(BaseKey(0, 1)), nullptr);
    store.Store(Trade(4, "e", 5), false);  // freed with the handler
}

// Random stores, removals and emptyings against a plain map: the same records, each left in place
// while it stays stored, however the memory of removed ones is reused.
TEST(DataHandler, KeepsWhatAPlainMapKeepsThroughRandomChanges) {
    std::mt19937 random(5);
    DataHandler<Trade> store;
    std::map<int, std::pair<std::string, const Trade*>> expected;
    for (int round = 0; round < 30000; ++round) {
        const int id = static_cast<int>(random() % 2000);
        const uint32_t action = random() % 100;
        if (action == 0) {
            store.DeleteAll();
            expected.clear();
        } else if (action < 40) {
            store.Remove(BaseKey(0, id), true);
            expected.erase(id);
        } else {
            const std::string name = std::to_string(random() % 1000);
            const Trade* stored = store.Store(Trade(id, name.c_str(), 1), true);
            const auto [at, added] = expected.try_emplace(id, name, stored);
            if (!added) {
                ASSERT_EQ(stored, at->second.second) << "moved";
                at->second.first = name;
            }
        }
        if (round % 1000 != 999) continue;
        ASSERT_EQ(store.Records.size(), expected.size());
        auto at = expected.begin();
        for (const auto& [key, trade] : store.Records) {
            ASSERT_EQ(key.Second.GetValue(), at->first);
            ASSERT_EQ(trade.Name.ToString(), at->second.first);
            ASSERT_EQ(&trade, at->second.second);
            ++at;
        }
    }
}

// Small chunks, so that a store of a few thousand records spans several of each kind.
constexpr NodePool::Sizes kSmallChunksOfAStore{
    .heapBytes = 16 << 10, .heapChunks = 2, .mappedBytes = 64 << 10};

// A store spanning chunks from the heap and mapped ones, emptied and filled again in the same
// order, puts every record where it was: the memory of the first load is the memory of the next.
TEST(DataHandler, AStoreFilledAgainTakesTheSameMemory) {
    DataHandler<Trade> store(kSmallChunksOfAStore);
    const std::size_t mappedBefore = huge_pages::MappedBytes();
    const int count = static_cast<int>(
        (2 * kSmallChunksOfAStore.heapBytes + 4 * kSmallChunksOfAStore.mappedBytes) / sizeof(Trade));
    std::vector<const Trade*> first;
    for (int id = 0; id < count; ++id) first.push_back(store.Store(Trade(id, "a", id), true));
    ASSERT_GE(huge_pages::MappedBytes() - mappedBefore, 4 * kSmallChunksOfAStore.mappedBytes);
    store.DeleteAll();
    for (int id = 0; id < count; ++id) {
        const Trade* stored = store.Store(Trade(id, "b", -id), true);
        ASSERT_EQ(stored, first[static_cast<std::size_t>(id)]) << id;
        ASSERT_EQ(stored->Name.ToString(), "b");
    }
    EXPECT_EQ(store.Records.size(), static_cast<std::size_t>(count));
}

// A large store (its chunks mapped, each one's successor carved ahead of need) filled, emptied and
// filled further than before, then destroyed at once: each record in a node of its own, the
// memory of the first fill taken again in order, nothing lost across the chunks, and every chunk
// given back.
TEST(DataHandler, RecordsOfALargeStoreEachKeepANodeOfTheirOwn) {
    constexpr NodePool::Sizes kMostlyMapped{.heapBytes = 16 << 10, .heapChunks = 1, .mappedBytes = 64 << 10};
    auto store = std::make_unique<DataHandler<Trade>>(kMostlyMapped);
    const std::size_t mappedBefore = huge_pages::MappedBytes();
    const int count = static_cast<int>(8 * kMostlyMapped.mappedBytes / sizeof(Trade));
    std::vector<const Trade*> first;
    for (const int fill : {count, 2 * count + 1}) {
        SCOPED_TRACE(fill);
        std::vector<const Trade*> nodes;
        for (int id = 0; id < fill; ++id) nodes.push_back(store->Store(Trade(id, "n", -id, id / 3), true));
        ASSERT_GE(huge_pages::MappedBytes() - mappedBefore, fill / count * 8 * kMostlyMapped.mappedBytes);
        for (int id = 0; id < fill; ++id) {
            const Trade& trade = *nodes[static_cast<std::size_t>(id)];
            ASSERT_EQ(trade.Id.GetValue(), id);
            ASSERT_EQ(trade.Amount.GetValue(), -id);
            ASSERT_EQ(trade.Price.GetValue(), id / 3);
            if (!first.empty() && id < count) {
                ASSERT_EQ(&trade, first[static_cast<std::size_t>(id)]) << id;
            }
        }
        std::sort(nodes.begin(), nodes.end());
        const auto overlapping = [](const Trade* a, const Trade* b) {
            return reinterpret_cast<const char*>(b) - reinterpret_cast<const char*>(a) <
                   static_cast<long>(sizeof(Trade));
        };
        ASSERT_EQ(std::adjacent_find(nodes.begin(), nodes.end(), overlapping), nodes.end());
        if (first.empty()) {
            for (int id = 0; id < fill; ++id) first.push_back(store->Find(BaseKey(0, id)));
            store->DeleteAll();
        }
    }
    store.reset();
    EXPECT_EQ(huge_pages::MappedBytes(), mappedBefore);
}

// A store whose pool cannot have a chunk after its first (the mapped ones larger than any address
// space) fails the store that needed one, and still counts its records' nodes right: emptied, it
// starts again at its first chunk, and filled again in the same order puts every record where it
// was.
TEST(DataHandler, AStoreWhoseNextChunkCannotBeHadStartsAgainWhenEmptied) {
    constexpr NodePool::Sizes kOneChunkOnly{
        .heapBytes = 4 << 10, .heapChunks = 1, .mappedBytes = std::size_t(1) << 62};
    DataHandler<Trade> store(kOneChunkOnly);
    std::vector<const Trade*> first;
    bool failed = false;
    for (int id = 0; id <= static_cast<int>(kOneChunkOnly.heapBytes / sizeof(Trade)) && !failed; ++id) {
        try {
            first.push_back(store.Store(Trade(id, "a", id), true));
        } catch (const std::bad_alloc&) {
            failed = true;
        }
    }
    ASSERT_TRUE(failed);
    ASSERT_GT(first.size(), 1u);
    EXPECT_THROW(store.Store(Trade(9999, "z", 0), true), std::bad_alloc);
    EXPECT_EQ(store.Records.size(), first.size());
    store.DeleteAll();
    for (std::size_t id = 0; id < first.size(); ++id) {
        const Trade* stored = store.Store(Trade(static_cast<int>(id), "b", 0), true);
        ASSERT_EQ(stored, first[id]) << id;
    }
}

}  // namespace
