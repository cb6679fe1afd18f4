// A bare level for the zones' tests: the level controller, physics without
// gravity, trigger zones placed by hand and stand-in cars: a body with one or
// more box colliders under a car component that never starts, so that only
// the zones move them.
#pragma once

#include <gtest/gtest.h>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "level/LevelController.h"
#include "support/TestSession.h"
#include "vehicles/CarController.h"

namespace zonetest {

class ZoneFixture : public ::testing::Test {
protected:
    ZoneFixture() { level = engine::GameObject::Create("LevelController")->AddComponent<LevelController>(); }

    struct StandInCar {
        CarController* car = nullptr;
        engine::Rigidbody* body = nullptr;
        std::vector<engine::GameObject*> parts;  ///< one object per collider
    };

    /// A car at `at`, its colliders 1 m long one behind the other along x.
    StandInCar Car(bool player, engine::Vector3 at, int colliders = 1) {
        StandInCar c;
        engine::GameObject* o = engine::GameObject::Create(player ? "Player" : "Opponent");
        o->transform().SetPosition(at);
        c.body = o->AddComponent<engine::Rigidbody>();
        c.body->useGravity = false;
        for (int i = 0; i < colliders; ++i) {
            engine::GameObject* part = engine::GameObject::Create("Part");
            part->SetTag("car");
            part->transform().SetParent(&o->transform(), false);
            part->transform().SetLocalPosition({-1.5f * static_cast<float>(i), 0, 0});
            part->AddComponent<engine::BoxCollider>()->size = {1, 1, 1};
            c.parts.push_back(part);
        }
        c.car = o->AddComponent<CarController>();
        c.car->SetEnabled(false);
        c.car->IsPlayer = player;
        c.car->RB = c.body;
        return c;
    }
    /// A trigger box centred at `at`, facing +x (its forward axis), with the zone on it.
    template <class Zone>
    Zone* MakeZone(engine::Vector3 at, engine::Vector3 size = {4, 4, 4}) {
        engine::GameObject* o = engine::GameObject::Create("Zone");
        o->transform().SetPosition(at);
        o->transform().SetEulerAngles({0, 90, 0});
        auto* box = o->AddComponent<engine::BoxCollider>();
        box->isTrigger = true;
        box->size = size;
        return o->AddComponent<Zone>();
    }
    void Frames(int n, double frame = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i) world.Tick(frame);
    }
    /// Puts the car's body at x at once (on the next step).
    void Teleport(StandInCar& c, float x) {
        engine::Vector3 p = c.body->Position();
        p.x = x;
        c.body->SetPosition(p);
    }

    app::GameSession session{test_support::TestSession{.physics = true, .assets = false}};
    engine::World& world = session.World();
    LevelController* level = nullptr;
};

}  // namespace zonetest
