/*
 * Starts a game session and fills an inactive catalogue object with part data and effect templates
 * before switching it on, so cars spawned later find their data. A test then makes a level if it
 * needs one, spawns a car at the scene's start object, lets it settle and drives it. Pedals go
 * through the static flags of InputController, which the constructor puts under script control,
 * and simulated time moves on only when the world is ticked in fixed steps. The level made last is
 * remembered, and settling switches it to running.
 */
#pragma once

// A headless driving world for the cars' looks and sounds: physics, particles
// and a silent sound system over the flat test track, the part catalogue and
// the shared effect templates, and a level controller in a chosen state.
#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "CarTestWorld.h"
#include "core/CarDataManager.h"
#include "core/CarExtensionMethods.h"
#include "core/CarPartInfo.h"
#include "core/CarPartInfoAsset.h"
#include "core/CarPartStorageSO.h"
#include "core/GameData.h"
#include "engine/data/AssetDatabase.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"
#include "level/LevelController.h"
#include "support/TestSession.h"
#include "vehicles/CarController.h"
#include "vehicles/InputController.h"

namespace vehicles_test {

class PresentationWorld {
public:
    explicit PresentationWorld(const std::string& scene = "TestTrack")
        : session_(test_support::TestSession{.scene = scene, .physics = true, .audio = true, .particles = true}),
          world_(&session_.World()),
          assets_(session_.Assets()) {
        // No finger touches a headless screen, so without the script hold the pedal flags set by
        // Hold would be dropped when they are read.
        InputController::SetHeldByScript(true);
        std::string error;
        engine::GameObject* root = engine::GameObject::Create("Catalogue");
        // The holder stays inactive while its components are filled and is switched on as the last
        // step, once the storage, part infos and effects are in place.
        root->SetActive(false);
        auto* cars = root->AddComponent<CarDataManager>();
        cars->CarPartStorageSO.Set(assets_->Load<CarPartStorageSO>("settings/CarPartStorage", error));
        auto* info = root->AddComponent<CarPartInfo>();
        // Assets are appended in enum order, so a car's numeric value is also its index in the
        // array.
        for (int car = 0; car < static_cast<int>(Car::NumberOfCars); ++car) {
            const std::string path = "settings/carparts/" + CarName(static_cast<Car>(car));
            info->carPartInfoAssetsArray.emplace_back(assets_->Load<CarPartInfoAsset>(path, error));
        }
        auto* data = root->AddComponent<GameData>();
        const auto effect = [&](const char* name) {
            return engine::AssetRef<engine::Template>(
                assets_->Load<engine::Template>(std::string("templates/effects/") + name, error));
        };
        data->CarEffects.Coin = effect("FlipCoin");
        data->CarEffects.SpeedLines = effect("SpeedLines");
        data->CarEffects.Dust = effect("Dust");
        data->CarEffects.DesertDust = effect("DesertDust");
        data->CarEffects.ElectricityDeath = effect("ElectricityDeath");
        data->CarEffects.ExhaustFlamesDefault = effect("ExhaustFlamesDefault");
        root->SetActive(true);
    }
    // Copying is off because world_ and assets_ point into this object's own session.
    PresentationWorld(const PresentationWorld&) = delete;
    PresentationWorld& operator=(const PresentationWorld&) = delete;

    bool Loaded() const { return session_.Started(); }
    engine::World& World() { return *world_; }
    engine::AssetDatabase& Assets() { return *assets_; }

    // Call this before SettleAndStart if the level should go to Running there. A second call makes
    // another controller, and level_ then points to the new one.
    LevelController& MakeLevel(GameState state) {
        engine::GameObject* go = engine::GameObject::Create("LevelController");
        level_ = go->AddComponent<LevelController>();
        level_->gameState = state;
        level_->gameResult = GameResult::Tie;
        return *level_;
    }
    LevelController* Level() const { return level_; }

    /// A car made from its template at "CarStart" moved by `offset`, initialised as the spot does.
    CarController* Spawn(Car car, bool isPlayer = true, engine::Vector3 offset = {},
                         const std::vector<int>* parts = nullptr) {
        std::string error;
        std::shared_ptr<engine::Template> t = assets_->Load<engine::Template>("templates/cars/" + CarName(car), error);
        EXPECT_NE(t, nullptr) << error;
        engine::GameObject* start = engine::GameObject::Find("CarStart");
        // The expectation above does not stop the test, so a missing template or a scene without
        // "CarStart" ends here with null. Callers should check the result before using it.
        if (!t || !start) return nullptr;
        engine::GameObject* root =
            world_->Instantiate(*t, start->transform().Position() + offset, start->transform().Rotation());
        CarController* controller = root->GetComponentInChildren<CarController>();
        EXPECT_NE(controller, nullptr);
        if (controller) controller->InitializeCar(isPlayer, car, parts);
        return controller;
    }

    void Hold(const Pedals& p) {
        InputController::SetGasInput(p.gas);
        InputController::SetBrakeInput(p.brake);
        InputController::SetFlipForwardInput(p.flipForward);
        InputController::SetFlipBackwardInput(p.flipBackward);
    }
    void Steps(int n = 1) {
        for (int i = 0; i < n; ++i) world_->Tick(Step);
    }
    // Adding a half before the cut rounds to the nearest whole step. Otherwise a quotient that
    // float division leaves just under a whole number would lose one step. This holds for zero and
    // positive times.
    void Seconds(float s) { Steps(static_cast<int>(s / Step + 0.5f)); }

    /// Holds still at the start until settled, then runs the level.
    void SettleAndStart(CarController& car) {
        // Waits at most 150 steps for the wheels to take their hold position, so a car that never
        // settles fails the expectation below instead of looping forever.
        for (int i = 0; i < 150 && !car.wheelsHoldPositionSet; ++i) Steps();
        EXPECT_TRUE(car.wheelsHoldPositionSet);
        if (level_) level_->gameState = GameState::Running;
    }

private:
    // Declared first because members are built in this order, and world_ and assets_ are read from
    // the started session.
    app::GameSession session_;
    engine::World* world_;
    engine::AssetDatabase* assets_;
    // Null until MakeLevel is called; SettleAndStart then leaves the game state alone.
    LevelController* level_ = nullptr;
};

}  // namespace vehicles_test
