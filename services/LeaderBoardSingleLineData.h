#pragma once

#include <string>

/// One row of the old three-tab leaderboard.
struct LeaderBoardSingleLineData {
    /// From 0.
    int position = 0;
    std::string playerName;
    int poinstAmount = 0;
    std::string flagCountryCode;
};
