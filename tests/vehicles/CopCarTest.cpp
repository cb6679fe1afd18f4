// Police cars on the fake clock of the test world: one physics step and one
// frame of 0.02 s per tick.
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

#include "CarTestWorld.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Time.h"
#include "vehicles/CopCar.h"
#include "vehicles/PoliceFlash.h"

namespace vehicles_test {
namespace {

using engine::Vector3;

/// Moves a car's body and its hinged body together, at a velocity along the road.
void Teleport(CarController& car, Vector3 at, float speed = 0) {
    const Vector3 offset = at - car.RB->Position();
    car.RB->SetPosition(at);
    if (engine::Rigidbody* frame = car.wobblyBody()) frame->SetPosition(frame->Position() + offset);
    car.SetAiCarVelocity(Vector3(speed, 0, 0));
}

/// A police region around `policeAt` (`length` m along the road, the road's
/// width across) with a police car made under it, and the player's car away
/// behind it; the level runs.
struct CopRig {
    CarWorld w;
    CopCar* cop = nullptr;
    CarController* police = nullptr;
    CarController* player = nullptr;

    CopRig(CopCarType type, Vector3 policeAt, bool makeCar = true, float length = 12) {
        w.MakeLevel(GameState::Running);
        engine::GameObject* region = engine::GameObject::Create("CopCar");
        engine::GameObject* start = engine::GameObject::Find("CarStart");
        region->transform().SetPosition(start->transform().Position() + policeAt);
        auto* zone = region->AddComponent<engine::BoxCollider>();
        zone->isTrigger = true;
        zone->size = Vector3(length, 6, 18);
        cop = region->AddComponent<CopCar>();
        cop->copCarType = type;
        if (makeCar) MakePoliceCar(policeAt);
        player = w.Spawn(Car::Camaro, true, Vector3(-200, 0, 0));
        w.Steps();
    }
    void MakePoliceCar(Vector3 at) {
        police = w.Spawn(Car::Cop, true, at);  // said to be the player's: the police parent overrules it
        if (police) police->transform().Parent()->SetParent(&cop->transform(), true);
    }
    /// The player's car into the region, `offset` from its centre, moving along the road at `speed`.
    void DriveIn(float speed, Vector3 offset = Vector3(-3, 0, -7)) {
        Teleport(*player, cop->transform().Position() + offset, speed);
        w.Steps(2);
    }
};

TEST(CopCarTest, APoliceCarHidesUntilThePlayersCarWakesItAtThePlayersVelocity) {
    CopRig r(CopCarType::SpawnBehind, Vector3(60, 0, 5));
    ASSERT_NE(r.police, nullptr);
    EXPECT_TRUE(r.police->isCop);
    EXPECT_FALSE(r.police->IsPlayer) << "a police car is never the player's";
    EXPECT_FALSE(r.police->gameObject().ActiveSelf()) << "hidden at its start";

    // A computer car through the region changes nothing.
    CarController* other = r.w.Spawn(Car::Charger, false, Vector3(-100, 0, -5));
    ASSERT_NE(other, nullptr);
    r.w.Steps();
    Teleport(*other, r.cop->transform().Position() + Vector3(0, 0, -3));
    r.w.Steps(5);
    EXPECT_FALSE(r.cop->isTriggered);
    EXPECT_FALSE(r.police->gameObject().ActiveSelf());

    r.DriveIn(20);
    ASSERT_TRUE(r.cop->isTriggered);
    EXPECT_TRUE(r.police->gameObject().ActiveInHierarchy());
    EXPECT_TRUE(r.police->isCopOverrided);
    // Under the override no engine force acts: it keeps what it was given.
    EXPECT_NEAR(r.police->RB->Velocity().x, r.player->RB->Velocity().x, 2.0f);
    EXPECT_GT(r.police->RB->Velocity().x, 15.0f);
}

TEST(CopCarTest, ACopCarWhoseCarComesLaterFindsItAndIgnoresAnEarlierEntry) {
    CopRig r(CopCarType::SpawnBehind, Vector3(60, 0, 5), false);
    r.DriveIn(10);
    EXPECT_FALSE(r.cop->isTriggered) << "nothing to wake yet";
    Teleport(*r.player, Vector3(-100, r.player->Position().y, 0));
    r.w.Steps(2);
    r.MakePoliceCar(Vector3(60, 0, 5));
    r.w.Steps();
    ASSERT_NE(r.police, nullptr);
    EXPECT_EQ(r.cop->ThisCar(), r.police);
    EXPECT_FALSE(r.police->gameObject().ActiveSelf());
    r.DriveIn(10);
    EXPECT_TRUE(r.cop->isTriggered);
}

TEST(CopCarTest, AFollowCarDecidesAtMostOncePerSecond) {
    CopRig r(CopCarType::SpawnBehind, Vector3(60, 0, 5));
    r.DriveIn(5);
    ASSERT_TRUE(r.cop->isTriggered);
    const double start = engine::Time::GameTime();
    double lastChange = -10;
    bool lastBrake = r.police->aiBrake;
    int changes = 0;
    while (engine::Time::GameTime() - start < 6) {
        const double t = engine::Time::GameTime() - start;
        const bool ahead = static_cast<int>(t / 0.3) % 2 == 0;
        const Vector3 p = r.police->Position();
        Teleport(*r.player, Vector3(p.x + (ahead ? 30.0f : -30.0f), r.player->Position().y, 0));
        r.w.Steps();
        if (r.police->aiBrake != lastBrake) {
            EXPECT_GT(t - lastChange, 0.999) << "a second change of mind at " << t;
            lastChange = t;
            lastBrake = r.police->aiBrake;
            ++changes;
        }
    }
    EXPECT_GE(changes, 2);
}

TEST(CopCarTest, ARamStartsUnder20MetresInXAlsoFromBehind) {
    struct Case {
        float playerAhead;  // the player's x less the police car's, when it wakes
        bool rams;
    };
    const Case cases[] = {{30, false}, {21, false}, {19, true}, {5, true}, {-15, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.playerAhead);
        CopRig r(CopCarType::Ram, Vector3(60, 0, 6), true, 80);
        r.DriveIn(0, Vector3(c.playerAhead, 0, -7));
        ASSERT_TRUE(r.cop->isTriggered);
        EXPECT_EQ(r.cop->isRamming, c.rams);
    }
}

TEST(CopCarTest, ARamSteersAtMost45DegreesAndBrakesUntilItCrossesThePlayersLine) {
    // Level with the player, 6 m to its left: the way to it lies 90 degrees off.
    CopRig r(CopCarType::Ram, Vector3(60, 0, 6));
    r.DriveIn(0, Vector3(0, 0, -6));
    ASSERT_TRUE(r.cop->isRamming);
    EXPECT_TRUE(r.cop->startedFromTheLeftSide);
    r.w.Steps();
    EXPECT_NEAR(std::abs(r.police->tireAngle), 45.0f, 1e-3f) << "the wheels point the limited angle";
    // The player drives off along its line; the police car still aims where it was.
    Teleport(*r.player, r.player->Position() + Vector3(40, 0, 0));
    bool crossed = false;
    for (int i = 0; i < CarWorld::StepsIn(8) && !crossed; ++i) {
        const bool before = r.police->Position().z <= r.player->Position().z;
        r.w.Steps();
        crossed = r.police->Position().z <= r.player->Position().z;
        // (the step that crosses may decide on either side of the line)
        if (before == crossed) {
            EXPECT_EQ(r.police->aiBrake, !crossed) << "at step " << i;
        }
        EXPECT_TRUE(r.police->aiGas);
        EXPECT_LE(std::abs(r.police->tireAngle), 45.0f + 1e-3f);
    }
    EXPECT_TRUE(crossed) << "it reached the player's line";
    r.w.Steps();
    EXPECT_FALSE(r.police->aiBrake) << "off once crossed";
    EXPECT_TRUE(r.cop->isRamming) << "a ram never ends";
}

TEST(CopCarTest, APoliceLightPulsesTwiceASecondGrowingWithItsBrightness) {
    CarWorld w;
    engine::GameObject* light = engine::GameObject::Create("Flash");
    light->transform().SetLocalScale(Vector3(0.5f, 0.5f, 0.5f));
    auto material = std::make_shared<engine::Material>();
    material->color = engine::Color(1, 0, 0, 1);
    light->AddComponent<engine::MeshRenderer>()->sharedMaterials.emplace_back(material);
    auto* flash = light->AddComponent<PoliceFlash>();
    w.Steps();
    ASSERT_NE(flash->Sprite(), nullptr);
    // From full: down to nothing at 0.25 s, full again at 0.5 s.
    std::vector<float> lows, highs;
    float prev = flash->opacity;
    float prevDir = flash->opacityDir;
    const double start = engine::Time::GameTime();
    for (int i = 0; i < 100; ++i) {
        w.Steps();
        const double t = engine::Time::GameTime() - start;
        if (flash->opacityDir != prevDir) (flash->opacityDir > 0 ? lows : highs).push_back(static_cast<float>(t));
        prevDir = flash->opacityDir;
        prev = flash->opacity;
        EXPECT_NEAR(light->transform().LocalScale().x, 0.5f * (1 + 1.5f * prev), 1e-4f);
        EXPECT_NEAR(flash->Sprite()->color.a, prev, 1e-6f);
        EXPECT_EQ(flash->Sprite()->color.r, 1.0f) << "its own colour stays";
    }
    ASSERT_GE(lows.size(), 3u);
    ASSERT_GE(highs.size(), 3u);
    for (std::size_t i = 1; i < lows.size(); ++i) EXPECT_NEAR(lows[i] - lows[i - 1], 0.5f, 0.021f);
    for (std::size_t i = 1; i < highs.size(); ++i) EXPECT_NEAR(highs[i] - highs[i - 1], 0.5f, 0.021f);
    EXPECT_EQ(material->color.a, 1.0f) << "the shared material is left alone";
}

}  // namespace
}  // namespace vehicles_test
