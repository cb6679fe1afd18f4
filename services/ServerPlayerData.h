#pragma once

#include <string>
#include <vector>

#include "core/XpData.h"

/// A profile record of the old online layer; nothing reads or writes it.
struct ServerPlayerData {
    std::vector<int> stars;
    std::vector<float> time;
    int Coins = 0;
    int Gems = 0;
    std::string PlayerName;
    std::vector<std::vector<int>> bonusCollected;
    std::vector<std::string> bCString;
    std::vector<int> OwnedItems;
    std::vector<int> CarLevelData;
    std::vector<std::vector<int>> SecretCollectibles;
    bool AdsRemoved = false;
    ::XpData XpData;
    std::vector<int> Cups;
    std::vector<int> EndlessData;
    int DataVersion = 0;

    /// Pretty-printed, members in declaration order.
    std::string ToJson() const;
};
