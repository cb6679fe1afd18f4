#pragma once

// A headless world with the game's classes, physics and resources, a driving
// scene, a level controller in a chosen state and cars made from their
// templates. Each fixture step is exactly one physics step.
#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "app/GameClasses.h"
#include "core/Car.h"
#include "core/CarExtensionMethods.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/JsonSceneSource.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"
#include "level/LevelController.h"
#include "support/TestSession.h"
#include "vehicles/CarController.h"
#include "vehicles/InputController.h"

namespace vehicles_test {

constexpr float Step = 0.02f;
constexpr float Kmh = 3.6f;

inline std::string CarName(Car car) { return CarExtensionMethods::GetEnumName(car); }

/// Which pedals a script holds.
struct Pedals {
    bool gas = false;
    bool brake = false;
    bool flipForward = false;
    bool flipBackward = false;
};

class CarWorld {
public:
    explicit CarWorld(const std::string& scene = "TestTrack")
        : session_(test_support::TestSession{.scene = scene, .physics = true}),
          world_(&session_.World()),
          assets_(session_.Assets()) {
        InputController::SetHeldByScript(true);
    }
    CarWorld(const CarWorld&) = delete;
    CarWorld& operator=(const CarWorld&) = delete;

    bool Loaded() const { return session_.Started(); }
    engine::World& World() { return *world_; }

    /// A level controller in `state`, with no result yet (as after the reset
    /// that precedes every level); the car then takes part in a level.
    LevelController& MakeLevel(GameState state) {
        engine::GameObject* go = engine::GameObject::Create("LevelController");
        level_ = go->AddComponent<LevelController>();
        level_->gameState = state;
        level_->gameResult = GameResult::Tie;
        return *level_;
    }
    LevelController* Level() const { return level_; }

    /// A car made from its template at the scene's "CarStart", moved by `offset`.
    CarController* Spawn(Car car, bool isPlayer = true, engine::Vector3 offset = {}) {
        std::string error;
        std::shared_ptr<engine::Template> t = assets_->Load<engine::Template>("templates/cars/" + CarName(car), error);
        EXPECT_NE(t, nullptr) << error;
        if (!t) return nullptr;
        engine::GameObject* start = engine::GameObject::Find("CarStart");
        EXPECT_NE(start, nullptr);
        if (!start) return nullptr;
        const engine::Vector3 at = start->transform().Position() + offset;
        engine::GameObject* root = world_->Instantiate(*t, at, start->transform().Rotation());
        CarController* controller = root->GetComponentInChildren<CarController>();
        EXPECT_NE(controller, nullptr);
        if (controller) controller->InitializeCar(isPlayer, car);
        return controller;
    }

    float TrackEndX() const {
        engine::GameObject* end = engine::GameObject::Find("TrackEnd");
        return end ? end->transform().Position().x : 0.0f;
    }

    void Hold(const Pedals& p) {
        InputController::SetGasInput(p.gas);
        InputController::SetBrakeInput(p.brake);
        InputController::SetFlipForwardInput(p.flipForward);
        InputController::SetFlipBackwardInput(p.flipBackward);
    }

    /// One frame of exactly one physics step.
    void Steps(int n = 1) {
        for (int i = 0; i < n; ++i) world_->Tick(Step);
    }
    void Seconds(float s) { Steps(StepsIn(s)); }
    static int StepsIn(float seconds) { return static_cast<int>(seconds / Step + 0.5f); }

    /// Holds still at the start until frozen in its settled pose, then runs.
    void SettleAndStart(CarController& car) {
        for (int i = 0; i < 150 && !car.wheelsHoldPositionSet; ++i) Steps();
        EXPECT_TRUE(car.wheelsHoldPositionSet);
        if (level_) level_->gameState = GameState::Running;
    }

private:
    app::GameSession session_;
    engine::World* world_;
    engine::AssetDatabase* assets_;
    LevelController* level_ = nullptr;
};

}  // namespace vehicles_test
