#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/Car.h"
#include "core/EndlessData.h"
#include "core/EventData.h"
#include "core/Level.h"
#include "core/XpData.h"

/// The player's progress record, saved inside the profile snapshot. The
/// member order is the snapshot's member order.
struct PlayerData {
    /// Per level, keyed by the level's stable index in decimal.
    std::map<std::string, Level> LevelData;
    /// Ids of the owned cars and parts.
    std::vector<int> OwnedItems;
    /// Upgrade level per car.
    std::map<Car, int> CarLevelData;
    /// Per level (stable index in decimal), the indexes of the secret keys found there.
    std::map<std::string, std::vector<int>> SecretCollectibles;
    bool AdsRemoved = false;
    ::XpData XpData;
    /// Per daily-event race, keyed by its match id.
    std::map<std::string, ::EventData> EventData;
    /// Per cup (id in decimal), the best final place; 1 is first.
    std::map<std::string, int> Cups;
    /// Refreshed from the save store before every write, copied back into it on load.
    ::EndlessData EndlessData;
    /// The one-time progress wipe after the closed beta has been done.
    bool hasEnteredReleaseGame = false;
    int endlessBestScore = 0;
    int endlessTodayBestScore = 0;
    /// When endlessTodayBestScore was set, in local-clock epoch milliseconds.
    double endlessTodayBestScoreTime = 0;

    bool operator==(const PlayerData&) const = default;
};
