#pragma once

// A world for the endless mode's tests: a level controller, the endless level
// as the game ships it (without its car spot, so that the tests bring their
// own cars), and stand-in cars: a registered car object that never starts,
// optionally with a capsule body the tests move, which is what the endless
// triggers react to.
#include <gtest/gtest.h>

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/LoadSceneMode.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "level/CarSpot.h"
#include "level/LevelController.h"
#include "modes/endless/EndlessRoadCreator.h"
#include "support/TestSession.h"
#include "vehicles/CarController.h"

namespace endlesstest {

class EndlessFixture : public ::testing::Test {
protected:
    explicit EndlessFixture(const test_support::TestSession& options = test_support::TestSession{.physics = true,
                                                                                                 .seed = 1234})
        : session(options) {
        level = engine::GameObject::Create("LevelController")->AddComponent<LevelController>();
        // As before every level the scene flow loads: no result yet, so a player car can die.
        level->ResetData();
    }

    /// Loads the endless level; its road lays itself in the first frame.
    void LoadEndlessLevel() {
        ASSERT_TRUE(world->Scenes().LoadScene("EndlessLevel", engine::LoadSceneMode::Additive));
        if (CarSpot* spot = world->FindObjectOfType<CarSpot>(true)) spot->SetEnabled(false);
        road = EndlessRoadCreator::Instance;
        ASSERT_NE(road, nullptr);
    }

    void Frames(int n, double seconds = engine::FrameLoop::HeadlessFrameSeconds) {
        for (int i = 0; i < n; ++i) world->Tick(seconds);
    }
    void Seconds(double s) { Frames(static_cast<int>(s * 60.0 + 0.5)); }

    /// A registered player car at `at` that never starts.
    CarController* StandIn(const engine::Vector3& at) {
        engine::GameObject* o = engine::GameObject::Create("StandIn");
        o->SetActive(false);
        o->transform().SetPosition(at);
        CarController* car = o->AddComponent<CarController>();
        car->IsPlayer = true;
        level->SetCar(car);
        return car;
    }
    /// The same with a capsule body (kinematic) at `at`, moved with MoveCar.
    CarController* StandInWithBody(const engine::Vector3& at) {
        CarController* car = StandIn(at);
        engine::GameObject* body = engine::GameObject::Create("StandInBody");
        body->transform().SetPosition(at);
        auto* rb = body->AddComponent<engine::Rigidbody>();
        rb->isKinematic = true;
        auto* capsule = body->AddComponent<engine::CapsuleCollider>();
        capsule->radius = 0.3f;
        capsule->height = 2.0f;
        car->carCapsuleCollider = capsule;
        body_ = body;
        return car;
    }
    void MoveCar(CarController* car, const engine::Vector3& to) {
        car->transform().SetPosition(to);
        if (engine::GameObject* body = body_.Get()) body->transform().SetPosition(to);
    }

    app::GameSession session;
    engine::World* world = &session.World();
    LevelController* level = nullptr;
    EndlessRoadCreator* road = nullptr;

private:
    engine::Ref<engine::GameObject> body_;
};

}  // namespace endlesstest
