// Upright in the level's plane: on a curved level a car is pulled halfway
// back into the vertical plane of its stretch of path each step, turned
// halfway to the path's heading and loses its sideways speed; on a straight
// level only a car turned well out of the level's plane is put back to its pitch.
#include <gtest/gtest.h>
#include <memory>

#include "engine/math/Quaternion.h"
#include "engine/physics/Rigidbody.h"
#include "level/CarSpot.h"
#include "level/Curve.h"
#include "level/Goal.h"
#include "level/LevelMetaData.h"
#include "level/LevelPath.h"
#include "tests/vehicles/CarTestWorld.h"

namespace vehicles_test {
namespace {

using engine::Quaternion;
using engine::Vector3;

constexpr float Air = 20;  // high above the track: no wheel touches, no air control without pedals

/// A running level whose root holds the path, the player's spot at the
/// track's start facing +x and a goal far along it; curved, its one curve
/// is a straight two-point bend of no amplitude along +x.
class Straighten : public ::testing::Test {
protected:
    void Build(bool curved) {
        world.reset();  // one world at a time
        world = std::make_unique<CarWorld>();
        ASSERT_TRUE(world->Loaded());
        world->MakeLevel(GameState::Running);
        engine::GameObject* root = engine::GameObject::Create("Level");
        root->AddComponent<LevelMetaData>();
        path = root->AddComponent<LevelPath>();
        engine::GameObject* spotObject = engine::GameObject::Create("PlayerSpot");
        spotObject->transform().SetParent(&root->transform());
        spotObject->transform().SetPosition({0, 1.6f, 0});
        spotObject->transform().SetEulerAngles({0, 90, 0});
        spotObject->AddComponent<CarSpot>()->SetEnabled(false);
        engine::GameObject* goal = engine::GameObject::Create("Goal");
        goal->transform().SetParent(&root->transform());
        goal->transform().SetPosition({1400, 0, 0});
        goal->AddComponent<Goal>();
        if (curved) {
            engine::GameObject* o = engine::GameObject::Create("Curve");
            o->transform().SetParent(&root->transform());
            Curve* curve = o->AddComponent<Curve>();
            curve->CurveAmplitude = 0;
            for (float x : {10.0f, 1000.0f}) {
                engine::GameObject* point = engine::GameObject::Create("Point");
                point->transform().SetParent(&o->transform());
                point->transform().SetPosition({x, 0, 0});
            }
        }
        path->InitializePath();
        ASSERT_EQ(path->IsCurvedLevel(), curved);
        car = world->Spawn(Car::Camaro, true, {0, Air, 0});
        ASSERT_NE(car, nullptr);
        world->Steps(1);  // started, and on a curved level handed its path heading
    }
    /// Puts the whole car (body and hinged frame together) at `offset` from
    /// where it was, with the car body turned to `local` within its root.
    void Pose(Vector3 offset, Vector3 local, Vector3 velocity = {}) {
        engine::Transform* root = car->transform().Parent();
        ASSERT_NE(root, nullptr);
        root->SetPosition(root->Position() + offset);
        car->transform().SetLocalRotation(Quaternion::Euler(local.x, local.y, local.z));
        engine::Rigidbody* rb = car->GetComponent<engine::Rigidbody>();
        ASSERT_NE(rb, nullptr);
        rb->SetVelocity(velocity);
        rb->SetAngularVelocity(Vector3::zero());
    }
    engine::Rigidbody& Body() { return *car->GetComponent<engine::Rigidbody>(); }

    std::unique_ptr<CarWorld> world;
    LevelPath* path = nullptr;
    CarController* car = nullptr;
};

struct CurvedCase {
    const char* what;
    float side;        // metres off the path's plane (world z)
    Vector3 local;     // the body's turn within its root, which faces +x
    Vector3 expected;  // its turn after one step
};

TEST_F(Straighten, OnACurvedLevelTheCarComesHalfwayBackIntoThePathsPlaneWithItsPitchKept) {
    const CurvedCase cases[] = {
        {"upright, to the left", 2, {0, 0, 0}, {0, 0, 0}},
        {"nose up and rolled, to the right", -3, {-12, 0, 30}, {-12, 0, 15}},
        {"nose down and rolled the other way", 1, {20, 0, -40}, {20, 0, -20}},
    };
    for (const CurvedCase& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(Build(true));
        ASSERT_NO_FATAL_FAILURE(Pose({0, 0, c.side}, c.local));
        world->Steps(1);
        EXPECT_NEAR(car->transform().Position().z, c.side / 2, 0.05f);
        const Quaternion want = Quaternion::Euler(c.expected.x, 90 + c.expected.y, c.expected.z);
        EXPECT_LT(Quaternion::Angle(car->transform().Rotation(), want), 0.5f);
    }
}

TEST_F(Straighten, OnACurvedLevelTheSidewaysSpeedGoesAndTheHeadingBlendsHalfwayWithThePitchKept) {
    // Turned 30 degrees off the path (towards -z) and sliding sideways as fast as
    // it drives; a heading that lags the path is no pitch, nose up, level or down.
    for (float pitch : {0.0f, -10.0f, 15.0f, 120.0f}) {  // 120: upside down in a flip
        SCOPED_TRACE(pitch);
        ASSERT_NO_FATAL_FAILURE(Build(true));
        ASSERT_NO_FATAL_FAILURE(Pose({0, 0, 0}, {pitch, -30, 0}, {10, 0, 6}));
        world->Steps(1);
        const Quaternion want = Quaternion::Euler(pitch, 90 - 15, 0);  // halfway from 60 to the path's 90
        EXPECT_LT(Quaternion::Angle(car->transform().Rotation(), want), 0.5f);
        const Vector3 v = Body().Velocity();
        EXPECT_NEAR(Vector3::Dot(v, car->transform().Right()), 0, 0.05f);
        EXPECT_GT(v.x, 5.0f) << "the speed along the path is kept";
    }
}

struct StraightCase {
    const char* what;
    Vector3 local;
    Vector3 expected;
};

TEST_F(Straighten, OnAStraightLevelOnlyACarTurnedOutOfThePlaneIsPutBackToItsPitch) {
    const StraightCase cases[] = {
        {"turned 3 degrees: left alone", {10, 3, 0}, {10, 3, 0}},
        {"rolled 4 degrees: left alone", {-8, 0, 4}, {-8, 0, 4}},
        {"facing back, 3 degrees off: left alone", {0, 177, 0}, {0, 177, 0}},
        {"turned 20 degrees: pitch only", {10, 20, 0}, {10, 0, 0}},
        {"rolled 20 degrees: pitch only", {-15, 0, 20}, {-15, 0, 0}},
        {"turned and rolled: pitch only", {25, -40, 30}, {25, 0, 0}},
    };
    for (const StraightCase& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(Build(false));
        ASSERT_NO_FATAL_FAILURE(Pose({0, 0, 0}, c.local));
        world->Steps(1);
        const Quaternion want = Quaternion::Euler(c.expected.x, c.expected.y, c.expected.z);
        EXPECT_LT(Quaternion::Angle(car->transform().LocalRotation(), want), 0.5f);
    }
}

}  // namespace
}  // namespace vehicles_test
