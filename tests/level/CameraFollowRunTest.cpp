// The level's follow camera over a real run: wherever the car goes, at top
// speed and in the air over the kicker, the main camera keeps it in the
// middle of a 16:9 picture, the place the run report gives as `viewport`.
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "core/GameState.h"
#include "engine/graphics/Camera.h"
#include "level/LevelController.h"
#include "support/StartedGame.h"
#include "vehicles/CarController.h"
#include "vehicles/InputController.h"

namespace {

class CameraFollowRun : public ::testing::Test, protected test_support::StartedGame {
protected:
    CameraFollowRun() : StartedGame(true) {}
};

TEST_F(CameraFollowRun, LevelTwoKeepsTheCarInTheMiddleBandAtEverySpeedAndInTheAir) {
    LevelController* level = LevelController::Instance;
    ASSERT_NE(level, nullptr);
    // As the level button loads it, with the level camera switched on.
    GameManager::Instance->SelectedGlobalOrderNumber = 2;
    GameManager::Instance->LoadLevel();
    for (int i = 0; i < 240 && !(level->PlayerCar && level->gameState == GameState::NotStarted); ++i) Frames(1);
    ASSERT_TRUE(level->PlayerCar);
    // Held as a script holds it: no finger on the screen.
    InputController::SetHeldByScript(true);
    InputController::SetGasInput(true);

    constexpr float aspect = 16.0f / 9.0f;
    float topSpeed = 0, worstAcross = 0, minX = 1, maxX = 0, minY = 1, maxY = 0;
    int sampled = 0, airborne = 0, runningFrames = 0;
    for (int frame = 0; frame < 60 * 30 && level->gameState != GameState::GameOver; ++frame) {
        Frames(1);
        if (level->gameState != GameState::Running) continue;
        // The start run hands over to the car camera with one blend; the picture is judged after it.
        if (++runningFrames < 120) continue;
        const CarController* car = level->PlayerCar.Get();
        const engine::Camera* camera = engine::Camera::main();
        ASSERT_TRUE(car) << "frame " << frame;
        ASSERT_TRUE(camera) << "frame " << frame;
        const engine::Vector3 v = camera->WorldToViewportPoint(car->Position(), aspect);
        ++sampled;
        topSpeed = std::max(topSpeed, car->Velocity().Magnitude() * 3.6f);
        if (!car->IsAnyWheelOnGround()) ++airborne;
        minX = std::min(minX, v.x), maxX = std::max(maxX, v.x);
        minY = std::min(minY, v.y), maxY = std::max(maxY, v.y);
        ASSERT_GT(v.z, 0) << "frame " << frame << ": the car is in front of the camera";
        // A side view: the camera looks across the car's way, never along it.
        engine::Vector3 look = camera->transform().Forward(), way = car->Velocity();
        look.y = way.y = 0;
        if (way.Magnitude() > 5 && look.Magnitude() > 0.1f) {
            const float across = engine::Vector3::Angle(look, way);
            worstAcross = std::max(worstAcross, std::fabs(across - 90));
            ASSERT_NEAR(across, 90, 15) << "frame " << frame << ": a chase view at "
                                        << car->Velocity().Magnitude() * 3.6f << " km/h";
        }
        ASSERT_TRUE(v.x > 0.25f && v.x < 0.75f && v.y > 0.2f && v.y < 0.8f)
            << "frame " << frame << " at " << v.x << ", " << v.y << ", " << car->Velocity().Magnitude() * 3.6f
            << " km/h" << (car->IsAnyWheelOnGround() ? "" : " in the air");
    }
    InputController::ResetInput();
    InputController::SetHeldByScript(false);
    EXPECT_GT(sampled, 300);
    EXPECT_GT(topSpeed, 150) << "the run reaches top speed";
    EXPECT_GT(airborne, 20) << "and flies over the kicker";
    RecordProperty("topSpeed", std::to_string(topSpeed));
    RecordProperty("worstAcross", std::to_string(worstAcross));
    RecordProperty("samples", std::to_string(sampled) + " air " + std::to_string(airborne));
    RecordProperty("viewportX", std::to_string(minX) + ".." + std::to_string(maxX));
    RecordProperty("viewportY", std::to_string(minY) + ".." + std::to_string(maxY));
}

}  // namespace
