#pragma once

#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "engine/camera/CameraDirector.h"
#include "engine/camera/CameraNoise.h"
#include "engine/camera/DollyCart.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/data/AssetDatabase.h"
#include "engine/graphics/Camera.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"
#include "level/CameraController.h"
#include "level/LevelController.h"
#include "support/TestSession.h"
#include "vehicles/CarController.h"

/// A level controller and the shipped camera rig, with a stand-in player car:
/// a car object whose own driving is switched off, so tests set its
/// velocity and wheel contact directly.
class CameraRigFixture : public ::testing::Test {
protected:
    static constexpr double Frame = 1.0 / 60.0;

    CameraRigFixture() {
        level = engine::GameObject::Create("LevelController")->AddComponent<LevelController>();
        std::string error;
        rigTemplate = assets.Load<engine::Template>("templates/CameraRig", error);
        if (!rigTemplate) {
            ADD_FAILURE() << error;
            return;
        }
        rig = world.Instantiate(*rigTemplate);
        controller = rig->GetComponent<CameraController>();
        director = rig->GetComponent<engine::CameraDirector>();
        camera = rig->GetComponent<engine::Camera>();
        forward = controller->ForwardCamera.Get();
        backward = controller->BackwardCamera.Get();
        cart = controller->CartCamera.Get();
    }

    /// A player car at `at` heading along +x, registered with the level at the given race time.
    CarController* SpawnCar(engine::Vector3 at, float gameTime, GameState state) {
        engine::GameObject* go = engine::GameObject::Create("Car");
        go->transform().SetPositionAndRotation(at, engine::Quaternion::Euler(0, 90, 0));
        auto* body = go->AddComponent<engine::Rigidbody>();
        body->useGravity = false;
        auto* car = go->AddComponent<CarController>();
        car->IsPlayer = true;
        Frames(1);  // the car's first frame
        car->SetEnabled(false);
        car->wheelData.assign(4, CarController::WheelData{});
        SetGround(car, true);
        level->gameState = state;
        level->GameTime = gameTime;
        level->PlayerCar = car;
        level->OnPlayerCarSet.Invoke();
        return car;
    }

    static void SetGround(CarController* car, bool onGround) {
        for (auto& w : car->wheelData) w.IsOnGround = onGround;
    }

    /// Velocity along the car's heading (+x), in m/s; negative reverses.
    static void SetSpeed(CarController* car, float metresPerSecond) {
        car->RB->SetVelocity(engine::Vector3(metresPerSecond, 0, 0));
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) world.Tick(Frame);
    }

    app::GameSession session{test_support::TestSession{}};
    engine::World& world = session.World();
    engine::AssetDatabase& assets = *session.Assets();
    std::shared_ptr<engine::Template> rigTemplate;
    LevelController* level = nullptr;
    engine::GameObject* rig = nullptr;
    CameraController* controller = nullptr;
    engine::CameraDirector* director = nullptr;
    engine::Camera* camera = nullptr;
    engine::VirtualCamera* forward = nullptr;
    engine::VirtualCamera* backward = nullptr;
    engine::VirtualCamera* cart = nullptr;
};
