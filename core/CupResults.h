#pragma once

#include <vector>

#include "core/CupRoundResult.h"

class CupDataSO;

/// The running cup's rounds, one per race of the cup, in racing order.
class CupResults {
public:
    CupResults() = default;
    // Rounds point back at their results: a copy would point at the wrong one.
    CupResults(const CupResults&) = delete;
    CupResults& operator=(const CupResults&) = delete;

    std::vector<CupRoundResult> roundResultsInOrder;

    /// One round of four empty rows per race of the cup.
    void ResetCupResultsForNewRace(const CupDataSO* cupData);
    /// The round being raced (the game manager's current race), or none outside the rounds.
    CupRoundResult* GetCurrentCupRoundResult();
    const CupRoundResult* GetRound(int roundIndex) const;
    int CurrentRoundIndex() const;
    /// A driver's points over rounds 0..untilRound, its rows of those rounds included.
    int PointsUntilRound(int driverId, int untilRound) const;

    static int PointsForPlace(int place) { return 400 - 100 * place; }
};
