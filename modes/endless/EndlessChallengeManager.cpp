/*
 * Runs a cycle of trick sets: Start draws the first one, and Tick then decides when a set is won,
 * lost or followed by another. Update samples the car and passes the sample to Tick, which
 * measures timed and distance tricks, while flips and flame wheels come in through FlipDone and
 * FlameWheelDone. Gate counters hold the open tricks per category: CreateChallenge raises them,
 * CountCompleted lowers them and ClearSet zeroes them. The multiplier steers the draw between the
 * easy and hard pools, and PushMultiplier has to follow each change of it.
 */
#include "modes/endless/EndlessChallengeManager.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "core/FailReason.h"
#include "core/LocalDataManager.h"
#include "core/MyLog.h"
#include "core/SoundController.h"
#include "engine/math/Mathf.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Text.h"
#include "level/LevelController.h"
#include "modes/endless/EndlessChallengeDataSO.h"
#include "modes/endless/EndlessChallengeUiHandler.h"
#include "modes/endless/EndlessPointManager.h"
#include "modes/endless/EndlessStatsManager.h"
#include "ui/AnimatedMessage.h"
#include "ui/DisplayTextUI.h"
#include "ui/GameUI.h"
#include "ui/PfRes.h"
#include "vehicles/CarController.h"
#include "vehicles/ILevelPath.h"

EndlessChallengeManager* EndlessChallengeManager::Instance = nullptr;

namespace {

// Halves go to the even neighbour, as everywhere in the endless figures.
float ToTenth(float v) { return static_cast<float>(std::nearbyint(static_cast<double>(v) * 10.0) / 10.0); }

bool Has(const std::vector<challengeType>& list, challengeType t) {
    return std::find(list.begin(), list.end(), t) != list.end();
}

EndlessChallengeUiHandler* Hud() { return EndlessChallengeUiHandler::Instance; }

/// The message without its data: a named empty string, so that picking between it and the data's text copies
/// neither.
const std::string& NoMessage() {
    static const std::string none;
    return none;
}

}  // namespace

void EndlessChallengeManager::Describe(engine::Fields<EndlessChallengeManager>& f) {
    f("endlessChallengeDataSO", &EndlessChallengeManager::endlessChallengeDataSO);
    f("easyChallenges", &EndlessChallengeManager::easyChallenges);
    f("hardChallenges", &EndlessChallengeManager::hardChallenges);
    f("amountOfChallenges", &EndlessChallengeManager::amountOfChallenges);
    f("completionTime", &EndlessChallengeManager::completionTime);
    f("multiplierCap", &EndlessChallengeManager::multiplierCap);
    f("minAmountFlips", &EndlessChallengeManager::minAmountFlips);
    f("maxAmountFlips", &EndlessChallengeManager::maxAmountFlips);
    f("minAmountDoubleFlips", &EndlessChallengeManager::minAmountDoubleFlips);
    f("maxAmountDoubleFlips", &EndlessChallengeManager::maxAmountDoubleFlips);
    f("minWheelieTime", &EndlessChallengeManager::minWheelieTime);
    f("maxWheelieTime", &EndlessChallengeManager::maxWheelieTime);
    f("minAirTime", &EndlessChallengeManager::minAirTime);
    f("maxAirTime", &EndlessChallengeManager::maxAirTime);
    f("minSpeedTime", &EndlessChallengeManager::minSpeedTime);
    f("maxSpeedTime", &EndlessChallengeManager::maxSpeedTime);
    f("minStayGroundTime", &EndlessChallengeManager::minStayGroundTime);
    f("maxStayGroundTime", &EndlessChallengeManager::maxStayGroundTime);
    f("minHoldAngleTime", &EndlessChallengeManager::minHoldAngleTime);
    f("maxHoldAngleTime", &EndlessChallengeManager::maxHoldAngleTime);
    f("minDistanceToTravel", &EndlessChallengeManager::minDistanceToTravel);
    f("maxDistanceToTravel", &EndlessChallengeManager::maxDistanceToTravel);
    f("minFlameWheels", &EndlessChallengeManager::minFlameWheels);
    f("maxFlameWheels", &EndlessChallengeManager::maxFlameWheels);
    f("speedChallengeSpeed", &EndlessChallengeManager::speedChallengeSpeed);
    f("leniencyTimeForChallenges", &EndlessChallengeManager::leniencyTimeForChallenges);
    f("challengeDeathSystem", &EndlessChallengeManager::challengeDeathSystem);
    f.Method("CompleteAllChallenges", &EndlessChallengeManager::CompleteAllChallenges);
}

void EndlessChallengeManager::Awake() {
    Instance = this;
    ownRandom_.Seed(EndlessRandom::SeedOf(EndlessRandom::Stream::Missions));
}

void EndlessChallengeManager::OnDestroy() {
    // Cleared only while it still points here, so a manager that woke later keeps its own
    // registration.
    if (Instance == this) Instance = nullptr;
    // The HUD was instantiated under the GameUI transform, not under this object, so it has to be
    // destroyed explicitly.
    if (engine::GameObject* hud = hud_.Get()) engine::World::Current().Destroy(hud);
    if (LevelController::Instance) MyLog::Info("===> [EndlessChallengeManager] destroyed");
}

// Walks the kinds rather than the list, so a duplicate counts once: an easy list of wheelie,
// wheelie and speed gives 2, which is too few for a set of 3. Without the data asset no kind
// counts as banned.
bool EndlessChallengeManager::EasyListSound() const {
    const EndlessChallengeDataSO* data = endlessChallengeDataSO.Get();
    int usable = 0;
    for (int t = 0; t < ChallengeTypeCount; ++t) {
        const auto type = static_cast<challengeType>(t);
        if (Has(easyChallenges, type) && !(data && data->IsBanned(type))) ++usable;
    }
    return usable >= amountOfChallenges;
}

void EndlessChallengeManager::Start() {
    if (GameUI* ui = GameUI::Instance) {
        if (Common::PfRes* res = Common::PfRes::Instance) {
            if (engine::Template* t = res->pf_EndlessChallengeUiHandler.Get())
                hud_ = engine::World::Current().Instantiate(*t, &ui->transform());
        }
    }
    // Has to come after the HUD is instantiated, because it collects the text widgets below hud_.
    WarmGlyphs();
    if (LevelController* level = LevelController::Instance) {
        playerCar_ = level->PlayerCar.Get();
        // The car may be set or replaced after this point, so the reference is read again from the
        // level each time the event fires.
        carSet_ = level->OnPlayerCarSet.Add([this] {
            if (LevelController::Instance) playerCar_ = LevelController::Instance->PlayerCar.Get();
        });
        finished_ = level->OnGameFinished.Add([this] { RunEnd(); });
    }
    // Only logged: the run goes on, and CreateChallenge copes with a short pool by repeating a
    // kind.
    if (!EasyListSound()) MyLog::Error("EndlessChallengeManager: the easy list names fewer than three usable tricks");
    const EndlessChallengeDataSO* data = endlessChallengeDataSO.Get();
    easyChallengeTypes.clear();
    hardChallengeTypes.clear();
    // Sorts each kind that is not banned into exactly one pool. A kind the easy list does not name
    // goes to the hard pool.
    for (int t = 0; t < ChallengeTypeCount; ++t) {
        const auto type = static_cast<challengeType>(t);
        if (data && data->IsBanned(type)) continue;
        (Has(easyChallenges, type) ? easyChallengeTypes : hardChallengeTypes).push_back(type);
    }
    completedChallengesSets = 0;
    completedChallenges = 0;
    failedChallenges = 0;
    PushMultiplier();
    currChallengesCompleted = 0;
    leniencyTimers.clear();
    // The clamp matters because a negative count cast to an unsigned size would ask reserve for an
    // enormous amount.
    const auto sets = static_cast<std::size_t>(std::max(amountOfChallenges, 0));
    MissionHandler.activeChallenges.reserve(sets);
    MissionHandler.spare.reserve(sets);
    // The first set is drawn here without the one-second pause. With the multiplier at its initial
    // 1, all of its kinds come from the easy pool.
    for (int i = 0; i < amountOfChallenges; ++i) {
        leniencyTimers.push_back(leniencyTimeForChallenges);
        CreateChallenge();
    }
    // Doubled in place and before the clock is filled, so 60 seconds become 120 for this set and
    // for later ones, and the HUD timer gets the same total.
    if (challengeDeathSystem) completionTime *= 2;
    currentTime = completionTime;
    if (EndlessChallengeUiHandler* hud = Hud()) {
        hud->ResetChallengeUIsForNewChallenges();
        hud->SetUpForNewChallenges(activeChallenges());
        hud->UpdateStuntsDoneAmount(0, amountOfChallenges);
        hud->UpdateMissionNumber(completedChallengesSets + 1);
    }
    ChallengeSetsCreated += 1;
    // Raised last: Update does nothing before the pools, the first set and the clock are ready.
    started_ = true;
}

// Draws a kind, then its goal, and opens the matching gate. The chance of a hard kind grows with
// the multiplier: at 3, a draw from 0 to 10 exceeds it about seven times in ten and stays easy,
// while at 10 it cannot exceed it. At 1, or without hard kinds, the test short-circuits and takes
// no number from the random stream.
void EndlessChallengeManager::CreateChallenge() {
    const bool easy = pointMultiplier == 1 || hardChallengeTypes.empty() || random_->Range(0.f, 10.f) > pointMultiplier;
    std::vector<challengeType>& pool = easy ? easyChallengeTypes : hardChallengeTypes;
    int& taken = easy ? currentChallengeAmountEasy : currentChallengeAmountHard;
    // Nothing is added for an empty pool, so the set then stays shorter than amountOfChallenges.
    if (pool.empty()) return;
    const int n = static_cast<int>(pool.size());
    // A pool smaller than a set repeats its first kind: the range is empty then.
    const int index = n - taken > 0 ? random_->Range(0, n - taken) : 0;
    const challengeType type = pool[static_cast<std::size_t>(index)];
    // A drawn kind moves to the back, and the next draw leaves out the last "taken" entries, so a
    // set does not repeat a kind while the pool lasts. From A, B, C, D, index 1 gives A, C, D, B;
    // with taken at 1 the next index runs from 0 to 2 and cannot reach B.
    pool.erase(pool.begin() + index);
    pool.push_back(type);
    taken += 1;

    challenge& c = MissionHandler.Add();
    int count = 0;
    float time = 0;
    float dist = 0;
    float angle = 0;
    switch (type) {
        case challengeType::frontFlip:
        case challengeType::backFlip:
            // The integer range leaves out its upper end, hence the added 1: limits of 3 and 5 can
            // give 3, 4 or 5.
            count = random_->Range(minAmountFlips, maxAmountFlips + 1);
            break;
        case challengeType::doubleFlip:
            count = random_->Range(minAmountDoubleFlips, maxAmountDoubleFlips + 1);
            break;
        case challengeType::tripleFlip:
            count = 1;
            break;
        case challengeType::flameWheels:
            count = random_->Range(minFlameWheels, maxFlameWheels + 1);
            break;
        case challengeType::wheelie:
            // Time goals are kept to one decimal: a draw of 0.4372 becomes 0.4.
            time = ToTenth(random_->Range(minWheelieTime, maxWheelieTime));
            break;
        case challengeType::speed:
            time = ToTenth(random_->Range(minSpeedTime, maxSpeedTime));
            break;
        case challengeType::airtime:
            time = ToTenth(random_->Range(minAirTime, maxAirTime));
            break;
        case challengeType::stayGrounded:
            time = ToTenth(random_->Range(minStayGroundTime, maxStayGroundTime));
            break;
        case challengeType::holdAngle:
            time = ToTenth(random_->Range(minHoldAngleTime, maxHoldAngleTime));
            // The aim is an angle from the level's forward direction; 180 means the car's forward
            // vector points the opposite way. TimedChecks accepts a band around it.
            angle = 180;
            break;
        case challengeType::distance:
            // Rounded to a whole number, so the integer cast in the row's text shows the goal
            // exactly.
            dist = static_cast<float>(std::nearbyint(random_->Range(minDistanceToTravel, maxDistanceToTravel)));
            break;
    }
    const EndlessTrick& trick = c.SetupNewTrick(type, count, time, dist, angle);
    AddToTimedChallengesAccordingToBools(trick);
    // The distance starts from where the car is now. With an older position left in distanceLastX,
    // the first check would credit ground covered before the trick existed.
    if (trick.isDistanceChallenge) {
        const CarController* car = playerCar_.Get();
        distanceLastX = car ? car->transform().Position().x : 0.f;
    }
}

// The flags decide which gates open. A gate counts tricks, not challenges, so a challenge with two
// timed tricks has to add 2.
void EndlessChallengeManager::AddToTimedChallengesAccordingToBools(const EndlessTrick& trick) {
    if (trick.isFlipChallenge) flipChallenges += 1;
    if (trick.isTimeChallenge) timeChallenges += 1;
    if (trick.isDistanceChallenge) distanceChallenges += 1;
    if (trick.isFlameWheelChallenge) flameWheelChallenges += 1;
}

// Without a car the defaults are returned: nothing on the ground, no gas and no velocity.
EndlessChallengeManager::CarSample EndlessChallengeManager::Sample() const {
    CarSample s;
    const CarController* car = playerCar_.Get();
    if (!car) return s;
    s.gasDown = car->IsGasDown();
    s.frontOnGround = car->IsFrontWheelOnGround();
    s.rearOnGround = car->IsRearWheelOnGround();
    s.anyOnGround = car->IsAnyWheelOnGround();
    s.alive = car->IsAlive;
    s.velocity = car->Velocity();
    s.forward = car->transform().Forward();
    if (ILevelPath* path = ILevelPath::Instance) {
        const engine::Vector3 f = path->LevelForwardDirection();
        // A zero direction has no angle to anything, so the default along x is kept for the
        // holdAngle test.
        if (f.SqrMagnitude() > 0) s.levelForward = f;
    }
    s.x = car->transform().Position().x;
    return s;
}

void EndlessChallengeManager::Update() {
    // Without a car nothing advances, neither the set's clock nor the pause before the next set.
    if (!started_ || !playerCar_.Get()) return;
    Tick(Sample(), engine::Time::DeltaTime());
}

// The order is fixed: pending countdowns, the gas latch, the checks, the clock and then the
// verdict. The clock is tested before completion, so a set whose last trick finishes in the very
// frame the time reaches 0 counts as failed.
void EndlessChallengeManager::Tick(const CarSample& car, float dt) {
    // A negative value means that no countdown is running. Both countdowns stand ahead of the gas
    // test and so do not depend on it.
    if (nextSetIn_ >= 0) {
        nextSetIn_ -= dt;
        if (nextSetIn_ < 0) BeginSet();
    }
    if (creatingEndsIn_ >= 0) {
        creatingEndsIn_ -= dt;
        if (creatingEndsIn_ < 0) creatingChallenges = false;
    }
    // The frame that first sees the gas only sets the latch; the clock and the checks begin with
    // the following frame. Letting go of the gas later does not stop them.
    if (!gasPressed) {
        if (car.gasDown) gasPressed = true;
        return;
    }
    std::vector<challenge>& set = activeChallenges();
    // Judged only when complete. Otherwise an empty set would leave allDone true and be rewarded.
    if (static_cast<int>(set.size()) == amountOfChallenges) {
        TimedChecks(car, dt);
        DistanceChecks(car);
        currentTime -= dt;
        if (EndlessChallengeUiHandler* hud = Hud()) hud->UpdateChallengeTimer(currentTime, completionTime);
        if (currentTime <= 0) {
            SetFailed();
            return;
        }
        bool allDone = true;
        for (challenge& c : set) {
            // A combo is reset while a wheel touches the ground, and before the done test, so the
            // verdict reads its state after the reset.
            if (c.IsMultiChallenge && car.anyOnGround) c.ResetChallenge(this);
            if (!c.IsChallengeDone()) allDone = false;
        }
        if (allDone) SetCompleted();
    } else if (set.empty() && !creatingChallenges) {
        // The flag keeps this branch from running again in the next frame. Without it the pause
        // would be set back to one second each time and never run out. It drops 0.2 seconds after
        // BeginSet.
        creatingChallenges = true;
        nextSetIn_ = 1.0f;
    }
}

// Every finished trick lowers its category's gate, but the challenge totals rise only with the
// last one. In a challenge of two tricks the first call changes just the gate, and the second also
// adds 1 to both totals. Callers skip completed tricks, so none is counted twice.
void EndlessChallengeManager::CountCompleted(challenge& c, EndlessTrick& t, int& gate) {
    t.completed = true;
    gate -= 1;
    if (c.IsChallengeDone()) {
        completedChallenges += 1;
        currChallengesCompleted += 1;
    }
}

// The index is both the challenge's place in the set and its HUD row, and it is not range-checked.
// With text false only the sliders move and the labels stay as they were.
void EndlessChallengeManager::RefreshRow(int index, bool text) {
    EndlessChallengeUiHandler* hud = Hud();
    if (!hud) return;
    challenge& c = activeChallenges()[static_cast<std::size_t>(index)];
    for (const EndlessTrick& t : c.tricks) hud->UpdateSlider(t, index);
    if (text) {
        hud->UpdateChallenge(c, index);
        hud->UpdateStuntsDoneAmount(currChallengesCompleted, amountOfChallenges);
    }
}

// Adds frame time to each open timed trick while its condition holds. When it breaks, the time
// gathered so far survives a short grace period, except for airtime.
void EndlessChallengeManager::TimedChecks(const CarSample& car, float dt) {
    if (timeChallenges <= 0) return;
    const float speed = car.velocity.Magnitude();
    std::vector<challenge>& set = activeChallenges();
    for (std::size_t i = 0; i < set.size(); ++i) {
        challenge& c = set[i];
        bool lenient = false;
        bool touched = false;
        for (EndlessTrick& t : c.tricks) {
            // A trick completed earlier is left alone, so losing its condition afterwards does not
            // take it back.
            if (!t.isTimeChallenge || t.completed) continue;
            touched = true;
            bool holds = false;
            switch (t.type) {
                case challengeType::wheelie:
                    holds = car.rearOnGround && !car.frontOnGround;
                    break;
                case challengeType::speed:
                    holds = speed > speedChallengeSpeed;
                    break;
                case challengeType::stayGrounded:
                    // Needs movement as well as contact: at a speedChallengeSpeed of 30 the car
                    // has to be faster than 6, so standing still earns nothing.
                    holds = (car.frontOnGround || car.rearOnGround) && speed > speedChallengeSpeed / 5;
                    break;
                case challengeType::holdAngle: {
                    float angle = engine::Vector3::Angle(car.forward, car.levelForward);
                    // Angle gives only 0 to 180, so the height of the forward vector supplies the
                    // sign. Straight up stays 90, while straight down becomes -90 and then 270.
                    if (car.forward.y <= 0) angle = -angle;
                    if (angle < 0) angle += 360;
                    // With an aim of 180 this accepts angles strictly between 145 and 215.
                    holds = std::fabs(t.aimedAngle - angle) < 35;
                    break;
                }
                case challengeType::airtime:
                    holds = !car.anyOnGround;
                    break;
                default:
                    break;
            }
            // The grace belongs to the row, not to the trick, so several timed tricks in one
            // challenge draw on the same timer.
            float& timer = leniencyTimers[i];
            if (holds) {
                t.currTime += dt;
                // Any frame that holds refills the whole grace, so separate short slips do not add
                // up.
                timer = leniencyTimeForChallenges;
            } else if (t.type == challengeType::airtime) {
                // Airtime has no grace: one frame with a wheel on the ground starts it again from
                // zero.
                t.currTime = 0;
            } else {
                timer -= dt;
                // With a grace of 0.2 and frames of 0.1, the first bad frame leaves 0.1 and keeps
                // the time; the second leaves nothing and the time is lost.
                if (timer > 0) {
                    // For these kinds the labels are not redrawn during the grace, only the
                    // sliders.
                    lenient = t.type == challengeType::wheelie || t.type == challengeType::speed ||
                              t.type == challengeType::stayGrounded;
                } else {
                    t.currTime = 0;
                }
            }
            // Strictly greater: a time exactly on the goal needs one more frame, unlike the count
            // and distance goals.
            if (t.currTime > t.goalTime) CountCompleted(c, t, timeChallenges);
        }
        if (touched) RefreshRow(static_cast<int>(i), !lenient);
    }
}

// Sums the signed change in x from frame to frame, so driving back takes distance away: from 100
// to 112.5 adds 12.5, and going back to 110 subtracts 2.5.
void EndlessChallengeManager::DistanceChecks(const CarSample& car) {
    if (distanceChallenges <= 0) return;
    std::vector<challenge>& set = activeChallenges();
    for (std::size_t i = 0; i < set.size(); ++i) {
        bool touched = false;
        for (EndlessTrick& t : set[i].tricks) {
            if (!t.isDistanceChallenge || t.completed) continue;
            touched = true;
            t.currDistance += car.x - distanceLastX;
            // The base moves along with the car. SetDistanceXOnTeleport shifts it as well, so that
            // a jump in position is not counted as driving.
            distanceLastX = car.x;
            if (t.currDistance >= t.goalDistance) CountCompleted(set[i], t, distanceChallenges);
        }
        if (touched) RefreshRow(static_cast<int>(i), true);
    }
}

// One flip can serve several tricks: a backflip with consecutive at 2 adds 1 to an open backFlip
// and 1 to an open doubleFlip. Double and triple need exactly 2 and 3, in either direction. A set
// finished here is only noticed by the next Tick that reaches its verdict.
void EndlessChallengeManager::FlipDone(bool backflip, int consecutive) {
    std::vector<challenge>& set = activeChallenges();
    if (set.empty() || flipChallenges <= 0) return;
    for (std::size_t i = 0; i < set.size(); ++i) {
        bool counted = false;
        bool any = false;
        for (EndlessTrick& t : set[i].tricks) {
            if (!t.isFlipChallenge || t.completed) continue;
            any = true;
            const bool counts = (t.type == challengeType::backFlip && backflip) ||
                                (t.type == challengeType::frontFlip && !backflip) ||
                                (t.type == challengeType::doubleFlip && consecutive == 2) ||
                                (t.type == challengeType::tripleFlip && consecutive == 3);
            if (!counts) continue;
            counted = true;
            t.currCount += 1;
            if (t.currCount >= t.goalCount) CountCompleted(set[i], t, flipChallenges);
        }
        // A flip that matched nothing in this row redraws just the sliders.
        if (any) RefreshRow(static_cast<int>(i), counted);
    }
}

// Each call adds 1 to every open flame wheel trick; as with flips, the set itself is closed by
// Tick.
void EndlessChallengeManager::FlameWheelDone() {
    std::vector<challenge>& set = activeChallenges();
    if (set.empty() || flameWheelChallenges <= 0) return;
    for (std::size_t i = 0; i < set.size(); ++i) {
        bool any = false;
        for (EndlessTrick& t : set[i].tricks) {
            if (!t.isFlameWheelChallenge || t.completed) continue;
            any = true;
            t.currCount += 1;
            if (t.currCount >= t.goalCount) CountCompleted(set[i], t, flameWheelChallenges);
        }
        if (any) RefreshRow(static_cast<int>(i), true);
    }
}

void EndlessChallengeManager::ClearSet() {
    MissionHandler.Clear();
    // With nothing marked as taken, the next set may draw from the whole pool again, in the order
    // the earlier draws left it.
    currentChallengeAmountEasy = 0;
    currentChallengeAmountHard = 0;
    // Nothing is open any more: the gates close with the set.
    flipChallenges = timeChallenges = distanceChallenges = flameWheelChallenges = 0;
}

// Only clears the set and rewards it. The next Tick finds the set empty and starts the pause
// before a new one.
void EndlessChallengeManager::SetCompleted() {
    if (SoundController::Instance) SoundController::Instance->PlayEndlessChallengeSetCompletedSound();
    ClearSet();
    // Held at the cap: 9 goes to 10, and with a cap of 10 it then stays there.
    pointMultiplier = std::min(pointMultiplier + 1, multiplierCap);
    // Kept apart from the current multiplier, which falls back to 1 on a failure, because RunEnd
    // stores the best value reached.
    bestPointMultiplierDuringThisRun = std::max(bestPointMultiplierDuringThisRun, pointMultiplier);
    completedChallengesSets += 1;
    PushMultiplier();
    if (EndlessChallengeUiHandler* hud = Hud()) hud->ChallengesDoneAnimation();
    const EndlessChallengeDataSO* data = endlessChallengeDataSO.Get();
    ShowMessage(data ? data->endlessChallengeSetCompletedString : NoMessage());
}

void EndlessChallengeManager::SetFailed() {
    if (SoundController::Instance) SoundController::Instance->PlayEndlessChallengeFailedSound();
    // Has to run before ClearSet, which removes the challenges being counted. Those already done
    // are not failures, even though the set is lost.
    for (const challenge& c : activeChallenges())
        if (!c.IsChallengeDone()) failedChallenges += 1;
    ClearSet();
    pointMultiplier = 1;
    PushMultiplier();
    if (EndlessChallengeUiHandler* hud = Hud()) hud->ChallengesDoneAnimation();
    const EndlessChallengeDataSO* data = endlessChallengeDataSO.Get();
    ShowMessage(data ? data->endlessChallengeFailedString : NoMessage());
    // The car dies last, with the set cleared and the multiplier back at 1. A new life that
    // follows before the next draw finds no open challenge and adds no second failure.
    if (challengeDeathSystem)
        if (CarController* car = playerCar_.Get()) car->SetDead(FailReason::KillZoned);
}

// Ends the set as SetFailed does, but without the failure sound and without killing the car, and
// it also cancels pending countdowns.
void EndlessChallengeManager::ResetMissionOnNewLife() {
    for (const challenge& c : activeChallenges())
        if (!c.IsChallengeDone()) failedChallenges += 1;
    ClearSet();
    pointMultiplier = 1;
    PushMultiplier();
    const EndlessChallengeDataSO* data = endlessChallengeDataSO.Get();
    ShowMessage(data ? data->endlessMissionResetOnNewLifeString : NoMessage());
    if (EndlessChallengeUiHandler* hud = Hud()) hud->ChallengesDoneAnimation();
    // A set already being drawn is dropped: the new life's set comes a full second later.
    nextSetIn_ = -1;
    creatingEndsIn_ = -1;
    // Lets the next Tick that finds the set empty start a fresh pause. Were the flag left up with
    // both countdowns off, nothing in Tick would lower it and no further set would come.
    creatingChallenges = false;
}

void EndlessChallengeManager::BeginSet() {
    currChallengesCompleted = 0;
    for (int i = 0; i < amountOfChallenges; ++i) {
        // Adds timers if amountOfChallenges has grown since Start; TimedChecks indexes this list
        // by row without checking.
        if (static_cast<int>(leniencyTimers.size()) <= i) leniencyTimers.push_back(0);
        leniencyTimers[static_cast<std::size_t>(i)] = leniencyTimeForChallenges;
        CreateChallenge();
    }
    ChallengeSetsCreated += 1;
    // The rows are filled from the set, so this has to follow the draws above.
    if (EndlessChallengeUiHandler* hud = Hud()) {
        hud->ResetChallengeUIsForNewChallenges();
        hud->SetUpForNewChallenges(activeChallenges());
        hud->UpdateStuntsDoneAmount(0, amountOfChallenges);
        hud->UpdateMissionNumber(completedChallengesSets + 1);
    }
    currentTime = completionTime;
    if (EndlessChallengeUiHandler* hud = Hud()) hud->ChallengesAppearAnimation();
    // Keeps creatingChallenges up a little longer, until Tick has counted this down.
    creatingEndsIn_ = 0.2f;
}

// Marks the tricks directly instead of going through CountCompleted, so the gates stay open until
// ClearSet zeroes them. Challenges already done are skipped to keep the totals right, and the set
// is closed by a later Tick.
void EndlessChallengeManager::CompleteAllChallenges() {
    for (challenge& c : activeChallenges()) {
        if (c.IsChallengeDone()) continue;
        for (EndlessTrick& t : c.tricks) t.completed = true;
        completedChallenges += 1;
        currChallengesCompleted += 1;
    }
}

void EndlessChallengeManager::PushMultiplier() {
    if (EndlessPointManager* points = EndlessPointManager::Instance) points->ChangePointMultiplier(pointMultiplier);
}

// Builds one string with the characters the run may show, gathers the text widgets that may show
// them, and passes the whole string to each.
void EndlessChallengeManager::WarmGlyphs() {
    // Numbers in every form the HUD writes them, and every text of the settings.
    std::string all = "0123456789,./:+-Xsm 连击挑战已完成新";
    if (const EndlessChallengeDataSO* data = endlessChallengeDataSO.Get()) {
        for (const std::vector<std::string>* list : {&data->ChallengeNames, &data->EndlessBiomeNames})
            for (const std::string& s : *list) all += s;
        for (const std::string* s : {&data->endlessChallengePartCompletedString,
                                     &data->endlessChallengeSetCompletedString, &data->endlessChallengeFailedString,
                                     &data->endlessMissionResetOnNewLifeString, &data->endlessBiomeGenericName})
            all += *s;
        // The fixed words around the biome name, as EndlessChallengeUI::BiomeTitle writes them.
        all += "已到达";
    }
    std::vector<engine::Text*> texts;
    if (engine::GameObject* hud = hud_.Get()) hud->GetComponentsInChildren(texts, true);
    if (const GameUI* ui = GameUI::Instance) {
        std::vector<engine::Text*> more;
        for (engine::Component* c :
             {static_cast<engine::Component*>(ui->animatedMessageInGame.Get()),
              static_cast<engine::Component*>(ui->gameObject().GetComponentInChildren<DisplayTextUI>(true))}) {
            // Either root can be absent and is then left out.
            if (!c) continue;
            c->gameObject().GetComponentsInChildren(more, true);
            texts.insert(texts.end(), more.begin(), more.end());
        }
    }
    for (engine::Text* t : texts) t->WarmGlyphs(all);
    // The banner's texts get room for the longest message at once: showing one later copies into it.
    if (const GameUI* ui = GameUI::Instance; ui && ui->animatedMessageInGame.Get()) {
        // Counted in bytes, as std::string does, so it can be given straight to reserve.
        std::size_t longest = 0;
        if (const EndlessChallengeDataSO* data = endlessChallengeDataSO.Get()) {
            for (const std::string& s : data->EndlessBiomeNames) longest = std::max(longest, s.size());
            for (const std::string* s :
                 {&data->endlessChallengePartCompletedString, &data->endlessChallengeSetCompletedString,
                  &data->endlessChallengeFailedString, &data->endlessMissionResetOnNewLifeString})
                longest = std::max(longest, s->size());
            // The biome heading is joined from the generic name and fixed words, so its length is
            // the sum of both parts.
            longest = std::max(longest, data->endlessBiomeGenericName.size() + std::string_view("新  已到达:").size());
        }
        std::vector<engine::Text*> banner;
        ui->animatedMessageInGame->gameObject().GetComponentsInChildren(banner, true);
        // Changes only the capacity; the text now in the banner stays.
        for (engine::Text* t : banner) t->text.reserve(longest);
    }
}

void EndlessChallengeManager::ShowMessage(const std::string& text) {
    if (GameUI* ui = GameUI::Instance) ui->ShowInGameAnimatedMessage("", text);
}

// Runs when the level reports the game finished. The stats receive this run's totals, while the
// store keeps records: each is written as the larger of old and new, so a stored 12 survives a run
// with 7.
void EndlessChallengeManager::RunEnd() {
    if (EndlessStatsManager* stats = EndlessStatsManager::Instance) {
        stats->ChallengeCompleted(completedChallenges);
        stats->ChallengeFailed(failedChallenges);
    }
    LocalDataManager* store = LocalDataManager::Instance;
    if (!store) return;
    store->SetEndlessHighestAmountOfChallengePartsCompleted(
        std::max(store->EndlessHighestAmountOfChallengePartsCompleted(), completedChallenges));
    store->SetEndlessHighestAmountOfWholeChallengeSetsCompleted(
        std::max(store->EndlessHighestAmountOfWholeChallengeSetsCompleted(), completedChallengesSets));
    store->SetEndlessPointsBestPointMultiplerEver(
        std::max(store->EndlessPointsBestPointMultiplerEver(), bestPointMultiplierDuringThisRun));
}

CarController* EndlessChallengeManager::playerCar() const { return playerCar_.Get(); }
