// The endless missions: which pool a challenge comes from, the set's timer
// and its gate on the first gas press, and how each trick kind counts.
#include <gtest/gtest.h>
#include <optional>
#include <set>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "level/LevelController.h"
#include "modes/ScriptedDraws.h"
#include "modes/endless/EndlessChallengeManager.h"
#include "modes/endless/EndlessPointManager.h"
#include "support/TestSession.h"
#include "vehicles/CarController.h"

namespace {

using endlesstest::ScriptedDraws;
using Sample = EndlessChallengeManager::CarSample;
// One step length serves both the world's ticks and those sent straight to the manager, so the
// expected times below can be counted in frames.
constexpr float Frame = 1.0f / 60;

// The tests drive the manager directly with made-up car samples and reported flips, so no road or
// physics is involved. Only Start ticks the world.
class EndlessMissionsTest : public ::testing::Test {
protected:
    EndlessMissionsTest() {
        level = engine::GameObject::Create("Level")->AddComponent<LevelController>();
        level->ResetData();
        points = engine::GameObject::Create("Points")->AddComponent<EndlessPointManager>();
        missions = engine::GameObject::Create("Missions")->AddComponent<EndlessChallengeManager>();
        // Has to be set before Start, as the first set is drawn there. Four types leave enough for
        // a set of three different ones.
        missions->easyChallenges = {challengeType::frontFlip, challengeType::backFlip, challengeType::wheelie,
                                    challengeType::speed};
    }
    /// Runs the manager's start (its first set is drawn from the shared stream of the session).
    void Start() { world->Tick(Frame); }

    /// Replaces the running set by these tricks (count goals for counted kinds, time or distance for the others).
    void SetOf(std::initializer_list<std::pair<challengeType, float>> tricks) {
        // The old set is dropped together with the counters kept beside it. If they stayed, tricks
        // of the previous set would still be counted in the new one.
        missions->activeChallenges().clear();
        missions->flipChallenges = missions->timeChallenges = missions->distanceChallenges =
            missions->flameWheelChallenges = 0;
        missions->currChallengesCompleted = 0;
        for (const auto& [type, goal] : tricks) {
            // This reference is good only until the next emplace_back, which may move the list, so
            // it is used up within the turn.
            challenge& c = missions->activeChallenges().emplace_back();
            // The one goal goes into the slot its kind reads, and the other two get 0. A frontFlip
            // of 3 becomes (3, 0, 0), an airtime of 2 becomes (0, 2, 0) and a distance of 500
            // becomes (0, 0, 500).
            const bool counted = EndlessTrick::GetIsFlipChallenge(type) || EndlessTrick::GetIsFlameWheelChallenge(type);
            const EndlessTrick& t = c.SetupNewTrick(type, counted ? static_cast<int>(goal) : 0,
                                                    EndlessTrick::GetIsTimeChallengeByChallengeType(type) ? goal : 0,
                                                    EndlessTrick::GetIsDistanceChallenge(type) ? goal : 0, 180);
            missions->AddToTimedChallengesAccordingToBools(t);
        }
    }
    // The index follows the order given to SetOf and is not checked. The first trick stands for
    // the whole challenge, since SetOf gives each just one.
    EndlessTrick& Trick(int i) { return missions->activeChallenges()[static_cast<std::size_t>(i)].GetTrick(0); }
    // The plain driving sample: gas held and every wheel down. Tests change single fields of it to
    // lift a wheel or add speed.
    static Sample Gas() {
        Sample s;
        s.gasDown = true;
        s.frontOnGround = s.rearOnGround = s.anyOnGround = true;
        return s;
    }
    void Hold(const Sample& s, float seconds) {
        // Adding a half rounds to the nearest whole frame, so a product that lands just under a
        // whole number loses none: 0.15 s is 9 frames and 0.25 s is 15.
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) missions->Tick(s, Frame);
    }

    // The fixed seed makes the set drawn at the start the same in every run.
    app::GameSession session{test_support::TestSession{.seed = 7}};
    engine::World* world = &session.World();
    LevelController* level = nullptr;
    EndlessPointManager* points = nullptr;
    EndlessChallengeManager* missions = nullptr;
};

TEST_F(EndlessMissionsTest, EachChallengeComesFromTheEasyPoolAtMultiplierOneAndByTheDrawAbove) {
    Start();
    // Counted kinds only: each draw is the pool's index, then the count goal.
    missions->easyChallengeTypes = {challengeType::frontFlip, challengeType::backFlip, challengeType::doubleFlip};
    missions->hardChallengeTypes = {challengeType::flameWheels, challengeType::doubleFlip};
    struct Case {
        float multiplier;
        std::optional<float> draw;  // the float in [0, 10]; none is asked for at multiplier 1
        bool easy;
    };
    // The easy pool is taken only if the draw is strictly above the multiplier: at 3, a draw of
    // 3.5 is easy, while 2.9 and 3.0 are hard. At 10 even the highest draw is not above it, so the
    // hard pool is certain.
    for (const Case c : {Case{1, std::nullopt, true}, Case{3, 3.5f, true}, Case{3, 2.9f, false}, Case{3, 3.0f, false},
                         Case{10, 10.0f, false}}) {
        SCOPED_TRACE(testing::Message() << "multiplier " << c.multiplier);
        ScriptedDraws draws;
        if (c.draw) draws.Float(*c.draw);
        draws.Int(0).Int(2);  // the first type of the pool, then its count goal
        missions->SetRandom(&draws);
        // Set, amounts and multiplier are put back for each case, so that no earlier challenge
        // weighs on the next draw.
        missions->activeChallenges().clear();
        missions->currentChallengeAmountEasy = missions->currentChallengeAmountHard = 0;
        missions->pointMultiplier = c.multiplier;
        // Both pools are copied before the draw, because the checks compare with how they stood
        // then.
        const std::vector<challengeType> pool = c.easy ? missions->easyChallengeTypes : missions->hardChallengeTypes;
        const std::vector<challengeType> other = c.easy ? missions->hardChallengeTypes : missions->easyChallengeTypes;
        missions->CreateChallenge();
        ASSERT_EQ(missions->activeChallenges().size(), 1u);
        const challengeType drawn = missions->activeChallenges()[0].GetChallengeType(0);
        EXPECT_EQ(drawn, pool.front());
        EXPECT_EQ(c.easy ? missions->hardChallengeTypes : missions->easyChallengeTypes, other)
            << "the other pool is untouched";
        if (c.draw) {
            // The pool's draw has to be the first request, made before the two whole-number draws,
            // and has to span 0 to 10.
            EXPECT_FLOAT_EQ(draws.Requests()[0].a, 0);
            EXPECT_FLOAT_EQ(draws.Requests()[0].b, 10);
        }
        // The script ends with this turn of the loop, so the manager has to let go of it first.
        missions->SetRandom(nullptr);
    }
}

TEST_F(EndlessMissionsTest, NoSetHoldsTwoChallengesOfOneType) {
    Start();
    missions->SetRandom(nullptr);
    EndlessRandom random(11);
    missions->SetRandom(&random);
    for (int set = 0; set < 300; ++set) {
        missions->activeChallenges().clear();
        missions->currentChallengeAmountEasy = missions->currentChallengeAmountHard = 0;
        // Runs through 1 to 10 over and over (set 0 gives 1, set 9 gives 10, set 10 gives 1
        // again), so sets are drawn with different chances of easy and hard.
        missions->pointMultiplier = static_cast<float>(1 + set % 10);
        std::set<challengeType> types;
        for (int i = 0; i < 3; ++i) missions->CreateChallenge();
        // Equal types fall together in the std::set, so a size of three proves both that three
        // challenges were made and that no two are alike.
        for (const challenge& c : missions->activeChallenges()) types.insert(c.GetChallengeType(0));
        ASSERT_EQ(types.size(), 3u) << "set " << set;
    }
}

TEST_F(EndlessMissionsTest, TheTimerAndTheTimedTricksWaitForTheFirstGasPressButFlipsCountBefore) {
    Start();
    SetOf({{challengeType::frontFlip, 3}, {challengeType::airtime, 2}, {challengeType::distance, 500}});
    const float full = missions->currentTime;
    Sample air;  // in the air without gas
    air.x = 40;
    Hold(air, 1);
    // Sixty frames have gone by, yet the time must be exactly the full one, so an exact comparison
    // is right here.
    EXPECT_FLOAT_EQ(missions->currentTime, full);
    EXPECT_FLOAT_EQ(Trick(1).currTime, 0);
    EXPECT_FLOAT_EQ(Trick(2).currDistance, 0);
    // The first argument is false for a front flip and true for a back flip; the second says which
    // flip of the same airtime it is. It counts although gas has not been pressed yet.
    missions->FlipDone(false, 1);
    EXPECT_EQ(Trick(0).currCount, 1);
    Sample gasInAir = air;
    gasInAir.gasDown = true;
    Hold(gasInAir, 1);
    EXPECT_TRUE(missions->gasPressed);
    // The frame of the press only opens the gate. Of the 60 frames held, 59 count, so the timer
    // loses 59/60 s and the airtime gains the same, which is still under its goal of 2.
    EXPECT_NEAR(missions->currentTime, full - 1 + Frame, 1e-4f);
    EXPECT_NEAR(Trick(1).currTime, 1 - Frame, 1e-4f);
}

TEST_F(EndlessMissionsTest, ATrickDoneInTheFrameTheTimeRunsOutDoesNotSaveTheSet) {
    Start();
    // The goal of 0.49 falls between two frames. Half a second is 30 frames, the first spent on
    // the gas press, which leaves 29/60 = 0.483, not yet done; one more gives 0.5 and passes it.
    SetOf({{challengeType::frontFlip, 1}, {challengeType::backFlip, 1}, {challengeType::speed, 0.49f}});
    missions->FlipDone(false, 1);
    missions->FlipDone(true, 1);
    Sample fast = Gas();
    fast.velocity = {40, 0, 0};
    Hold(fast, 0.5f);
    // Less than one step is left, so the next tick ends the time in the very frame that finishes
    // the last trick.
    missions->currentTime = Frame / 2;
    ASSERT_FALSE(Trick(2).completed);
    missions->Tick(fast, Frame);  // the speed trick passes its goal in this frame
    EXPECT_TRUE(missions->activeChallenges().empty());
    EXPECT_EQ(missions->completedChallengesSets, 0);
    EXPECT_FLOAT_EQ(missions->pointMultiplier, 1);
    // A timeout counts only the unfinished tricks as failed. The set is lost all the same: no
    // completed set is added and the multiplier stays at 1.
    EXPECT_EQ(missions->failedChallenges, 0) << "all three were done: none is counted failed";
}

TEST_F(EndlessMissionsTest, AWheelieForgivesAFrontWheelTouchOfUnderTheLeniency) {
    Start();
    struct Case {
        float touch;
        bool keeps;
    };
    // The leniency lies between the two touches: 9 frames with the front wheel down are forgiven,
    // 15 are not.
    for (const Case c : {Case{0.15f, true}, Case{0.25f, false}}) {
        SCOPED_TRACE(c.touch);
        SetOf({{challengeType::wheelie, 5}, {challengeType::frontFlip, 3}, {challengeType::backFlip, 3}});
        // One timer per trick, filled up again for each case, because SetOf leaves them alone and
        // the first touch has used some of the time.
        missions->leniencyTimers.assign(3, missions->leniencyTimeForChallenges);
        Sample wheelie = Gas();
        wheelie.frontOnGround = false;
        Hold(wheelie, 0.5f);
        // Read back instead of worked out, so the check does not depend on a frame lost to the
        // first gas press.
        const float held = Trick(0).currTime;
        Hold(Gas(), c.touch);
        if (c.keeps) {
            // A forgiven touch pauses the trick: its time neither grows nor drops.
            EXPECT_FLOAT_EQ(Trick(0).currTime, held);
        } else {
            EXPECT_FLOAT_EQ(Trick(0).currTime, 0);
        }
    }
}

TEST_F(EndlessMissionsTest, AirtimeRestartsOnTheFirstFrameWithAWheelDown) {
    Start();
    SetOf({{challengeType::airtime, 3}, {challengeType::frontFlip, 3}, {challengeType::backFlip, 3}});
    Sample air;
    air.gasDown = true;
    Hold(air, 1);
    // One second held gives 59/60 s, as the frame of the press does not count, hence the lower
    // bound of 0.9.
    EXPECT_GT(Trick(0).currTime, 0.9f);
    Sample touch = air;
    // One wheel is enough. The sample carries the wheel and the any-wheel flag separately, so both
    // are set to agree.
    touch.rearOnGround = touch.anyOnGround = true;
    // A single frame on the ground clears the time; unlike the wheelie, airtime has no leniency.
    missions->Tick(touch, Frame);
    EXPECT_FLOAT_EQ(Trick(0).currTime, 0);
}

TEST_F(EndlessMissionsTest, TheSecondFlipOfAnAirtimeCountsForTheDoubleAndForItsDirection) {
    Start();
    SetOf({{challengeType::frontFlip, 3}, {challengeType::doubleFlip, 1}, {challengeType::tripleFlip, 1}});
    missions->FlipDone(false, 1);
    // The second flip counts twice over: it brings the front flips to 2 of 3 and finishes the
    // double.
    missions->FlipDone(false, 2);
    EXPECT_EQ(Trick(0).currCount, 2);
    EXPECT_TRUE(Trick(1).completed);
    EXPECT_FALSE(Trick(2).completed);
    // Double and triple ask for exactly the second and the third flip, not for at least that many.
    // As a back flip it leaves the front flips alone too.
    missions->FlipDone(true, 4);  // a fourth flip is neither double nor triple
    EXPECT_FALSE(Trick(2).completed);
    missions->FlipDone(true, 3);
    EXPECT_TRUE(Trick(2).completed);
    EXPECT_EQ(missions->currChallengesCompleted, 2);
}

TEST_F(EndlessMissionsTest, AFinishedSetRaisesTheMultiplierUpToTheCapAndAFailedOneResetsIt) {
    Start();
    // Opens the gate by hand, so that no frame is lost to the first press.
    missions->gasPressed = true;
    for (int set = 0; set < 11; ++set) {
        SetOf({{challengeType::frontFlip, 1}, {challengeType::backFlip, 1}, {challengeType::doubleFlip, 1}});
        missions->FlipDone(false, 1);
        // Finishes two tricks at once, the back flip and the double. The tick that follows lets
        // the manager close the set before SetOf puts in the next.
        missions->FlipDone(true, 2);
        missions->Tick(Gas(), Frame);
    }
    EXPECT_FLOAT_EQ(missions->pointMultiplier, 10);
    EXPECT_FLOAT_EQ(points->pointMultiplier, 10) << "every change goes to the score";
    // The cap holds the multiplier alone; finished sets are still counted beyond it.
    EXPECT_EQ(missions->completedChallengesSets, 11);
    SetOf({{challengeType::frontFlip, 1}, {challengeType::backFlip, 3}, {challengeType::doubleFlip, 1}});
    // Finishes only the front flip. The back flips and the double stay open, which makes the two
    // failures expected below.
    missions->FlipDone(false, 1);
    missions->currentTime = Frame / 2;
    missions->Tick(Gas(), Frame);
    EXPECT_FLOAT_EQ(missions->pointMultiplier, 1);
    EXPECT_EQ(missions->failedChallenges, 2);
    // The next set comes a second later, with a full timer.
    Hold(Gas(), 1.1f);
    EXPECT_EQ(missions->activeChallenges().size(), 3u);
    // The 1.1 s held cover the one-second wait, and the new set has then run for about a tenth of
    // a second at most, within the 0.2 allowed.
    EXPECT_NEAR(missions->currentTime, missions->completionTime, 0.2f);
}

TEST_F(EndlessMissionsTest, WithTheDeathOptionASetHas120SecondsAndATimeoutKillsTheCar) {
    // Set before Start, because the set's time is chosen there.
    missions->challengeDeathSystem = true;
    engine::GameObject* car = engine::GameObject::Create("Car");
    // The object is switched off before the controller is added, so the car does not start
    // running; the test needs only its alive flag.
    car->SetActive(false);
    auto* controller = car->AddComponent<CarController>();
    controller->IsPlayer = true;
    // The level has to know the car, as this is the one the timeout is expected to kill.
    level->SetCar(controller);
    Start();
    EXPECT_FLOAT_EQ(missions->currentTime, 120);
    missions->gasPressed = true;
    missions->currentTime = Frame / 2;
    missions->Tick(Gas(), Frame);
    EXPECT_FALSE(controller->IsAlive);
}

TEST_F(EndlessMissionsTest, DrawnGoalsGoToTheNearestTenthOrUnitWithHalvesToEven) {
    Start();
    struct Case {
        challengeType type;
        float draw;
        float goal;
    };
    missions->easyChallenges = {challengeType::wheelie, challengeType::distance};
    // All four draws are exact halves in binary, so they are true ties: 0.25 is 2.5 tenths and
    // goes to 2, 0.75 is 7.5 and goes to 8. Rounding halves up would give 0.3 and 501 for the
    // first and third cases.
    for (const Case c : {Case{challengeType::wheelie, 0.25f, 0.2f}, Case{challengeType::wheelie, 0.75f, 0.8f},
                         Case{challengeType::distance, 500.5f, 500}, Case{challengeType::distance, 501.5f, 502}}) {
        SCOPED_TRACE(c.draw);
        // With one type in the pool, the index 0 scripted below can pick nothing else.
        missions->easyChallengeTypes = {c.type};
        missions->activeChallenges().clear();
        missions->currentChallengeAmountEasy = 0;
        // At multiplier 1 no float is drawn to choose the pool, so the script holds just the index
        // and then the goal.
        missions->pointMultiplier = 1;
        ScriptedDraws draws;
        draws.Int(0).Float(c.draw);
        missions->SetRandom(&draws);
        missions->CreateChallenge();
        const EndlessTrick& t = missions->activeChallenges()[0].GetTrick(0);
        EXPECT_FLOAT_EQ(c.type == challengeType::distance ? t.goalDistance : t.goalTime, c.goal);
        missions->SetRandom(nullptr);
    }
}

}  // namespace
