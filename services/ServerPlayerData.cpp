/*
 * Turns the record into indented JSON text, with the experience data as a nested object of its
 * own.
 */
#include "services/ServerPlayerData.h"

#include <nlohmann/json.hpp>

std::string ServerPlayerData::ToJson() const {
    // ordered_json keeps insertion order, so the assignments below fix the key order; plain json
    // would sort the keys.
    nlohmann::ordered_json j;
    j["stars"] = stars;
    j["time"] = time;
    j["Coins"] = Coins;
    j["Gems"] = Gems;
    j["PlayerName"] = PlayerName;
    j["bonusCollected"] = bonusCollected;
    j["bCString"] = bCString;
    j["OwnedItems"] = OwnedItems;
    j["CarLevelData"] = CarLevelData;
    j["SecretCollectibles"] = SecretCollectibles;
    j["AdsRemoved"] = AdsRemoved;
    j["XpData"] = {{"XP", XpData.XP}, {"Level", XpData.Level}};
    j["Cups"] = Cups;
    j["EndlessData"] = EndlessData;
    j["DataVersion"] = DataVersion;
    return j.dump(2);
}
