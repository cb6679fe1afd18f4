/*
 * Tests how a car stores a checkpoint, what it reports to the level and how a revive uses the
 * stored pose. A rig builds a running level with one car, steps it so that the start pose is
 * stored, then places the car by hand and calls its trigger handler directly. Distances are
 * therefore exact and no physics moves the car between placing and checking. The revive tests go
 * on to kill the car, press the level's checkpoint button and step the world, after which the old
 * car pointer must not be used.
 */
#include <gtest/gtest.h>
#include <vector>

#include "CarTestWorld.h"
#include "HazardKit.h"
#include "engine/math/Quaternion.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"
#include "level/Checkpoint.h"

namespace vehicles_test {
namespace {

using engine::Quaternion;
using engine::Vector3;

/// A car that has had its first step in a running level; its stored
/// checkpoint is its start pose.
struct CheckpointRig {
    CarWorld w;
    CarController* car = nullptr;
    Vector3 start;

    /// The level object the car is made under, as a car spot makes it.
    engine::GameObject* levelRoot = nullptr;

    // The order matters: the level exists before the car is spawned, and the car is moved under
    // levelRoot before its first step. The null checks let a failed spawn reach the ASSERT_NE in
    // the test instead of crashing here.
    explicit CheckpointRig(bool isPlayer = true) {
        w.MakeLevel(GameState::Running);
        levelRoot = engine::GameObject::Create("LevelRoot");
        car = w.Spawn(Car::Camaro, isPlayer);
        if (car) car->transform().Parent()->SetParent(&levelRoot->transform(), true);
        w.Steps();
        // Read after the step, because the first step is what stores the start pose.
        if (car) start = car->checkpointPosition;
    }
    /// A checkpoint trigger at `at` with its effect and the level's marker, so
    /// that each one is reported under its own index.
    engine::BoxCollider& MakeCheckpoint(Vector3 at) {
        engine::BoxCollider& zone = MakeBox("checkpoint", at, true);
        engine::GameObject* effect = engine::GameObject::Create("Effect");
        effect->transform().SetParent(&zone.transform(), false);
        auto* particles = effect->AddComponent<engine::ParticleSystem>();
        // The effect is made silent and empty, so a playing effect later on can only have been
        // started by the car.
        particles->main.playOnAwake = false;
        particles->Stop();
        particles->Clear();
        engine::GameObject* marker = engine::GameObject::Create("Checkpoint");
        // The marker goes under the level's transform and takes the trigger's world position,
        // which ties the two together by place.
        marker->transform().SetParent(&w.Level()->LevelTransform()->transform(), false);
        marker->transform().SetPosition(at);
        marker->AddComponent<Checkpoint>();
        return zone;
    }
    /// Puts the car at `at` (no step runs) and lets it enter `trigger`.
    void Enter(engine::Collider& trigger, Vector3 at) {
        // The car's own position is set apart from the trigger's, since the two play different
        // parts in the distance checks.
        car->transform().SetPosition(at);
        car->OnTriggerEnter(trigger);
    }
};

engine::ParticleSystem& Effect(engine::Collider& zone) {
    return *zone.gameObject().GetComponentInChildren<engine::ParticleSystem>(true);
}

// Each case starts with a fresh rig and runs its triggers in order, so the second trigger is
// judged against the pose stored by the first.
TEST(CarCheckpointTest, CheckpointsAreTakenFarFromTheStoredOneAndStoredSilentlyNearIt) {
    struct Trigger {
        float x;        // along the level from the start
        float carZ;     // where across the level the car passes it
        bool taken;     // tag cleared, pose stored
        bool reported;  // text, effect, sound and the level's record
    };
    struct Case {
        const char* name;
        std::vector<Trigger> triggers;
    };
    const Case cases[] = {
        {"within 7 m of the start does nothing", {{6.9f, 0, false, false}}},
        {"more than 7 m on is taken and reported", {{7.5f, 0, true, true}}},
        {"a second one far on is reported again", {{30, 0, true, true}, {60, 0, true, true}}},
        {"a second one less than 7 m beyond the stored pose is ignored", {{30, 0, true, true}, {36, 0, false, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CheckpointRig r;
        ASSERT_NE(r.car, nullptr);
        std::size_t reports = 0;
        for (const Trigger& t : c.triggers) {
            // The trigger lies 2 up and 3 across from the car's line. At 6.9 along, its straight
            // distance from the start is about 7.8, so the first case would fail if that distance
            // decided whether it is taken.
            const Vector3 at = r.start + Vector3(t.x, 2, 3);
            engine::BoxCollider& zone = r.MakeCheckpoint(at);
            // Copied before the call, so an ignored trigger can be shown to leave the stored pose
            // as it was.
            const Vector3 before = r.car->checkpointPosition;
            r.Enter(zone, r.start + Vector3(t.x, 0, t.carZ));
            // A taken checkpoint loses its tag, which keeps it from being taken again; an ignored
            // one keeps the tag and can still be used later.
            EXPECT_EQ(zone.gameObject().CompareTag("checkpoint"), !t.taken);
            if (t.taken) {
                EXPECT_TRUE(r.car->checkpointreached);
                // x and y come from the trigger, z from the stored depth of the car: the trigger
                // is 3 across, yet the stored z is still the start's. The car thus revives on its
                // own line.
                EXPECT_TRUE(r.car->checkpointPosition.Equals(Vector3(at.x, at.y, r.start.z + t.carZ)))
                    << "the trigger's point, at the car's depth";
            } else {
                EXPECT_TRUE(r.car->checkpointPosition.Equals(before));
            }
            if (t.reported) ++reports;
            // The level's record grows by one for each report and stays put otherwise, so a silent
            // trigger must not leave an entry.
            EXPECT_EQ(r.w.Level()->CheckpointsReached().size(), reports);
            EXPECT_EQ(Effect(zone).isPlaying(), t.reported);
        }
    }
}

// Two distances are at work. The car, at 45, is 15 beyond the stored 30, so the trigger is taken;
// the trigger itself, at 33, is 3 from the stored pose, so nothing is shown.
TEST(CarCheckpointTest, ACheckpointNearTheStoredPoseIsStoredWithoutAReport) {
    CheckpointRig r;
    ASSERT_NE(r.car, nullptr);
    engine::BoxCollider& first = r.MakeCheckpoint(r.start + Vector3(30, 0, 0));
    r.Enter(first, r.start + Vector3(30, 0, 0));
    ASSERT_EQ(r.w.Level()->CheckpointsReached().size(), 1u);
    // The car has driven on more than 7 m; a trigger put back near the stored pose.
    engine::BoxCollider& near = r.MakeCheckpoint(r.start + Vector3(45, 0, 0));
    // Only the trigger moves back; its effect is a child and goes with it, while the level's
    // marker stays at 45.
    near.transform().SetPosition(r.start + Vector3(33, 0, 0));
    r.Enter(near, r.start + Vector3(45, 0, 0));
    EXPECT_FALSE(near.gameObject().CompareTag("checkpoint")) << "taken";
    EXPECT_NEAR(r.car->checkpointPosition.x, r.start.x + 33, 1e-4f) << "stored";
    EXPECT_FALSE(Effect(near).isPlaying()) << "not shown";
}

// A computer car and the player share one trigger. The computer car passes first and must leave
// the tag, the level's record and the player's stored pose alone, so that the player can still
// take the same checkpoint.
TEST(CarCheckpointTest, AComputerCarKeepsItsOwnCheckpointAndLeavesThePlayersAlone) {
    CheckpointRig r(false);
    ASSERT_NE(r.car, nullptr);
    CarController* player = r.w.Spawn(Car::Camaro, true, Vector3(0, 0, 4));
    ASSERT_NE(player, nullptr);
    // The player needs its own first step, or its stored pose would not yet be its start.
    r.w.Steps();
    const Vector3 playerStart = player->checkpointPosition;
    engine::BoxCollider& zone = r.MakeCheckpoint(r.start + Vector3(20, 0, 0));

    r.Enter(zone, r.start + Vector3(20, 0, 0));
    EXPECT_TRUE(r.car->checkpointreached);
    EXPECT_NEAR(r.car->checkpointPosition.x, r.start.x + 20, 1e-4f) << "the computer car's own pose";
    EXPECT_TRUE(zone.gameObject().CompareTag("checkpoint")) << "still there for the player";
    EXPECT_TRUE(r.w.Level()->CheckpointsReached().empty()) << "nothing reported for the player";
    EXPECT_FALSE(player->checkpointreached);
    EXPECT_TRUE(player->checkpointPosition.Equals(playerStart));

    // 20 from the player's own start, far enough beyond 7 for the same trigger to count.
    player->transform().SetPosition(playerStart + Vector3(20, 0, 0));
    player->OnTriggerEnter(zone);
    EXPECT_TRUE(player->checkpointreached);
    EXPECT_FALSE(zone.gameObject().CompareTag("checkpoint"));
    EXPECT_EQ(r.w.Level()->CheckpointsReached().size(), 1u);
}

// Entering a wagon makes the car its child, so it rides along; leaving gives back the former
// parent. That parent matters because other code and tests reach the car's root through it.
TEST(CarCheckpointTest, ATrainCarCarriesTheCarWhileItIsInsideAndTheGoalIsReachedOnce) {
    CheckpointRig r;
    ASSERT_NE(r.car, nullptr);
    engine::Transform* root = r.car->transform().Parent();
    engine::BoxCollider& wagon = MakeBox("traincar", r.start, true);
    r.car->OnTriggerEnter(wagon);
    EXPECT_EQ(r.car->transform().Parent(), &wagon.transform());
    r.car->OnTriggerExit(wagon);
    EXPECT_EQ(r.car->transform().Parent(), root) << "back under its own root";

    engine::BoxCollider& goal = MakeBox("goal", r.start, true);
    r.car->OnTriggerEnter(goal);
    // The second entry must leave the victory in place.
    r.car->OnTriggerEnter(goal);
    EXPECT_TRUE(r.car->IsGoalReached);
    EXPECT_EQ(r.w.Level()->gameResult, GameResult::Victory);
    // A kill zone entered after the goal checks that the victory also protects the car.
    r.car->OnTriggerEnter(MakeBox("killzone", r.start, true));
    EXPECT_TRUE(r.car->IsAlive) << "a winner cannot die";
}

// The trigger is 20 away, far enough for a living car to take it, so being dead is the one thing
// that can stop it here.
TEST(CarCheckpointTest, ADeadCarTakesNoCheckpoint) {
    CheckpointRig r;
    ASSERT_NE(r.car, nullptr);
    r.car->SetDead(FailReason::KillZoned);
    engine::BoxCollider& zone = MakeBox("checkpoint", r.start + Vector3(20, 0, 0), true);
    r.Enter(zone, r.start + Vector3(20, 0, 0));
    EXPECT_FALSE(r.car->checkpointreached);
    EXPECT_TRUE(zone.gameObject().CompareTag("checkpoint"));
}

// Takes a checkpoint, spoils the old car's values, kills it and revives. The new car must come
// from the template at the stored pose, with the role of the old one and none of its state. The
// causes cover a death that severs the tyres and one that leaves them on.
TEST(CarCheckpointTest, TheReviveMakesAFreshCarAtTheCheckpointPose) {
    struct Case {
        const char* name;
        bool isPlayer;
        FailReason death;
    };
    const Case cases[] = {
        {"the player's car after a crash", true, FailReason::Crash},
        {"the player's car after a kill zone", true, FailReason::KillZoned},
        {"a computer car", false, FailReason::Crash},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CheckpointRig r(c.isPlayer);
        ASSERT_NE(r.car, nullptr);
        // Read before the old car's force is overwritten with 1, so the new car can be compared
        // with the template's value.
        const float templateForce = r.car->EngineForce;
        const Quaternion startRotation = r.car->checkpointRotation;
        engine::BoxCollider& zone = MakeBox("checkpoint", r.start + Vector3(40, 1, 0), true);
        r.Enter(zone, r.start + Vector3(40, 0, 0));
        const Vector3 pose = r.car->checkpointPosition;
        // Values the old car picked up on the way: a spot's tuning, hits, flags.
        // Its wreck stays where the new car is made, which must not count as a hit.
        r.car->EngineForce = 1;
        r.car->canTakeManyHits = 2;
        r.car->SetDead(c.death);
        // Severed tyres are moved under the level, so destroying the car's root would miss them.
        // These references turn empty when their objects are destroyed and stay valid to ask
        // afterwards, unlike raw pointers.
        std::vector<engine::Ref<engine::Transform>> oldTyres(r.car->WheelModels.begin(), r.car->WheelModels.end());
        engine::Ref<engine::GameObject> oldRoot = &r.car->transform().Parent()->gameObject();

        // Shows that the revive removes the car's root and not the level object above it.
        const engine::Ref<engine::GameObject> levelRoot = r.levelRoot;
        r.w.Level()->SetCheckpointPressed();
        // The button press alone is not enough; the old car is gone and the new one in place after
        // the world has stepped.
        r.w.Steps();

        EXPECT_FALSE(oldRoot) << "the old car is gone";
        ASSERT_TRUE(levelRoot) << "and nothing above it";
        // One child means that the old root has left and exactly one new root has taken its place.
        EXPECT_EQ(r.levelRoot->transform().ChildCount(), 1);
        for (const auto& tyre : oldTyres) EXPECT_FALSE(tyre) << "with its tyres, severed or not";
        // r.car now points to a destroyed object. The search goes through the world because a
        // computer car is not found through PlayerCar.
        CarController* fresh = engine::World::Current().FindObjectOfType<CarController>();
        ASSERT_NE(fresh, nullptr);
        EXPECT_EQ(fresh->IsPlayer, c.isPlayer);
        EXPECT_EQ(fresh->CarType, Car::Camaro);
        EXPECT_TRUE(fresh->IsAlive);
        EXPECT_FALSE(fresh->isKillZoned);
        EXPECT_FALSE(fresh->tiresRemoved);
        EXPECT_EQ(fresh->canTakeManyHits, CarController::DefaultHits);
        EXPECT_EQ(fresh->EngineForce, templateForce) << "the template's tuning, not the old car's";
        // The new car counts as having reached nothing yet, although its stored pose is the old
        // checkpoint.
        EXPECT_FALSE(fresh->checkpointreached);
        EXPECT_LT(Vector3::Distance(fresh->checkpointPosition, pose), 0.01f) << "its checkpoint is where it was made";
        EXPECT_LT(Quaternion::Angle(fresh->checkpointRotation, startRotation), 0.01f);
        // The limit is wider than for the stored pose, as the car may already have begun to fall
        // in the step.
        EXPECT_LT(Vector3::Distance(fresh->Position(), pose), 0.1f);
        EXPECT_EQ(fresh->transform().Parent()->Parent(), &r.levelRoot->transform()) << "made where the old one was";
        if (c.isPlayer) {
            EXPECT_EQ(r.w.Level()->PlayerCar.Get(), fresh) << "it registered as the player car";
        }
        r.w.Seconds(2);
        EXPECT_TRUE(fresh->IsAnyWheelOnGround()) << "it drops onto the road and stands on it";
        // The pose was 1 above the start, so after two seconds this also catches a car that fell
        // through the road.
        EXPECT_GT(fresh->Position().y, r.start.y - 1.5f);
    }
}

// With no checkpoint taken, the stored pose is still the one from the first step, and the same
// revive path leads back to the start.
TEST(CarCheckpointTest, WithoutACheckpointTheReviveRestartsAtTheStart) {
    CheckpointRig r;
    ASSERT_NE(r.car, nullptr);
    r.car->SetDead(FailReason::Crash);
    r.w.Level()->SetCheckpointPressed();
    r.w.Steps();
    CarController* fresh = r.w.Level()->PlayerCar.Get();
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->IsAlive);
    EXPECT_LT(Vector3::Distance(fresh->Position(), r.start), 0.1f);
}

}  // namespace
}  // namespace vehicles_test
