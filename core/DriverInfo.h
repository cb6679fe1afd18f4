#pragma once

#include <string>

/// One driver's row of a cup round; row p - 1 holds finishing place p.
struct DriverInfo {
    int driverID = -1;  // -1: nobody has taken this place yet
    std::string driverName;
    bool isPlayer = false;
    int driverPositionInRound = 0;
    int pointsGainedInRound = 0;
    int cumulativePointsGainedInCupUntilThisRound = 0;
    bool isDisqualified = false;

    bool IsEmpty() const { return driverID == -1; }
};
