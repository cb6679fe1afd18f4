/*
 * Reads the cup definitions and the results of the running cup. Cup queries go through GetCupData,
 * which turns a bad index into null, and round queries through currentCupResults.GetRound, which
 * does the same for rounds. The race in progress comes from GameManager and the finished cups from
 * PlayfabDataManager, so without those instances the answers fall back to closed, not last, or
 * round 0.
 */
#include "core/CupDataHandlerSO.h"

#include <algorithm>

#include "core/GameManager.h"
#include "core/PlayfabDataManager.h"

const CupDataSO* CupDataHandlerSO::GetCupData(int cupIndex) const {
    if (cupIndex < 0 || cupIndex >= static_cast<int>(CupDatasArray.size())) return nullptr;
    return CupDatasArray[static_cast<std::size_t>(cupIndex)].Get();
}

int CupDataHandlerSO::GetCupLevelAmount(int cupIndex) const {
    const CupDataSO* cup = GetCupData(cupIndex);
    return cup ? static_cast<int>(cup->levelIDsInCup.size()) : 0;
}

bool CupDataHandlerSO::IsCupOpen(int cupIndex) const {
    const CupDataSO* cup = GetCupData(cupIndex);
    if (!cup) return false;
    if (cupIndex == 0) return true;
    const PlayfabDataManager* profile = PlayfabDataManager::Instance;
    if (!profile) return false;
    // A cup is looked up by its place in the array but its result by CupID, so reordering the
    // array changes what opens next, not what has been won.
    const CupDataSO* previous = GetCupData(cupIndex - 1);
    return (previous && profile->GetIsCupFinished(previous->CupID)) || profile->GetIsCupFinished(cup->CupID);
}

bool CupDataHandlerSO::IsLastRoundOfCurrentCup() const {
    const GameManager* game = GameManager::Instance;
    if (!game) return false;
    // The index counts from 0: in a cup of four races, index 3 is the last, as 3 + 1 equals 4.
    return game->CurrentCupLevelIndex + 1 == GetCupLevelAmount(game->SelectedCupIndex);
}

std::vector<DriverInfo> CupDataHandlerSO::GetAllDriverInfosByDriverID(int id, int untilThisRoundIndex) const {
    std::vector<DriverInfo> rows;
    for (int r = 0; r <= untilThisRoundIndex; ++r) {
        const CupRoundResult* round = currentCupResults.GetRound(r);
        // Rounds have no gaps, so the first missing one ends the list and a too large
        // untilThisRoundIndex is harmless.
        if (!round) break;
        for (const DriverInfo& row : round->driverInfos)
            if (row.driverID == id) rows.push_back(row);
    }
    return rows;
}

std::vector<int> CupDataHandlerSO::GetAllDriverIdsInRound(int roundIndex) const {
    std::vector<int> ids;
    if (const CupRoundResult* round = currentCupResults.GetRound(roundIndex))
        for (const DriverInfo& row : round->driverInfos) ids.push_back(row.driverID);
    return ids;
}

std::vector<DriverInfo> CupDataHandlerSO::GetDriverInfosInRoundSortedByTotalPoints() const {
    const CupRoundResult* round = currentCupResults.GetRound(currentCupResults.CurrentRoundIndex());
    if (!round) return {};
    std::vector<DriverInfo> rows = round->driverInfos;
    // Works on a copy, so the round keeps its place order. The sort must be stable: equal totals
    // between two non-players compare as equal and only then keep that order.
    std::stable_sort(rows.begin(), rows.end(), [](const DriverInfo& a, const DriverInfo& b) {
        if (a.cumulativePointsGainedInCupUntilThisRound != b.cumulativePointsGainedInCupUntilThisRound)
            return a.cumulativePointsGainedInCupUntilThisRound > b.cumulativePointsGainedInCupUntilThisRound;
        return a.isPlayer && !b.isPlayer;
    });
    return rows;
}

int CupDataHandlerSO::GetPointsInWholeCupByDriverID(int driverId) const {
    int total = 0;
    for (const DriverInfo& row : GetAllDriverInfosByDriverID(driverId, currentCupResults.CurrentRoundIndex()))
        if (!row.isDisqualified) total += GetPointsInRoundByPosition(row.driverPositionInRound);
    return total;
}

bool CupDataHandlerSO::IsLevelIncludedInCups(int levelID) const {
    for (int i = 0; i < CupsAmount(); ++i) {
        const CupDataSO* cup = GetCupData(i);
        if (cup && std::find(cup->levelIDsInCup.begin(), cup->levelIDsInCup.end(), levelID) != cup->levelIDsInCup.end())
            return true;
    }
    return false;
}
