// Cup rounds: places become points and running totals, the standings by total,
// the opening rule and the kept placement.
#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include "core/CupDataHandlerSO.h"
#include "core/GameManager.h"
#include "core/LocalDataManager.h"
#include "core/PlayfabDataManager.h"
#include "engine/io/TempDataFolder.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "support/TestSession.h"

namespace {

// A plain enum converts to int without casts, so the names can stand for driver ids in rows and in
// the expected lists.
enum : int { Player = 0, Eetu = 1, Sanni = 2, Kalle = 3 };

class Cups : public ::testing::Test {
protected:
    // The profile gets an empty part storage before the root is activated, since this session
    // loads no assets. The single frame lets the components start before a test uses them.
    Cups() {
        engine::GameObject* root = engine::GameObject::Create("Data");
        root->SetActive(false);
        root->AddComponent<LocalDataManager>();
        profile = root->AddComponent<PlayfabDataManager>();
        profile->carPartStorageSO.Set(std::make_shared<CarPartStorageSO>());
        game = root->AddComponent<GameManager>();
        root->SetActive(true);
        session.World().Tick(engine::FrameLoop::HeadlessFrameSeconds);
        for (int i = 0; i < 4; ++i) {
            auto cup = std::make_shared<CupDataSO>();
            // The ids run from 10 to 13 while the indexes run from 0 to 3, so code that confuses
            // the two can't pass by luck.
            cup->CupID = 10 + i;
            cup->levelIDsInCup = {4, 8, 15};
            cups->CupDatasArray.emplace_back(cup);
        }
        game->SelectedCupIndex = 0;
        cups->currentCupResults.ResetCupResultsForNewRace(cups->GetCupData(0));
    }

    /// Writes one round: the drivers in the order they take their places.
    struct Row {
        int id;
        // The place asked for, counted from 1. The round may assign another one when it is taken.
        int place;
        bool disqualified = false;
    };
    // The index must be set first, because the current round is looked up through the GameManager.
    // It stays set afterwards, so RowAt reads the round written last. The ASSERT leaves only this
    // helper, not the calling test.
    void Round(int index, const std::vector<Row>& rows) {
        game->CurrentCupLevelIndex = index;
        CupRoundResult* round = cups->currentCupResults.GetCurrentCupRoundResult();
        ASSERT_NE(round, nullptr);
        for (const Row& r : rows)
            round->SetDriverInfo(r.id, r.place, "d" + std::to_string(r.id), r.id == Player, r.disqualified);
    }
    // Rows are stored by place, so place 1 is element 0. The round must exist, as the pointer
    // isn't checked.
    const DriverInfo& RowAt(int place) const {
        return cups->currentCupResults.GetRound(game->CurrentCupLevelIndex)
            ->driverInfos[static_cast<std::size_t>(place - 1)];
    }
    // The list has one row per round up to the given one, so its last row carries the running
    // total. A driver without rows gives -1, which can't be mistaken for a total of 0.
    int Total(int id, int round) const {
        const std::vector<DriverInfo> rows = cups->GetAllDriverInfosByDriverID(id, round);
        return rows.empty() ? -1 : rows.back().cumulativePointsGainedInCupUntilThisRound;
    }

    engine::test::TempDataFolder folder;
    app::GameSession session{test_support::TestSession{.assets = false}};
    std::shared_ptr<CupDataHandlerSO> cups = std::make_shared<CupDataHandlerSO>();
    PlayfabDataManager* profile = nullptr;
    GameManager* game = nullptr;
};

// Places 1 to 4 earn 300, 200, 100 and 0. Eetu comes 2nd, 1st, 1st and so reaches 200, 500, 800;
// the player comes 1st, 2nd, 2nd, which makes 300 + 200 + 200 = 700.
TEST_F(Cups, PointsByPlaceAndRunningTotals) {
    Round(0, {{Player, 1}, {Eetu, 2}, {Sanni, 3}, {Kalle, 4}});
    EXPECT_EQ(RowAt(1).pointsGainedInRound, 300);
    EXPECT_EQ(RowAt(4).pointsGainedInRound, 0);
    Round(1, {{Eetu, 1}, {Player, 2}, {Sanni, 3}, {Kalle, 4}});
    Round(2, {{Eetu, 1}, {Player, 2}, {Kalle, 3}, {Sanni, 4}});
    // three wins in a row
    EXPECT_EQ(Total(Eetu, 0), 200);
    EXPECT_EQ(Total(Eetu, 1), 500) << "2nd then 1st";
    EXPECT_EQ(Total(Eetu, 2), 800);
    EXPECT_EQ(cups->GetAllDriverInfosByDriverID(Eetu, 2).size(), 3u);
    EXPECT_EQ(cups->GetAllDriverIdsInRound(2), (std::vector<int>{Eetu, Player, Kalle, Sanni}));
    EXPECT_EQ(cups->GetPointsInWholeCupByDriverID(Player), 700);
}

TEST_F(Cups, ThreeWinsMake300600And900) {
    for (int r = 0; r < 3; ++r) {
        Round(r, {{Player, 1}, {Eetu, 2}, {Sanni, 3}, {Kalle, 4}});
        EXPECT_EQ(Total(Player, r), 300 * (r + 1));
    }
    // The loop leaves the current index at 2, the last of the cup's three levels.
    EXPECT_TRUE(cups->IsLastRoundOfCurrentCup());
}

TEST_F(Cups, DeadDriversFillFromTheBackDisqualifiedWithThePointsOfTheirPlace) {
    // The disqualified drivers are written first, from place 4 upwards, before those who finished.
    // Sanni's row keeps the 100 points of place 3, yet the whole-cup sum counts 0 for it.
    Round(0, {{Kalle, 4, true}, {Sanni, 3, true}, {Eetu, 1}, {Player, 2}});
    EXPECT_EQ(RowAt(4).driverID, Kalle);
    EXPECT_TRUE(RowAt(4).isDisqualified);
    EXPECT_EQ(RowAt(4).pointsGainedInRound, 0);
    EXPECT_EQ(RowAt(3).driverID, Sanni);
    EXPECT_EQ(RowAt(3).pointsGainedInRound, 100);
    EXPECT_TRUE(RowAt(3).isDisqualified);
    // the whole-cup count leaves disqualified rounds out
    EXPECT_EQ(cups->GetPointsInWholeCupByDriverID(Sanni), 0);
}

TEST_F(Cups, TwoDriversNeverShareAPlace) {
    // Eetu is in at 2; a later driver told 2 moves on to the next free place,
    // one told 4 with 4 taken falls back to the free place before it.
    Round(0, {{Eetu, 2}, {Sanni, 2}, {Kalle, 4}, {Player, 4}});
    // Sanni asks for 2 and moves to 3. The player asks for 4 with nothing free behind it, and
    // since 3 and 2 are taken too, falls back to 1.
    EXPECT_EQ(cups->GetAllDriverIdsInRound(0), (std::vector<int>{Player, Eetu, Sanni, Kalle}));
    EXPECT_EQ(RowAt(3).driverPositionInRound, 3);
    EXPECT_EQ(RowAt(3).pointsGainedInRound, 100);
    EXPECT_EQ(RowAt(1).pointsGainedInRound, 300);
    // a driver placed once keeps its first place; bad places and ids write nothing
    CupRoundResult* round = cups->currentCupResults.GetCurrentCupRoundResult();
    // A result of 0 means that nothing was written. Place 2 therefore still shows the name d1 at
    // the end.
    EXPECT_EQ(round->SetDriverInfo(Eetu, 4, "again", false, true), 0);
    EXPECT_EQ(round->SetDriverInfo(7, 0, "nobody", false, false), 0);
    EXPECT_EQ(round->SetDriverInfo(-1, 1, "nobody", false, false), 0);
    EXPECT_EQ(RowAt(2).driverName, "d1");
}

// Kalle and Sanni both have 100 points, and Kalle leads because 3rd beats 4th in the current
// round. The player's precedence holds only for equal totals: in the second half 100 points leave
// the player behind Sanni's 200.
TEST_F(Cups, StandingsByTotalWithThePlayerFirstAmongEquals) {
    Round(0, {{Eetu, 1}, {Player, 2}, {Sanni, 3}, {Kalle, 4}});
    Round(1, {{Player, 1}, {Eetu, 2}, {Kalle, 3}, {Sanni, 4}});
    // totals: Player 500, Eetu 500, Sanni 100, Kalle 100 (Kalle ahead on place)
    std::vector<int> order;
    for (const DriverInfo& d : cups->GetDriverInfosInRoundSortedByTotalPoints()) order.push_back(d.driverID);
    EXPECT_EQ(order, (std::vector<int>{Player, Eetu, Kalle, Sanni}));
    // Without the reset the earlier rounds would remain in the results and could affect the second
    // ranking.
    cups->currentCupResults.ResetCupResultsForNewRace(cups->GetCupData(0));
    Round(0, {{Eetu, 1}, {Sanni, 2}, {Player, 3}, {Kalle, 4}});
    order.clear();
    for (const DriverInfo& d : cups->GetDriverInfosInRoundSortedByTotalPoints()) order.push_back(d.driverID);
    EXPECT_EQ(order, (std::vector<int>{Eetu, Sanni, Player, Kalle}));
}

TEST_F(Cups, RoundsOutsideTheCupHaveNoResults) {
    // The cup has rounds 0 to 2, so 3 is the first index past its end.
    game->CurrentCupLevelIndex = 3;
    EXPECT_EQ(cups->currentCupResults.GetCurrentCupRoundResult(), nullptr);
    EXPECT_TRUE(cups->GetDriverInfosInRoundSortedByTotalPoints().empty());
    EXPECT_TRUE(cups->GetAllDriverIdsInRound(3).empty());
    cups->currentCupResults.ResetCupResultsForNewRace(nullptr);
    EXPECT_TRUE(cups->currentCupResults.roundResultsInOrder.empty());
    // Membership is answered from the cups' level lists, not from the results, so it still works
    // after the results were emptied.
    EXPECT_TRUE(cups->IsLevelIncludedInCups(15));
    EXPECT_FALSE(cups->IsLevelIncludedInCups(16));
}

// The first cup is open from the beginning; a later one opens when the cup before it was won or
// when it was won itself. With cups 0 and 3 won, 1 opens through 0, 2 stays shut because 1 wasn't
// won, and 3 is open by its own win.
TEST_F(Cups, AWonCupOpensTheNextAndAWonCupStaysOpen) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> saved;  // cup index, placement
        std::vector<bool> open;
    };
    const Case cases[] = {
        {"a fresh profile: only the first", {}, {true, false, false, false}},
        {"second place opens nothing", {{0, 2}}, {true, false, false, false}},
        {"winning cup 1 opens cup 2", {{0, 1}, {1, 1}}, {true, true, true, false}},
        {"a cup won before stays open", {{0, 1}, {3, 1}}, {true, true, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Saved placements only improve, so wins left over from the previous case would keep cups
        // open in this one.
        profile->PlayerData.Cups.clear();
        // The cases name cups by index, but placements are saved under CupID, so index 3 is stored
        // as 13.
        for (auto [cup, place] : c.saved) profile->SetCupResult(cups->GetCupData(cup)->CupID, place);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(cups->IsCupOpen(i), c.open[static_cast<std::size_t>(i)]) << i;
    }
    EXPECT_FALSE(cups->IsCupOpen(4));
    EXPECT_FALSE(cups->IsCupOpen(-1));
}

// A smaller number is the better placement, so the order of results doesn't matter: 1 then 3 stays
// 1, and 3 then 2 becomes 2.
TEST_F(Cups, ABetterPlacementStays) {
    profile->SetCupResult(10, 1);
    profile->SetCupResult(10, 3);
    EXPECT_EQ(profile->GetCupResult(10), 1);
    profile->SetCupResult(11, 3);
    profile->SetCupResult(11, 2);
    EXPECT_EQ(profile->GetCupResult(11), 2);
}

}  // namespace
