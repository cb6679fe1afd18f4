#pragma once

#include <vector>

/// Today's daily event as the event manager builds it; held in memory only.
struct EventInfo {
    int EventID = 0;
    /// The three event levels of today; empty until the event manager fills them.
    std::vector<int> LevelIndexes;
    std::vector<int> NextLevelIndexes;
    int SecondsLeft = 0;
};
