// The level controller's cup rules with stand-in cars: who takes which place at
// the goal and at a death, and what a cup race pays.
#include <memory>
#include <string>
#include <vector>

#include "core/CupDataHandlerSO.h"
#include "core/GameManager.h"
#include "core/LocalDataManager.h"
#include "core/PlayfabDataManager.h"
#include "engine/io/TempDataFolder.h"
#include "tests/level/LevelFixture.h"

namespace leveltest {
namespace {

// The numbers serve twice, as indices into cars and as the DriverID that Grid gives each car, so
// an id read from the results leads straight back to its car.
enum : int { Player = 0, Eetu = 1, Sanni = 2, Kalle = 3 };

struct Place {
    int id;
    bool disqualified;
};

class CupRules : public LevelFixture {
protected:
    // The data object stays inactive until the part storage is assigned, and one frame runs before
    // the cup is set up. The temp folder is a member, so it already exists when the body adds the
    // data managers.
    CupRules() {
        engine::GameObject* data = engine::GameObject::Create("Data");
        data->SetActive(false);
        data->AddComponent<LocalDataManager>();
        profile = data->AddComponent<PlayfabDataManager>();
        profile->carPartStorageSO.Set(std::make_shared<CarPartStorageSO>());
        game = data->AddComponent<GameManager>();
        data->SetActive(true);
        Frames(1);
        auto cup = std::make_shared<CupDataSO>();
        cup->CupID = 1;
        // Three levels make rounds 0 to 2, which is why the payout test takes index 2 as the last
        // round.
        cup->levelIDsInCup = {4, 8, 15};
        cups->CupDatasArray.emplace_back(cup);
        game->cupDataHandler.Set(cups);
        game->IsCup = true;
        game->SelectedCupIndex = 0;
        game->CurrentCupLevelIndex = 0;
        cups->currentCupResults.ResetCupResultsForNewRace(cup.get());
    }

    /// The four cars of a cup race at their places on the road (the goal is at x = 200).
    void Grid(float player, float eetu, float sanni, float kalle) {
        // Every car has its driver data, and every opponent its name, before Prepare and Run, so
        // the race starts with the whole field identified.
        cars[Player] = Driver(Car(true, player), Player);
        cars[Eetu] = Driver(Car(false, eetu, 3), Eetu);
        cars[Sanni] = Driver(Car(false, sanni, 6), Sanni);
        cars[Kalle] = Driver(Car(false, kalle, 9), Kalle);
        cars[Eetu]->SetName("Eetu");
        cars[Sanni]->SetName("Sanni");
        cars[Kalle]->SetName("Kalle");
        Prepare();
        Run();
    }
    CarController* Driver(CarController* car, int id) {
        // Each car gets a driver object of its own, so a test can take the data from one car
        // without touching the others.
        auto d = std::make_shared<DriverDataSO>();
        d->DriverID = id;
        car->driverData = engine::AssetRef<DriverDataSO>(d);
        return car;
    }
    void In(int id) {
        // The car is flagged as arrived before the level hears of it. It is not moved, so
        // distances still come from the x given to Grid.
        cars[id]->IsGoalReached = true;
        level->SetGoalReached(cars[id], false);
    }
    void Dies(int id) {
        cars[id]->IsAlive = false;
        // The two kinds of death take different calls: the player's carries a reason and no car,
        // an opponent's names the car.
        if (id == Player) {
            level->SetPlayerDead(FailReason::Crash);
        } else {
            level->SetNonPlayerCarDead(cars[id]);
        }
    }
    std::vector<Place> Rows() const {
        // Only round 0 is read, so this suits races run with CurrentCupLevelIndex at 0. A row that
        // nobody has filled shows the id -1.
        std::vector<Place> rows;
        for (const DriverInfo& d : cups->currentCupResults.GetRound(0)->driverInfos)
            rows.push_back({d.driverID, d.isDisqualified});
        return rows;
    }

    engine::test::TempDataFolder folder;
    std::shared_ptr<CupDataHandlerSO> cups = std::make_shared<CupDataHandlerSO>();
    PlayfabDataManager* profile = nullptr;
    GameManager* game = nullptr;
    CarController* cars[4] = {};
};

// EXPECT_EQ compares the vectors of places with this operator and prints a mismatch with the one
// below, where a disqualified Eetu reads "1 out".
bool operator==(const Place& a, const Place& b) { return a.id == b.id && a.disqualified == b.disqualified; }
std::ostream& operator<<(std::ostream& os, const Place& p) { return os << p.id << (p.disqualified ? " out" : ""); }

struct RaceCase {
    const char* what;
    float x[4];                                // player, Eetu, Sanni, Kalle
    std::vector<std::pair<char, int>> events;  // 'g' goal or 'd' death, driver
    // The expected finishing order, winner first.
    std::vector<Place> rows;
};

// Arrivals fill the places from the front and deaths from the back. When Kalle dies first he is
// fourth and the player, dying next, is third; Eetu at 150 and Sanni at 120 then share out the
// first two places by their distance to the goal.
TEST_F(CupRules, PlacesAtTheGoalAndAtDeaths) {
    const RaceCase cases[] = {
        {"opponents in before the player",
         {190, 199, 198, 120},
         {{'g', Eetu}, {'g', Sanni}, {'g', Player}},
         {{Eetu, false}, {Sanni, false}, {Player, false}, {Kalle, false}}},
        {"the player's arrival places the rest by distance",
         {199, 100, 50, 150},
         {{'g', Player}},
         {{Player, false}, {Kalle, false}, {Eetu, false}, {Sanni, false}}},
        {"dead opponents fill from the back",
         {199, 100, 150, 120},
         {{'d', Kalle}, {'d', Eetu}, {'g', Player}},
         {{Player, false}, {Sanni, false}, {Eetu, true}, {Kalle, true}}},
        {"the player dying with one opponent dead is third",
         {100, 150, 120, 90},
         {{'d', Kalle}, {'d', Player}},
         {{Eetu, false}, {Sanni, false}, {Player, true}, {Kalle, true}}},
        {"two cars on one place: the later takes the next free one",
         {199, 150, 150, 100},
         {{'g', Player}},
         {{Player, false}, {Eetu, false}, {Sanni, false}, {Kalle, false}}},
        {"deaths after the end change nothing",
         {199, 150, 120, 100},
         {{'g', Player}, {'d', Eetu}},
         {{Player, false}, {Eetu, false}, {Sanni, false}, {Kalle, false}}},
    };
    for (const RaceCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one cup and one level, so each needs a new run and cleared results, or
        // the rows of the case before would still stand.
        NewRun();
        cups->currentCupResults.ResetCupResultsForNewRace(cups->GetCupData(0));
        Grid(c.x[0], c.x[1], c.x[2], c.x[3]);
        // The order of the events matters, since an earlier death means a lower place. Any letter
        // but 'g' counts as a death.
        for (auto [kind, id] : c.events) kind == 'g' ? In(id) : Dies(id);
        EXPECT_EQ(Rows(), c.rows);
        EXPECT_EQ(level->gameState, GameState::GameOver);
        EXPECT_EQ(level->gameResult, GameResult::Victory) << "a cup race always ends as a victory";
    }
}

TEST_F(CupRules, ACarWithoutDriverDataWritesNothing) {
    Grid(190, 199, 100, 90);
    // The data goes only after Grid, so the race starts normally and the driver is missing just at
    // the arrival. Eetu's first place is still used up: its row stays -1 and the player comes
    // second, not first.
    cars[Eetu]->driverData = {};
    In(Eetu);
    EXPECT_EQ(level->OpponentsInGoal, 1) << "it is still in the goal";
    In(Player);
    EXPECT_EQ(cups->GetAllDriverIdsInRound(0), (std::vector<int>{-1, Player, Sanni, Kalle}));

    // A player car without a driver takes no place, and its race still ends.
    NewRun();
    cups->currentCupResults.ResetCupResultsForNewRace(cups->GetCupData(0));
    Grid(199, 100, 90, 80);
    cars[Player]->driverData = {};
    In(Player);
    // Not even the opponents are placed here, although they have drivers; all four rows stay as
    // the reset left them.
    EXPECT_EQ(cups->GetAllDriverIdsInRound(0), (std::vector<int>{-1, -1, -1, -1}));
    EXPECT_EQ(level->gameState, GameState::GameOver);
}

TEST_F(CupRules, ArrivalsAfterThePlayerWriteNothing) {
    Grid(199, 150, 120, 100);
    In(Player);
    // The player's arrival has already filled every row, with Eetu second by distance, so his own
    // arrival must not write him a second time.
    const std::vector<int> after = cups->GetAllDriverIdsInRound(0);
    In(Eetu);
    EXPECT_EQ(cups->GetAllDriverIdsInRound(0), after);
}

TEST_F(CupRules, EveryRoundPaysEightyAndTheLastThreeHundredMoreToTheLeader) {
    struct Case {
        int round;
        bool playerWins;
        int xp;
    };
    // Winning round 0 pays 80, coming second in the last round also 80, and winning the last round
    // 80 + 300 = 380. The results are cleared before each case, so the one round driven decides
    // who leads.
    for (const Case c : {Case{0, true, 80}, Case{2, false, 80}, Case{2, true, 380}}) {
        SCOPED_TRACE(c.round);
        NewRun();
        cups->currentCupResults.ResetCupResultsForNewRace(cups->GetCupData(0));
        game->CurrentCupLevelIndex = c.round;
        Grid(c.playerWins ? 199 : 100, 150, 120, 110);
        // The profile keeps its XP from case to case, so only the difference made by this race is
        // compared.
        const int before = profile->XP();
        if (!c.playerWins) In(Eetu);
        In(Player);
        EXPECT_EQ(profile->XP() - before, c.xp);
    }
}

}  // namespace
}  // namespace leveltest
