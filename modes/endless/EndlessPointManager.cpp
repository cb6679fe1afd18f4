/*
 * Turns the car's movement, flips and flame wheels into a score, and writes the records when the
 * game finishes. Update feeds the car's position to Track, which pays for new ground; flips and
 * wheels arrive through the IEndlessRun calls. Awards go through AddPoints, which applies the
 * multiplier, books the source and refreshes the HUD. A new car resets the position baselines but
 * keeps the points and distance, so a run adds up over several lives.
 */
#include "modes/endless/EndlessPointManager.h"

#include <cmath>
#include <cstdio>

#include "core/LocalDataManager.h"
#include "core/MyLog.h"
#include "core/MyTimeUtils.h"
#include "core/PlayfabDataManager.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Transform.h"
#include "level/LevelController.h"
#include "modes/endless/EndlessChallengeManager.h"
#include "modes/endless/EndlessChallengeUiHandler.h"
#include "modes/endless/EndlessStatsManager.h"
#include "services/EndlessRankManager.h"
#include "services/NetChecker.h"
#include "ui/GameUI.h"
#include "vehicles/CarController.h"

EndlessPointManager* EndlessPointManager::Instance = nullptr;

namespace {
// Halves go to the even neighbour.
int Nearest(double v) { return static_cast<int>(std::nearbyint(v)); }
}  // namespace

void EndlessPointManager::Describe(engine::Fields<EndlessPointManager>& f) {
    f("velocityMultiplierDivider", &EndlessPointManager::velocityMultiplierDivider);
}

void EndlessPointManager::Awake() {
    Instance = this;
    IEndlessRun::Instance = this;
}

void EndlessPointManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
    if (IEndlessRun::Instance == this) IEndlessRun::Instance = nullptr;
}

void EndlessPointManager::Start() {
    if (LevelController* level = LevelController::Instance) {
        carSet_ = level->OnPlayerCarSet.Add([this] { OnPlayerCarSet(); });
        finished_ = level->OnGameFinished.Add([this] { CheckPlayerPoints(); });
        // The car may already be set when this starts, so the handler is also called by hand.
        if (level->PlayerCar.Get()) OnPlayerCarSet();
    }
    if (EndlessChallengeUiHandler* hud = EndlessChallengeUiHandler::Instance) {
        hud->UpdatePoints(pointsAsInt());
        hud->UpdatePointMultiplier(pointMultiplier);
    }
    if (PlayfabDataManager* profile = PlayfabDataManager::Instance) {
        previousPointsHighScore = profile->PlayerData.endlessBestScore;
        previousDailyPointsHighScore = profile->PlayerData.endlessTodayBestScore;
    }
}

void EndlessPointManager::OnPlayerCarSet() {
    LevelController* level = LevelController::Instance;
    CarController* car = level ? level->PlayerCar.Get() : nullptr;
    playerCar_ = car;
    if (!car) return;
    playerSet = true;
    playerDead = false;
    // All three baselines move to the new car, so the jump from the place of death to the respawn
    // point is neither scored nor added to the distance.
    playerStartX = playerLastX = playerXforDist = car->transform().Position().x;
}

int EndlessPointManager::pointsAsInt() const { return Nearest(points); }

void EndlessPointManager::Update() {
    if (!playerSet || playerDead) return;
    CarController* car = playerCar_.Get();
    if (!car) return;
    Track(car->transform().Position().x, car->Velocity().x, car->IsAlive);
}

void EndlessPointManager::Track(float x, float vx, bool alive) {
    if (!alive) {
        playerDead = true;
        return;
    }
    // Nothing is counted while the car is still exactly where it was set down.
    if (x == playerStartX) return;
    // playerLastX is the furthest point paid for, so backing up and driving the same stretch again
    // earns nothing.
    if (vx > 0 && x > playerLastX) {
        // With a divider of 10, half a unit at speed 20 gives 0.5 * 2 = 1 point before the
        // multiplier; at speed 5 it gives 0.25.
        AddPoints((x - playerLastX) * (vx / velocityMultiplierDivider), PointSource::DISTANCE);
        playerLastX = x;
    }
    // Unlike the score this is signed: 10 units forward and 4 back leave 6.
    distance += x - playerXforDist;
    playerXforDist = x;
}

void EndlessPointManager::AddPoints(float addPoints, PointSource source) {
    // The multiplier in force at this moment is used, so a later change doesn't revalue points
    // already earned.
    const float award = pointMultiplier * addPoints;
    points += award;
    switch (source) {
        case PointSource::DISTANCE:
            pointsFromDistanceDuringRun += award;
            break;
        case PointSource::FRONTFLIP:
            pointsFromFrontFlipsDuringRun += award;
            break;
        case PointSource::BACKFLIP:
            pointsFromBackFlipsDuringRun += award;
            break;
        case PointSource::FLAME_WHEEL:
            pointsFromFlameWheelsDuringRun += award;
            break;
    }
    // The points tasks hear of the run once, at its end: per award they would count each point again.
    if (EndlessChallengeUiHandler* hud = EndlessChallengeUiHandler::Instance) hud->UpdatePoints(pointsAsInt());
}

void EndlessPointManager::ChangePointMultiplier(float newValue) {
    pointMultiplier = newValue;
    if (EndlessChallengeUiHandler* hud = EndlessChallengeUiHandler::Instance) hud->UpdatePointMultiplier(newValue);
}

int EndlessPointManager::GetPointsWithCurrentMultiplier(float amount) const {
    // The rounding follows Nearest: 5 points at a multiplier of 1.5 are 7.5 and show as 8, at 2.5
    // they are 12.5 and show as 12.
    return Nearest(static_cast<double>(pointMultiplier) * amount);
}

void EndlessPointManager::SetLastPlayerX(float newX) {
    // Both baselines must move together, or a relocation of the car would count as driven road in
    // one of the two sums.
    playerLastX = newX;
    playerXforDist = newX;
}

void EndlessPointManager::OnFlip(bool backflip, int degree) {
    // A degree of 1 gives 10 points and a degree of 2 gives 15, before the multiplier.
    AddPoints(static_cast<float>(5 * degree + 5), backflip ? PointSource::BACKFLIP : PointSource::FRONTFLIP);
    if (EndlessChallengeManager* missions = EndlessChallengeManager::Instance) missions->FlipDone(backflip, degree);
    if (EndlessStatsManager* stats = EndlessStatsManager::Instance) stats->FlipDone(backflip, degree);
}

void EndlessPointManager::OnFlameWheel() {
    AddPoints(5, PointSource::FLAME_WHEEL);
    flameWheelsCollected += 1;
    if (EndlessChallengeManager* missions = EndlessChallengeManager::Instance) missions->FlameWheelDone();
    if (LocalDataManager* store = LocalDataManager::Instance)
        store->SetEndlessFlameWheelsAlltime(store->EndlessFlameWheelsAlltime() + 1);
    if (GameUI* ui = GameUI::Instance) {
        char line[64];
        std::snprintf(line, sizeof line, "通过圆环! +%d", GetPointsWithCurrentMultiplier(5));
        ui->ShowText(line);
    }
}

void EndlessPointManager::CheckPlayerPoints() {
    MyLog::Info("====> CheckPlayerPoints");
    recordsStored = true;
    PlayfabDataManager* profile = PlayfabDataManager::Instance;
    LocalDataManager* store = LocalDataManager::Instance;
    if (profile) {
        // Read again before the code below overwrites them, so they hold the bests from before
        // this run's result.
        previousPointsHighScore = profile->PlayerData.endlessBestScore;
        previousDailyPointsHighScore = profile->PlayerData.endlessTodayBestScore;
    }
    const int dist = Nearest(distance);
    if (store) {
        previousFurthestDistance = store->EndlessFurthestDistanceEver();
        if (store->EndlessFurthestDistanceEver() < dist) store->SetEndlessFurthestDistanceEver(dist);
        // This adds to a lifetime total, so the method should run once per run; a second call
        // would add the same distance again.
        store->SetEndlessDistancedrivenAllTime(store->EndlessDistancedrivenAllTime() + dist);
        if (store->EndlessFlameWheelsInSingleRun() < flameWheelsCollected)
            store->SetEndlessFlameWheelsInSingleRun(flameWheelsCollected);
    }
    const int s = pointsAsInt();
    if (profile) {
        ::PlayerData& data = profile->PlayerData;
        // A best of a day that is over yields to today's run, whatever its score.
        const bool today = Common::MyTimeUtils::IsToday(data.endlessTodayBestScoreTime);
        // With 900 stored yesterday and 300 scored now, the previous daily best becomes 0 and 300
        // is stored as today's.
        if (!today) previousDailyPointsHighScore = 0;
        if (!today || data.endlessTodayBestScore < s) {
            data.endlessTodayBestScore = s;
            data.endlessTodayBestScoreTime = Common::MyTimeUtils::Now();
        }
        // Only a strictly higher score is uploaded to the ranking; equalling the best changes
        // nothing.
        if (data.endlessBestScore < s) {
            data.endlessBestScore = s;
            Common::EndlessRankManager::UploadScore(s);
        }
    }
    if (Common::NetChecker* net = Common::NetChecker::Instance) net->Upload(false);
}
