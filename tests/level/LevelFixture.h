// A small level for the level runtime's tests: a root with its metadata and
// path, a player spot at the origin facing +x, a goal at x = 200, the level
// controller, and stand-in cars that are registered by hand.
#pragma once

#include <gtest/gtest.h>
#include <memory>

#include "engine/runtime/FrameLoop.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "level/CarSpot.h"
#include "level/Checkpoint.h"
#include "level/Goal.h"
#include "level/LevelController.h"
#include "level/LevelMetaData.h"
#include "level/LevelPath.h"
#include "support/TestSession.h"
#include "vehicles/CarController.h"
#include "vehicles/InputController.h"

namespace leveltest {

class LevelFixture : public ::testing::Test {
protected:
    /// Without an asset database unless asked: a revived stand-in car then has no template to come back from.
    explicit LevelFixture(const test_support::TestSession& options = test_support::TestSession{.assets = false})
        : session(options) {
        BuildLevel();
        level = engine::GameObject::Create("LevelController")->AddComponent<LevelController>();
    }

    /// The level scene's root: metadata and path, the player's spot, the goal.
    void BuildLevel() {
        root = engine::GameObject::Create("Level");
        rootRef = root;
        meta = root->AddComponent<LevelMetaData>();
        path = root->AddComponent<LevelPath>();
        engine::GameObject* spotObject = engine::GameObject::Create("PlayerSpot");
        spotObject->transform().SetParent(&root->transform());
        spotObject->transform().SetEulerAngles({0, 90, 0});
        spot = spotObject->AddComponent<CarSpot>();
        spot->SetEnabled(false);  // the tests bring their own cars
        goal = engine::GameObject::Create("Goal");
        goal->transform().SetParent(&root->transform());
        goal->transform().SetPosition({200, 0, 0});
        goal->AddComponent<Goal>();
    }
    /// Leaves the level (which destroys its root) and builds a fresh one.
    void NewRun() {
        level->ResetData();
        // A root never prepared is not the controller's to destroy.
        if (engine::GameObject* old = rootRef.Get()) engine::World::Current().Destroy(old);
        Frames(1);
        BuildLevel();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world->Tick(engine::FrameLoop::HeadlessFrameSeconds);
    }
    void Seconds(double s) { Frames(static_cast<int>(s * 60.0 + 0.5)); }

    /// A registered stand-in car at x (and lane z): a car object that never starts.
    CarController* Car(bool player, float x = 0, float z = 0) {
        engine::GameObject* o = engine::GameObject::Create(player ? "Player" : "Opponent");
        o->SetActive(false);
        o->transform().SetPosition({x, 1, z});
        CarController* car = o->AddComponent<CarController>();
        car->IsPlayer = player;
        level->SetCar(car);
        return car;
    }
    void AddCheckpoint(float x) {
        engine::GameObject* o = engine::GameObject::Create("Checkpoint");
        o->transform().SetParent(&root->transform());
        o->transform().SetPosition({x, 2, 0});
        o->AddComponent<Checkpoint>();
    }
    /// Prepares the level as the scene flow does once the player car is in.
    void Prepare() {
        level->StartLevel(false);
        path->InitializePath();
    }
    void Hold(bool gas, bool brake = false, bool flipForward = false, bool flipBackward = false) {
        InputController::SetHeldByScript(true);
        InputController::SetGasInput(gas);
        InputController::SetBrakeInput(brake);
        InputController::SetFlipForwardInput(flipForward);
        InputController::SetFlipBackwardInput(flipBackward);
    }
    /// Puts the prepared level into its run at once.
    void Run() {
        level->StartImmediately();
        ASSERT_EQ(level->gameState, GameState::Running);
    }

    app::GameSession session;
    engine::World* world = &session.World();
    engine::GameObject* root = nullptr;
    engine::Ref<engine::GameObject> rootRef;
    engine::GameObject* goal = nullptr;
    LevelMetaData* meta = nullptr;
    LevelPath* path = nullptr;
    CarSpot* spot = nullptr;
    LevelController* level = nullptr;
};

}  // namespace leveltest
