// The table of places against the list it indexes: keys whose fingerprints clash (the same
// fingerprint, or fingerprints of one start slot), probes that wrap past the table's end, entries
// removed among others of their probe, and the table's growth.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "session/PlaceTable.h"

namespace {

struct Keys {
    std::vector<std::string> list;  // the keys at their 1-based places
    PlaceTable table;
    std::function<uint32_t(const std::string&)> print;

    auto Holds(const std::string& key) const {
        return [this, key](int32_t place) { return list[static_cast<std::size_t>(place - 1)] == key; };
    }
    int32_t Find(const std::string& key) const { return table.Find(print(key), Holds(key)); }
    std::pair<int32_t, bool> Insert(const std::string& key) {
        const auto entered = table.Insert(print(key), Holds(key), static_cast<int32_t>(list.size()) + 1);
        if (entered.second) list.push_back(key);
        return entered;
    }
    void Remove(const std::string& key) {
        const int32_t place = Find(key);
        table.Remove(print(key), [place](int32_t listed) { return listed == place; });
        if (place != 0) list[static_cast<std::size_t>(place - 1)] = "(removed)";
    }
};

struct Clash {
    const char* name;
    std::function<uint32_t(const std::string&)> print;
};

TEST(PlaceTable, FindsEachKeyAmongClashingFingerprintsThroughRemovalsAndGrowth) {
    const std::hash<std::string> hash;
    const std::vector<Clash> clashes = {
        {"one fingerprint for all", [](const std::string&) { return 7u; }},
        {"the last slot for all, probes wrapping",
         [&](const std::string& key) { return static_cast<uint32_t>(hash(key) % 5) << 28 | 0x0FFFFFFFu; }},
        {"a few fingerprints", [&](const std::string& key) { return static_cast<uint32_t>(hash(key) % 3); }},
        {"spread", [&](const std::string& key) { return static_cast<uint32_t>(hash(key)); }},
    };
    for (const Clash& clash : clashes) {
        SCOPED_TRACE(clash.name);
        Keys keys;
        keys.print = clash.print;
        const auto key = [](int i) { return "ACC" + std::to_string(i); };
        EXPECT_EQ(keys.Find(key(0)), 0);
        for (int i = 0; i < 300; ++i) {  // through the growth from 64 to 1,024 slots
            ASSERT_EQ(keys.Insert(key(i)), (std::pair<int32_t, bool>{i + 1, true})) << i;
            ASSERT_EQ(keys.Insert(key(i)), (std::pair<int32_t, bool>{i + 1, false})) << i;
        }
        EXPECT_EQ(keys.table.size(), 300u);
        // Every third key removed: the others are still found past them, the removed ones not.
        for (int i = 0; i < 300; i += 3) keys.Remove(key(i));
        EXPECT_EQ(keys.table.size(), 200u);
        for (int i = 0; i < 300; ++i) ASSERT_EQ(keys.Find(key(i)), i % 3 ? i + 1 : 0) << i;
        // A removed key entered again takes a new place; then a growth leaves the removed behind.
        EXPECT_EQ(keys.Insert(key(3)), (std::pair<int32_t, bool>{301, true}));
        for (int i = 300; i < 600; ++i) ASSERT_TRUE(keys.Insert(key(i)).second) << i;
        for (int i = 0; i < 600; ++i) {
            const int32_t expected = i == 3 ? 301 : i < 300 && i % 3 == 0 ? 0 : i < 300 ? i + 1 : i + 2;
            ASSERT_EQ(keys.Find(key(i)), expected) << i;
        }
        EXPECT_EQ(keys.table.size(), 501u);
        keys.table.Clear();
        EXPECT_TRUE(keys.table.empty());
        EXPECT_EQ(keys.Find(key(1)), 0);
    }
}

}  // namespace
