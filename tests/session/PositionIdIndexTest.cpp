// The position ids against a plain map of the pairs: random pairs over accounts of a few and of
// hundreds of instruments (so that ids fall beyond an account's latest ones), looked for and
// handed out in turn, and the ids of each account in the order they were handed out.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "session/PositionIdIndex.h"

namespace {

PositionIdIndex::Instrument InstrumentOf(uint32_t number) {
    PositionIdIndex::Instrument instrument;
    instrument.fill(' ');
    const std::string text = (number % 2 ? "O1" : "F1") + std::to_string(number % 10000);
    std::memcpy(instrument.data(), text.data(), std::min<std::size_t>(text.size(), 6));
    return instrument;
}

TEST(PositionIdIndex, HandsOutAndFindsIdsAsAMapOfThePairs) {
    for (uint32_t seed = 1; seed <= 10; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        PositionIdIndex index;
        std::map<std::pair<int32_t, std::string>, int32_t> expected;
        std::map<int32_t, std::vector<int32_t>> byAccount;
        for (int round = 0; round < 20000; ++round) {
            // Account 7 gathers hundreds of instruments; the others a few each.
            const int32_t account = random() % 4 == 0 ? 7 : static_cast<int32_t>(random() % 300) - 1;
            const uint32_t instrument = account == 7 ? random() % 700 : random() % 30;
            const PositionIdIndex::Instrument key = InstrumentOf(instrument);
            const auto pair = std::make_pair(account, std::string(key.data(), key.size()));
            const auto at = expected.find(pair);
            const int32_t known = at == expected.end() ? 0 : at->second;
            ASSERT_EQ(index.Find(account, key), known) << account << " " << instrument;
            if (random() % 3 == 0) continue;  // looked for only
            const auto [id, added] = index.Insert(account, key);
            if (known != 0) {
                ASSERT_EQ(id, known);
                ASSERT_FALSE(added);
            } else {
                ASSERT_TRUE(added);
                ASSERT_EQ(id, static_cast<int32_t>(expected.size()) + 1);
                expected.emplace(pair, id);
                byAccount[account].push_back(id);
            }
            ASSERT_EQ(index.size(), expected.size());
        }
        for (const auto& [pair, id] : expected) {
            PositionIdIndex::Instrument key;
            std::memcpy(key.data(), pair.second.data(), key.size());
            ASSERT_EQ(index.Find(pair.first, key), id);
        }
        for (const auto& [account, ids] : byAccount) ASSERT_EQ(index.IdsOf(account), ids) << account;
        EXPECT_TRUE(index.IdsOf(100000).empty());
        index.Clear();
        EXPECT_TRUE(index.empty());
        EXPECT_EQ(index.Find(7, InstrumentOf(1)), 0);
        EXPECT_EQ(index.Insert(7, InstrumentOf(1)), (std::pair<int32_t, bool>{1, true}));
    }
}

// The latest ids of the account parts, whatever their numbers and order: each case hands out the
// ids of several instruments for each of its parts, one instrument per pass over the parts (so that
// each chain is extended after the other parts came), then finds every pair and lists every part's
// ids. The index is cleared between cases, so that each case starts from what the one before left.
TEST(PositionIdIndex, KeepsTheLatestIdOfPartsOfAnyNumberAndOrder) {
    std::vector<std::pair<const char*, std::vector<int32_t>>> cases;
    const auto add = [&](const char* name, auto part, int32_t count) {
        std::vector<int32_t> parts;
        for (int32_t i = 0; i < count; ++i) parts.push_back(part(i));
        cases.emplace_back(name, parts);
    };
    add(
        "ascending ids", [](int32_t i) { return 1000000 + i; }, 5000);
    add(
        "descending ids", [](int32_t i) { return 1005000 - i; }, 5000);
    add(
        "places then ids", [](int32_t i) { return i < 2000 ? i + 1 : 1000000 + i; }, 4000);
    add(
        "ids and places in turn", [](int32_t i) { return i % 2 ? (i + 1) / 2 : 1000000 + i; }, 4000);
    add(
        "sparse, 7 apart", [](int32_t i) { return 1000000 + 7 * i; }, 3000);
    add(
        "far apart", [](int32_t i) { return static_cast<int32_t>(int64_t(i) * 1000003 % INT32_MAX) - 5000; },
        2000);
    add(
        "first part above the rest", [](int32_t i) { return i == 0 ? 1100000 : 1000000 + i; }, 5000);
    add(
        "out from the middle", [](int32_t i) { return 1000000 + (i % 2 ? i : -i); }, 5000);
    add(
        "ends of the range", [](int32_t i) { return i % 2 ? INT32_MAX - i / 2 : INT32_MIN + i / 2; }, 3000);
    PositionIdIndex index;
    for (const auto& [name, parts] : cases) {
        SCOPED_TRACE(name);
        index.Clear();
        std::map<int32_t, std::vector<int32_t>> byPart;
        int32_t next = 1;
        for (uint32_t instrument = 0; instrument < 3; ++instrument) {
            for (const int32_t part : parts) {
                ASSERT_EQ(index.Insert(part, InstrumentOf(instrument)),
                          (std::pair<int32_t, bool>{next, true}))
                    << part;
                byPart[part].push_back(next++);
            }
        }
        // Known pairs keep their ids.
        for (const int32_t part : parts)
            ASSERT_EQ(index.Insert(part, InstrumentOf(1)),
                      (std::pair<int32_t, bool>{byPart[part][1], false}));
        for (const auto& [part, ids] : byPart) {
            for (uint32_t instrument = 0; instrument < 3; ++instrument)
                ASSERT_EQ(index.Find(part, InstrumentOf(instrument)), ids[instrument]) << part;
            ASSERT_EQ(index.Find(part, InstrumentOf(3)), 0) << part;
            ASSERT_EQ(index.IdsOf(part), ids) << part;
        }
        EXPECT_EQ(index.size(), 3 * parts.size());
        for (const int32_t other : {INT32_MIN, -1, 0, 999999, 2000000000, INT32_MAX}) {
            if (!byPart.count(other)) {
                EXPECT_TRUE(index.IdsOf(other).empty()) << other;
            }
        }
    }
}

}  // namespace
