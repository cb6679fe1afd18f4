#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>

#include "core/LocalDataManager.h"
#include "core/SaveSalvage.h"

namespace {

/// A store as the game writes it: typed values, repeated texts (written as references) and a snapshot.
LocalDataManager::SerializableData Store() {
    return {{"gkaljjhfjnghmnghm", "tovasKellinar", "djfifjorsf", "afdjaofad", "lxmfqpkvmldsoas", "dtyjtyj", "dsdcxzyj",
             "vksfkwpmsvnsakfsa"},
            {"7", R"({"Coins": 120, "PlayerData": {"LevelData": {"0": {"stars": 3, "time": 12.5}}}})", "False", "7",
             "0", "False", R"({"array":[0,1,2,0,0]})", "639000000000000000"}};
}

TEST(SaveSalvageTest, AnIntactStreamGivesEveryPair) {
    const auto data = Store();
    const SaveSalvage::Result result = SaveSalvage::Salvage(data.ToBytes());
    EXPECT_TRUE(result.clean);
    EXPECT_EQ(result.declared, data.Keys.size());
    ASSERT_EQ(result.pairs.size(), data.Keys.size());
    for (std::size_t i = 0; i < data.Keys.size(); ++i) {
        EXPECT_EQ(result.pairs[i], std::make_pair(data.Keys[i], data.Values[i]));
    }
}

// Whatever single byte changes, a salvaged value never lands under another key. One changed byte damages
// one record: one string's text (every value that shares the string shows it), one key's name (that key
// no longer counts), or one reference (it names another string of the file). Nothing else may differ.
TEST(SaveSalvageTest, NoOneByteChangeEverPairsAValueWithTheWrongKey) {
    const auto data = Store();
    const std::string bytes = data.ToBytes();
    std::map<std::string, std::string> original;
    std::set<std::string> texts;
    for (std::size_t i = 0; i < data.Keys.size(); ++i) {
        original[data.Keys[i]] = data.Values[i];
        texts.insert(data.Keys[i]);
        texts.insert(data.Values[i]);
    }
    for (const int mask : {0xFF, 0x01, 0x80, 0x40}) {
        for (std::size_t at = 0; at < bytes.size(); ++at) {
            SCOPED_TRACE("mask " + std::to_string(mask) + ", byte " + std::to_string(at));
            std::string changed = bytes;
            changed[at] = static_cast<char>(changed[at] ^ mask);
            const SaveSalvage::Result result = SaveSalvage::Salvage(changed);
            std::set<std::pair<std::string, std::string>> changes;
            for (const auto& [key, value] : result.pairs) {
                const auto it = original.find(key);
                if (it == original.end()) {
                    changes.emplace("key", key);
                } else if (value != it->second) {
                    changes.emplace(it->second, value);
                }
            }
            ASSERT_LE(changes.size(), 1u);
            if (changes.empty() || changes.begin()->first == "key") continue;
            const auto& [was, now] = *changes.begin();
            int bytesDiffering = 0;
            for (std::size_t k = 0; k < std::min(was.size(), now.size()); ++k) bytesDiffering += was[k] != now[k];
            const bool oneByte = was.size() == now.size() && bytesDiffering == 1;
            EXPECT_TRUE(oneByte || texts.contains(now)) << was << " became " << now;
        }
    }
}

}  // namespace
