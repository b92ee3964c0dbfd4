#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "store/BaseKey.h"
#include "store/RowKeyIndex.h"

namespace {

struct KeyedRow {
    BaseKey key;
};

// Rows added one at a time and many at once (the table growing under both), some taken out: each
// row in is found by its key, each row out is not, and no other key is found.
TEST(RowKeyIndex, FindsTheRowsAddedOneByOneOrManyAtOnceAndNotThoseTakenOut) {
    std::vector<std::unique_ptr<KeyedRow>> rows;
    for (int i = 0; i < 30000; ++i)
        rows.push_back(std::make_unique<KeyedRow>(KeyedRow{BaseKey(i / 3 + 1, 20240101 + i % 3)}));
    RowKeyIndex<KeyedRow> index;
    std::vector<bool> in(rows.size(), false);
    const auto addMany = [&](std::size_t first, std::size_t count) {
        std::size_t next = first;
        index.InsertMany(count, [&] { return rows[next++].get(); });
        std::fill(in.begin() + static_cast<long>(first), in.begin() + static_cast<long>(first + count), true);
    };
    for (std::size_t i = 0; i < 100; ++i) {
        index.Insert(rows[i].get());
        in[i] = true;
    }
    addMany(100, 10000);
    addMany(10100, 3);
    std::mt19937 random(5);
    for (std::size_t i = 0; i < 10103; ++i) {
        if (random() % 2 == 0) continue;
        index.Erase(rows[i].get());
        in[i] = false;
    }
    addMany(10103, 19897);
    ASSERT_EQ(index.size(), static_cast<std::size_t>(std::count(in.begin(), in.end(), true)));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        ASSERT_EQ(index.Find(rows[i]->key), in[i] ? rows[i].get() : nullptr) << i;
    }
    EXPECT_EQ(index.Find(BaseKey(0, 0)), nullptr);
    EXPECT_EQ(index.Find(BaseKey(10001, 20240101)), nullptr);
    index.Clear();
    EXPECT_EQ(index.Find(rows[0]->key), nullptr);
    addMany(0, 5);
    EXPECT_EQ(index.Find(rows[4]->key), rows[4].get());
}

}  // namespace
