#pragma once

#include <string>
#include <vector>

#include "core/DriverInfo.h"

class CupResults;

/// The four places of one cup round.
class CupRoundResult {
public:
    static constexpr int Places = 4;

    CupRoundResult();

    std::vector<DriverInfo> driverInfos;

    /// Four empty rows.
    void ResetDriverInfosForNewRace();
    /// Writes a driver's row at its place (1..4). A place another driver holds
    /// already sends the later driver to the next free place; a driver placed
    /// once in the round keeps its first place. Returns the place written, 0 for none.
    int SetDriverInfo(int driverId, int position, const std::string& driverName, bool isPlayer, bool isDisqualified);
    /// The row of a driver in this round, or none.
    const DriverInfo* FindDriver(int driverId) const;

private:
    friend class CupResults;
    int FreePlaceFrom(int position) const;

    const CupResults* owner_ = nullptr;
    int roundIndex_ = 0;
};
