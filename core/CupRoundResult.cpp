/*
 * Fills the four rows of one round, where row index is place minus one. SetDriverInfo validates,
 * finds a free place, then writes the points and the running total, which it asks of the owning
 * CupResults.
 */
#include "core/CupRoundResult.h"

#include "core/CupResults.h"
#include "core/MyLog.h"

CupRoundResult::CupRoundResult() { ResetDriverInfosForNewRace(); }

void CupRoundResult::ResetDriverInfosForNewRace() { driverInfos.assign(Places, DriverInfo{}); }

const DriverInfo* CupRoundResult::FindDriver(int driverId) const {
    for (const DriverInfo& row : driverInfos)
        if (!row.IsEmpty() && row.driverID == driverId) return &row;
    return nullptr;
}

// Tries the wanted place and those behind it before going forward: for 3 the order is 3, 4, 2, 1.
// Position must be in 1..4; 0 means the round is full.
int CupRoundResult::FreePlaceFrom(int position) const {
    for (int p = position; p <= Places; ++p)
        if (driverInfos[static_cast<std::size_t>(p - 1)].IsEmpty()) return p;
    for (int p = position - 1; p >= 1; --p)
        if (driverInfos[static_cast<std::size_t>(p - 1)].IsEmpty()) return p;
    return 0;
}

int CupRoundResult::SetDriverInfo(int driverId, int position, const std::string& driverName, bool isPlayer,
                                  bool isDisqualified) {
    // The rows are a public vector, so the size is restored before anything is indexed by place.
    if (driverInfos.size() != static_cast<std::size_t>(Places)) ResetDriverInfosForNewRace();
    if (driverId < 0 || position < 1 || position > Places) {
        MyLog::Warn("Cup row refused: driver " + std::to_string(driverId) + " at place " + std::to_string(position));
        return 0;
    }
    if (FindDriver(driverId)) return 0;
    const int place = FreePlaceFrom(position);
    if (place == 0) return 0;
    DriverInfo& row = driverInfos[static_cast<std::size_t>(place - 1)];
    row.driverID = driverId;
    row.driverName = driverName;
    row.isPlayer = isPlayer;
    // The place actually given, which can differ from the one asked for; the points follow it as
    // well.
    row.driverPositionInRound = place;
    row.isDisqualified = isDisqualified;
    row.pointsGainedInRound = CupResults::PointsForPlace(place);
    int total = row.pointsGainedInRound;
    // Adds earlier rounds only, as this one is already in total: 300 from before plus 200 now
    // gives 500. The sum is fixed at this moment, so rounds have to be written in racing order.
    if (owner_) total += owner_->PointsUntilRound(driverId, roundIndex_ - 1);
    row.cumulativePointsGainedInCupUntilThisRound = total;
    return place;
}
