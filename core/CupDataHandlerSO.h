#pragma once

#include <vector>

#include "core/CupDataSO.h"
#include "core/CupResults.h"
#include "engine/scene/AssetRef.h"
#include "engine/scene/Fields.h"
#include "engine/scene/SettingsAsset.h"

/// The cup definitions, in unlock order, and the running cup.
class CupDataHandlerSO : public engine::SettingsAsset {
public:
    static void Describe(engine::Fields<CupDataHandlerSO>& f) { f("CupDatasArray", &CupDataHandlerSO::CupDatasArray); }

    std::vector<engine::AssetRef<CupDataSO>> CupDatasArray;
    CupResults currentCupResults;

    int CupsAmount() const { return static_cast<int>(CupDatasArray.size()); }
    /// Cup 0 is always open; a later cup once the one before it, or the cup itself, has been won.
    bool IsCupOpen(int cupIndex) const;
    const CupDataSO* GetCupData(int cupIndex) const;
    int GetCupLevelAmount(int cupIndex) const;
    /// The round being raced is the selected cup's last.
    bool IsLastRoundOfCurrentCup() const;
    /// A driver's rows of rounds 0..untilThisRoundIndex, in round order.
    std::vector<DriverInfo> GetAllDriverInfosByDriverID(int id, int untilThisRoundIndex) const;
    /// The driver ids of a round's four rows, in place order (-1 for an empty row).
    std::vector<int> GetAllDriverIdsInRound(int roundIndex) const;
    static int GetPointsInRoundByPosition(int positionInRound) { return CupResults::PointsForPlace(positionInRound); }
    /// The current round's rows by running total, highest first; on equal totals
    /// the player first, the others in place order.
    std::vector<DriverInfo> GetDriverInfosInRoundSortedByTotalPoints() const;
    /// A driver's points up to the current round, disqualified rounds left out.
    int GetPointsInWholeCupByDriverID(int driverId) const;
    bool IsLevelIncludedInCups(int levelID) const;
};
