#pragma once

/// The all-time statistics of the endless mode. The member order is also the
/// member order of the record inside the profile snapshot.
struct EndlessData {
    int EndlessFurthestDistanceEver = 0;
    int EndlessDistancedrivenAllTime = 0;
    int EndlessHighestAmountOfChallengePartsCompleted = 0;
    float EndlessPointsBestPointMultiplerEver = 0;
    int EndlessFlipsAlltime = 0;
    int EndlessBackFlipsAlltime = 0;
    int EndlessFrontFlipsAlltime = 0;
    int EndlessDoubleFlipsAlltime = 0;
    int EndlessTripleFlipsAlltime = 0;
    int EndlessChallengesCompletedAlltime = 0;
    int EndlessChallengesFailedAlltime = 0;
    int EndlessFlameWheelsAlltime = 0;
    int EndlessFlameWheelsInSingleRun = 0;
    int EndlessBestPlacementInDailyLeaderboard = 0;

    bool operator==(const EndlessData&) const = default;
};
