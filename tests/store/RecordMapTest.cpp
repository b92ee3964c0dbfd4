#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "store/HugePageAllocator.h"
#include "store/RecordMap.h"

namespace {

struct ExpectedRecord {
    std::string text;
    const std::string* stored;
};

// The map's records, in order both ways, against a plain map's: keys, texts, and each record at the
// address it was stored at.
void ExpectSameRecords(const RecordMap<std::string>& records,
                       const std::map<BaseKey, ExpectedRecord>& expected) {
    ASSERT_EQ(records.size(), expected.size());
    ASSERT_EQ(records.empty(), expected.empty());
    auto at = expected.begin();
    for (const auto& [key, text] : records) {
        ASSERT_EQ(key, at->first);
        ASSERT_EQ(text, at->second.text);
        ASSERT_EQ(&text, at->second.stored) << "moved";
        ++at;
    }
    auto back = expected.rbegin();
    for (auto record = records.rbegin(); record != records.rend(); ++record, ++back) {
        ASSERT_EQ(record->first, back->first);
    }
    ASSERT_EQ(back, expected.rend());
}

// Random additions (in order, out of order, through a wrong hint and through operator[]), removals
// of single records and of runs that empty whole leaves, and emptyings, against a plain map, with
// searches for keys stored and not. The records are texts on the heap, so that one not destroyed
// is a leak.
TEST(RecordMapTest, KeepsWhatAPlainMapKeepsThroughRandomChanges) {
    std::mt19937 random(11);
    RecordMap<std::string> records;
    std::map<BaseKey, ExpectedRecord> expected;
    int next = 3000;  // keys above every random one, added as a load adds them
    const auto randomKey = [&] {
        return BaseKey(static_cast<int32_t>(random() % 40), static_cast<int32_t>(random() % 100));
    };
    const auto text = [&] {
        return "record text long enough for the heap " + std::to_string(random() % 1000);
    };
    for (int round = 0; round < 40000; ++round) {
        const uint32_t action = random() % 1000;
        if (action == 0) {
            records.clear();
            expected.clear();
        } else if (action < 300) {
            const BaseKey key(next / 3, next % 3);
            next += 1 + static_cast<int>(random() % 2);
            ASSERT_TRUE(records.IsAboveAll(key));
            const std::string value = text();
            const auto at = records.emplace_hint(records.end(), key, value);
            expected[key] = {value, &at->second};
        } else if (action < 550) {
            const BaseKey key = randomKey();
            const std::string value = text();
            std::string& stored = records[key];
            const auto [at, added] = expected.try_emplace(key, ExpectedRecord{value, &stored});
            if (!added) {
                ASSERT_EQ(&stored, at->second.stored);
            }
            stored = value;
            at->second.text = value;
        } else if (action < 650) {
            const BaseKey key = randomKey();
            if (expected.contains(key)) continue;
            const std::string value = text();
            const auto at = records.emplace_hint(records.begin(), key, value);  // a hint seldom right
            ASSERT_EQ(at->first, key);
            expected[key] = {value, &at->second};
        } else if (action < 950) {
            const BaseKey key = randomKey();
            const auto at = records.find(key);
            ASSERT_EQ(at != records.end(), expected.contains(key));
            if (at == records.end()) continue;
            const auto after = records.erase(at);
            const auto expectedAfter = expected.erase(expected.find(key));
            ASSERT_EQ(after == records.end(), expectedAfter == expected.end());
            if (after != records.end()) {
                ASSERT_EQ(after->first, expectedAfter->first);
            }
        } else {
            // A run of up to 300 records from a random key on.
            auto at = records.lower_bound(randomKey());
            for (uint32_t n = random() % 300; n > 0 && at != records.end(); --n) {
                ASSERT_TRUE(expected.erase(at->first));
                at = records.erase(at);
            }
        }
        for (int probe = 0; probe < 4; ++probe) {
            const BaseKey key = randomKey();
            const auto at = records.lower_bound(key);
            const auto expectedAt = expected.lower_bound(key);
            ASSERT_EQ(at == records.end(), expectedAt == expected.end());
            if (at != records.end()) {
                ASSERT_EQ(at->first, expectedAt->first);
            }
            ASSERT_EQ(records.find(key) != records.end(), expected.contains(key));
        }
        if (round % 500 == 499) {
            ASSERT_NO_FATAL_FAILURE(ExpectSameRecords(records, expected));
        }
    }
    ASSERT_NO_FATAL_FAILURE(ExpectSameRecords(records, expected));
    EXPECT_FALSE(records.empty());  // the records left are freed with the map
}

// A load's records, all added above the ones before, fill each leaf before the next is begun, and
// a record added in the middle of full leaves splits one; the order holds across every boundary.
TEST(RecordMapTest, RecordsAddedInOrderAndBetweenKeepTheirOrderAcrossLeaves) {
    RecordMap<std::string> records;
    std::vector<const std::string*> stored;
    for (int id = 0; id < 1000; ++id)
        stored.push_back(
            &records.emplace_hint(records.end(), BaseKey(2 * id, 0), std::to_string(id))->second);
    for (const int id : {0, 127, 128, 500, 999}) {
        const auto at =
            records.emplace_hint(records.end(), BaseKey(2 * id + 1, 0), "between");  // a wrong hint
        ASSERT_EQ(at->first, BaseKey(2 * id + 1, 0));
        ASSERT_EQ(std::next(at) == records.end(), id == 999);
    }
    ASSERT_EQ(records.size(), 1005u);
    int previous = -1;
    for (const auto& [key, text] : records) {
        ASSERT_GT(key.First.GetValue(), previous);
        previous = key.First.GetValue();
        if (previous % 2 == 0) {
            ASSERT_EQ(&text, stored[static_cast<std::size_t>(previous / 2)]);
        }
    }
    EXPECT_EQ(records.rbegin()->first, BaseKey(1999, 0));
    EXPECT_EQ(records.find(BaseKey(255, 0))->second, "between");
    EXPECT_EQ(records.find(BaseKey(255, 1)), records.end());
}

// A large map's leaves lie in mapped memory of their own pool, beside the records' (kept here in
// one heap chunk of the records' pool), and a map emptied and filled again takes its leaves from
// the same memory rather than more.
TEST(RecordMapTest, ALargeMapsLeavesLieInMappedMemoryTakenAgainWhenRefilled) {
    constexpr NodePool::Sizes kRecordsInOneHeapChunk{
        .heapBytes = std::size_t(16) << 20, .heapChunks = 1, .mappedBytes = huge_pages::kBytes};
    RecordMap<int> records(kRecordsInOneHeapChunk);
    const std::size_t before = huge_pages::MappedBytes();
    const auto fill = [&] {
        for (int id = 0; id < 200'000; ++id) records.emplace_hint(records.end(), BaseKey(id, 0), id);
    };
    fill();
    const std::size_t filled = huge_pages::MappedBytes();
    EXPECT_GE(filled - before, huge_pages::kBytes);  // 1,563 leaves: past their first heap chunk
    records.clear();
    fill();
    EXPECT_EQ(huge_pages::MappedBytes(), filled);
    EXPECT_EQ(records.rbegin()->second, 199'999);
}

}  // namespace
