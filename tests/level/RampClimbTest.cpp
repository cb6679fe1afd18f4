// The slowest way onto a ramp: standing at its foot. From there full gas must
// take the car up and over every ramp of a course, not leave it stalled on it.
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "level/LevelController.h"
#include "level/LevelPath.h"
#include "level/RampCreator.h"
#include "support/StartedGame.h"
#include "vehicles/CarController.h"
#include "vehicles/InputController.h"

namespace leveltest {
namespace {

class RampClimb : public ::testing::Test, protected test_support::StartedGame {
protected:
    RampClimb() : StartedGame(true) { InputController::SetHeldByScript(true); }

    LevelController* Load(int gon) {
        LevelController* level = LevelController::Instance;
        GameManager::Instance->LoadLevel(gon);
        for (int i = 0; i < 240 && !(level->PlayerCar && level->gameState == GameState::NotStarted); ++i) Frames(1);
        return level->PlayerCar ? level : nullptr;
    }

    /// The ramps a car drives up, nearest the start first.
    std::vector<engine::GameObject*> Climbs() {
        std::vector<RampCreator*> ramps;
        world->FindObjectsOfType(ramps);
        std::vector<engine::GameObject*> out;
        for (RampCreator* r : ramps) {
            const std::string& name = r->gameObject().Name();
            if (name.rfind("Kicker", 0) == 0 || name.rfind("QuarterPipe", 0) == 0 || name.rfind("HillUp", 0) == 0)
                out.push_back(&r->gameObject());
        }
        std::sort(out.begin(), out.end(), [](engine::GameObject* a, engine::GameObject* b) {
            return a->transform().Position().x < b->transform().Position().x;
        });
        return out;
    }
};

/// How far along the level a ramp's deck runs from its foot to its top.
float DeckRun(const RampCreator& ramp) {
    const RampParameters& p = ramp.RampParams;
    if (p.Type == RampType::Circle)
        return p.CircleData.Radius * std::sin(p.CircleData.InscribedAngle * 3.14159265f / 180);
    return p.Length;
}

TEST_F(RampClimb, FullGasFromAStandstillAtItsFootTakesTheCarUpEveryRamp) {
    int climbed = 0;
    for (int gon = 0; gon < 26; ++gon) {
        ASSERT_NE(Load(gon), nullptr) << "level " << gon;
        // A car put down on a curved level is pulled back to where the path
        // last saw it; those levels' ramps are met at speed in the level check.
        if (LevelPath::Instance && LevelPath::Instance->IsCurvedLevel()) continue;
        const std::size_t count = Climbs().size();
        for (std::size_t k = 0; k < count; ++k) {
            LevelController* level = k == 0 ? LevelController::Instance : Load(gon);
            ASSERT_NE(level, nullptr);
            engine::GameObject* ramp = Climbs().at(k);
            const float run = DeckRun(*ramp->GetComponent<RampCreator>());
            const engine::Vector3 foot = ramp->transform().Position();
            const engine::Vector3 along = ramp->transform().Forward();
            InputController::SetGasInput(true);
            // (the first level's one-time tutorial holds the start a little)
            for (int f = 0; f < 600 && level->gameState != GameState::Running; ++f) Frames(1);
            ASSERT_EQ(level->gameState, GameState::Running) << "level " << gon;
            CarController* car = level->PlayerCar.Get();
            const float height = car->Position().y;  // over the start road, which lies at 0
            level->SetPlayerCarPosition(foot - along * 4 + engine::Vector3(0, height, 0));
            car->RB->SetVelocity(engine::Vector3::zero());
            car->RB->SetAngularVelocity(engine::Vector3::zero());
            float furthest = -4;
            for (int f = 0; f < 6 * 60 && level->PlayerCar.Get() == car; ++f) {
                Frames(1);
                furthest = std::max(furthest, engine::Vector3::Dot(car->Position() - foot, along));
            }
            EXPECT_GT(furthest, run) << "level " << gon << ", " << ramp->Name() << ": stalled " << furthest
                                     << " m up a ramp of " << run << " m";
            InputController::SetGasInput(false);
            ++climbed;
        }
    }
    EXPECT_GE(climbed, 30) << "kickers, quarter pipes and hills of the straight levels";
}

}  // namespace
}  // namespace leveltest
