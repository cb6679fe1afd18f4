/*
 * Keeps the rounds of the running cup and adds up points across them. ResetCupResultsForNewRace
 * must run before rows are written, since it creates the rounds and links each to this object,
 * which a round needs to include earlier points in its running total.
 */
#include "core/CupResults.h"

#include "core/CupDataSO.h"
#include "core/GameManager.h"

void CupResults::ResetCupResultsForNewRace(const CupDataSO* cupData) {
    // Without the clear, resize would keep the old rounds and their rows.
    roundResultsInOrder.clear();
    const std::size_t rounds = cupData ? cupData->levelIDsInCup.size() : 0;
    roundResultsInOrder.resize(rounds);
    for (std::size_t i = 0; i < rounds; ++i) {
        roundResultsInOrder[i].owner_ = this;
        roundResultsInOrder[i].roundIndex_ = static_cast<int>(i);
    }
}

int CupResults::CurrentRoundIndex() const {
    return GameManager::Instance ? GameManager::Instance->CurrentCupLevelIndex : 0;
}

const CupRoundResult* CupResults::GetRound(int roundIndex) const {
    if (roundIndex < 0 || roundIndex >= static_cast<int>(roundResultsInOrder.size())) return nullptr;
    return &roundResultsInOrder[static_cast<std::size_t>(roundIndex)];
}

CupRoundResult* CupResults::GetCurrentCupRoundResult() {
    // The cast is sound because this method is not const, so the rounds it reaches are not either.
    return const_cast<CupRoundResult*>(GetRound(CurrentRoundIndex()));
}

int CupResults::PointsUntilRound(int driverId, int untilRound) const {
    int total = 0;
    // An untilRound of -1 skips the loop and gives 0, which the first round relies on. A round
    // without the driver adds nothing.
    for (int r = 0; r <= untilRound; ++r) {
        const CupRoundResult* round = GetRound(r);
        if (!round) break;
        if (const DriverInfo* row = round->FindDriver(driverId)) total += row->pointsGainedInRound;
    }
    return total;
}
