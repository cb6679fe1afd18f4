/*
 * Tests what kills a car, what each death does to it and what the level is told. Most tests build
 * a rig with a running level, an effect pool and one car, then hand contacts or triggers straight
 * to the car's handlers, so the hit, its point and its timing are exact. Steps are run where an
 * impulse has to become velocity or the clock has to advance. The roof tests feed the roof counter
 * one contact report per simulated step, and one test drops a real car to check the whole chain.
 */
#include <gtest/gtest.h>
#include <vector>

#include "CarTestWorld.h"
#include "HazardKit.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"
#include "level_objects/DeathRollerSparks.h"
#include "vehicles/CarCollisionHandler.h"
#include "vehicles/CollisionForward.h"
#include "vehicles/DriverCollisionListener.h"

namespace vehicles_test {
namespace {

using engine::Quaternion;
using engine::RigidbodyConstraints;
using engine::Vector3;

/// A running level with the effect pool and one car that has had its first step.
struct DeathRig {
    // Declared first, so it is built before the members that depend on it and destroyed last.
    CarWorld w;
    ObjectPool* pool = nullptr;
    CarController* car = nullptr;
    int died = 0;
    // The handler captures this rig's address, so a rig must stay where it was built and must not
    // be copied.
    engine::Subscription sub;

    /// `height` above the start: high up nothing but the test's own contacts touch the car.
    explicit DeathRig(bool isPlayer = true, float height = 1) {
        w.MakeLevel(GameState::Running);
        pool = MakeEffectPool(w.World());
        car = w.Spawn(Car::Camaro, isPlayer, Vector3(0, height, 0));
        // Subscribed before the first step, so a death during that step would be counted too.
        if (car) sub = car->OnCarDied.Add([this] { ++died; });
        w.Steps();
    }
    // True when each tyre is on the severed layer, has a body of mass 20 and hangs directly under
    // the level's transform. One missing or attached tyre makes it false, and so does an empty
    // list, which would otherwise pass without a check.
    bool Severed() const {
        for (const auto& tyre : car->WheelModels) {
            if (!tyre || tyre->gameObject().Layer() != CarController::SeveredTyreLayer) return false;
            const auto* body = tyre->gameObject().GetComponent<engine::Rigidbody>();
            if (!body || body->mass != 20) return false;
            if (tyre->Parent() != &w.Level()->LevelTransform()->transform()) return false;
        }
        return !car->WheelModels.empty();
    }
    // Counts at the car's present position, so ask before stepping the world: a car that has moved
    // on may no longer be where its explosion was shown.
    int Explosions() const { return pool ? ShownAt(pool->explosionPool, car->Position()) : 0; }
};

// Each row uses a new car, because death cannot be repeated on the same one. The columns are
// independent: squeezing explodes and severs but keeps the constraints, while spikes free the body
// and do nothing else.
TEST(CarDeathsTest, EachCauseHasItsEffectsAndIsReportedToTheLevel) {
    struct Case {
        FailReason reason;
        bool explodes;
        bool severs;
        bool freesTheBody;     // no constraints left
        bool crashColliderOn;  // the body's crash collider switched on
    };
    const Case cases[] = {
        {FailReason::Crash, true, true, true, true},          {FailReason::TrainDefeat, false, false, false, false},
        {FailReason::RaceDefeat, false, false, false, false}, {FailReason::Spikes, false, false, true, false},
        {FailReason::KillZoned, false, false, false, false},  {FailReason::Drawned, false, false, false, false},
        {FailReason::Squeezed, true, true, false, false},     {FailReason::Electrified, false, true, true, true},
        {FailReason::Lava, false, false, false, false},       {FailReason::CircleSaw, false, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.reason));
        DeathRig r;
        ASSERT_NE(r.car, nullptr);
        auto* crash = r.car->gameObject().AddComponent<engine::MeshCollider>();
        // Starts switched off, so an enabled collider afterwards is the work of SetDead.
        crash->enabled = false;
        r.car->carMeshCollider = crash;
        const RigidbodyConstraints before = r.car->RB->constraints;
        // A body without constraints at the start would make the freed check pass for every cause.
        ASSERT_NE(before, RigidbodyConstraints::None);

        r.car->SetDead(c.reason);
        // A second death with the loudest cause must change nothing. For a drowned car it would
        // otherwise add an explosion, sever the tyres and replace the reason kept by the level.
        r.car->SetDead(FailReason::Crash);

        EXPECT_FALSE(r.car->IsAlive);
        EXPECT_EQ(r.died, 1) << "a car dies once";
        EXPECT_EQ(r.Explosions() > 0, c.explodes);
        EXPECT_EQ(r.car->tiresRemoved, c.severs);
        EXPECT_EQ(r.Severed(), c.severs);
        EXPECT_EQ(r.car->RB->constraints == RigidbodyConstraints::None, c.freesTheBody);
        EXPECT_EQ(crash->enabled, c.crashColliderOn);
        EXPECT_EQ(r.w.Level()->failReason, c.reason) << "the first cause is the one the level keeps";
        EXPECT_EQ(r.w.Level()->gameState, GameState::GameOver);
        EXPECT_EQ(r.w.Level()->gameResult, GameResult::Defeat);
    }
}

// Solid hazards reach the car through its collision handler, zones through its trigger handler.
// Both read the tag of what was touched and have to end in the same single death.
TEST(CarDeathsTest, ContactsAndZonesKillWithTheirCause) {
    struct Case {
        const char* name;
        const char* tag;
        bool trigger;
        FailReason reason;
        bool severs;
    };
    const Case cases[] = {
        {"train", "train", false, FailReason::Crash, true},
        {"circular saw", "circlesaw", false, FailReason::CircleSaw, true},
        {"spikes", "spikes", false, FailReason::Spikes, false},
        {"kill zone", "killzone", true, FailReason::KillZoned, false},
        {"lightning", "lightning", true, FailReason::Electrified, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeathRig r;
        ASSERT_NE(r.car, nullptr);
        // One unit along x from the car, the point handed over as the contact.
        const Vector3 p = r.car->Position() + Vector3(1, 0, 0);
        engine::BoxCollider& hazard = MakeBox(c.tag, p, c.trigger);
        if (c.trigger) {
            r.car->OnTriggerEnter(hazard);
        } else {
            Hit(*r.car, hazard, p);
        }
        EXPECT_FALSE(r.car->IsAlive);
        EXPECT_EQ(r.w.Level()->failReason, c.reason);
        EXPECT_EQ(r.car->tiresRemoved, c.severs);
        EXPECT_EQ(r.died, 1);
    }
}

// The contact is at x - 1, so the push away from it goes towards +x.
TEST(CarDeathsTest, ATrainThrowsTheCarAwayFromTheHit) {
    DeathRig r;
    ASSERT_NE(r.car, nullptr);
    const Vector3 p = r.car->RB->Position() + Vector3(-1, 0, 0);
    Hit(*r.car, MakeBox("train", p), p);
    // The push shows up as velocity after a step, so the reading has to wait for it.
    r.w.Steps();
    EXPECT_GT(r.car->RB->Velocity().x, 10.0f) << "pushed along +x, away from the train behind it";
}

// The drag value picks the cause: exactly 20 is still water, 20.5 is lava. The flag decides
// whether sinking kills at all; with it off, the car gets the drag but stays alive.
TEST(CarDeathsTest, SinkingReportsWaterUpToDrag20AndLavaAbove) {
    struct Case {
        float drag;
        bool kills;
        bool alive;
        FailReason reason;
    };
    const Case cases[] = {
        {20.0f, true, false, FailReason::Drawned},
        {20.5f, true, false, FailReason::Lava},
        {3.0f, false, true, FailReason::Crash},  // floats: the level keeps its default cause
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drag);
        DeathRig r;
        ASSERT_NE(r.car, nullptr);
        r.car->Drown(c.drag, c.kills);
        EXPECT_TRUE(r.car->IsDrowned);
        // Both drags are set in the floating case as well, so they do not depend on the death.
        EXPECT_EQ(r.car->RB->drag, c.drag);
        EXPECT_EQ(r.car->RB->angularDrag, 12);
        EXPECT_EQ(r.car->IsAlive, c.alive);
        EXPECT_EQ(r.w.Level()->failReason, c.reason);
    }
}

// Two guards are checked, the zone and a direct SetDead, and then the lasting effect: a kill zone
// that armed a surviving winner would blow it up at its next bump.
TEST(CarDeathsTest, APlayerWhoHasWonCannotDieAndIsNotArmedByAKillZone) {
    DeathRig r;
    ASSERT_NE(r.car, nullptr);
    r.w.Level()->SetGameFinished(GameResult::Victory);
    r.car->OnTriggerEnter(MakeBox("killzone", r.car->Position(), true));
    r.car->SetDead(FailReason::Spikes);
    EXPECT_TRUE(r.car->IsAlive);
    EXPECT_EQ(r.died, 0);
    EXPECT_FALSE(r.car->isKillZoned) << "only a car that dies there is armed";
    const Vector3 p = r.car->Position() + Vector3(0, -0.5f, 0);
    // An untagged box just under the car is an ordinary bump, the kind that sets off an armed car.
    Hit(*r.car, MakeBox("", p), p);
    EXPECT_EQ(r.Explosions(), 0) << "so its next bump blows nothing up";
    EXPECT_FALSE(r.car->tiresRemoved);
}

// Dying in the zone sets isKillZoned and makes no explosion. The first collision then uses up the
// flag, explodes and severs the tyres, and later ones find it cleared.
TEST(CarDeathsTest, ACarKilledInAKillZoneExplodesOnItsFirstCollisionOnly) {
    DeathRig r;
    ASSERT_NE(r.car, nullptr);
    r.car->OnTriggerEnter(MakeBox("killzone", r.car->Position(), true));
    EXPECT_TRUE(r.car->isKillZoned);
    EXPECT_EQ(r.Explosions(), 0) << "falling in is quiet";
    engine::BoxCollider& rock = MakeBox("", r.car->Position() + Vector3(0, -1, 0));
    Hit(*r.car, rock, rock.transform().Position());
    // This reset is what limits the explosion to one.
    EXPECT_FALSE(r.car->isKillZoned);
    EXPECT_EQ(r.Explosions(), 1);
    EXPECT_TRUE(r.car->tiresRemoved);
    Hit(*r.car, rock, rock.transform().Position());
    EXPECT_EQ(r.Explosions(), 1) << "once";
    // The delayed explosion belongs to the death already counted and must not raise the event
    // again.
    EXPECT_EQ(r.died, 1);
}

// Computer cars count hits from cars, known by tag or by layer; a police car counts contact with
// anything. The player is thrown by a car but survives all six hits.
TEST(CarDeathsTest, CarHitsKillAComputerCarAtTheFifthAndOnlyThrowThePlayer) {
    struct Case {
        const char* name;
        bool isPlayer;
        bool isCop;
        const char* tag;  // of what it hits
        int layer;
        int hitsToDie;  // 0: never
    };
    const Case cases[] = {
        {"computer car hit by a car", false, false, "car", 0, 5},
        {"computer car hit by something on the car layer", false, false, "", CarController::CarLayer, 5},
        {"computer car touching the ground", false, false, "", 0, 0},
        {"police car touching anything", false, true, "", 0, 5},
        {"the player's car", true, false, "car", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // At height 30 the road cannot add contacts of its own to the count.
        DeathRig r(c.isPlayer, 30);
        ASSERT_NE(r.car, nullptr);
        r.car->isCop = c.isCop;
        // The box hangs 100 above the car so that physics brings no real contact; the hit comes
        // from the report alone, with its own point.
        engine::BoxCollider& other = MakeBox(c.tag, r.car->Position() + Vector3(0, 100, 0), false, c.layer);
        // False just for the row touching the ground. That row checks that plain ground neither
        // throws a computer car nor counts towards its death.
        const bool counts = c.isCop || c.hitsToDie > 0 || c.isPlayer;
        // The fourth hit must leave the car alive, the fifth kills it, and the sixth shows that a
        // dead car does not die again. No time passes between hits 2 and 6, so each of them has to
        // count without a pause.
        for (int hit = 1; hit <= 6; ++hit) {
            SCOPED_TRACE(hit);
            const Vector3 p = r.car->Position() + Vector3(1, 0, 0);  // ahead of it along the level
            const float vxBefore = r.car->RB->Velocity().x;
            Hit(*r.car, other, p);
            const bool shouldBeDead = c.hitsToDie > 0 && hit >= c.hitsToDie;
            EXPECT_EQ(r.car->IsAlive, !shouldBeDead);
            // One step after the first hit is enough to see the throw. The later hits run without
            // steps, so the explosion and the car are still in one place when they are counted
            // below.
            if (hit == 1) {
                r.w.Steps();
                // The contact is ahead at x + 1, so the throw goes towards -x and has to take more
                // than 5 off the speed.
                EXPECT_EQ(r.car->RB->Velocity().x < vxBefore - 5.0f, counts) << "thrown back from the hit";
                if (counts) {
                    // No angular drag and a limit of 10 let a thrown car spin freely but not
                    // without bound.
                    EXPECT_EQ(r.car->RB->angularDrag, 0);
                    EXPECT_EQ(r.car->RB->maxAngularVelocity, 10);
                }
            }
        }
        if (c.hitsToDie > 0) {
            EXPECT_EQ(r.died, 1);
            EXPECT_GE(r.Explosions(), 1);
        } else {
            EXPECT_EQ(r.died, 0);
        }
    }
}

// Hits a wall every step for 25 steps and then asks which contacts made a spark. At 0.02 s a step,
// a tenth is five steps, so the densest allowed pattern is contacts 0, 5, 10, 15 and 20.
TEST(CarDeathsTest, SparksAppearAtMostOncePerTenthOfASecond) {
    DeathRig r;
    ASSERT_NE(r.car, nullptr);
    engine::BoxCollider& wall = MakeBox("", r.car->Position() + Vector3(3, 0, 0));
    // A contact every step (0.02 s) for half a second, each at its own point.
    std::vector<Vector3> points;
    for (int i = 0; i < 25; ++i) {
        // Each point lies one unit higher than the last relative to the car, so a spark can be
        // traced to its own contact.
        const Vector3 p = r.car->Position() + Vector3(1, static_cast<float>(i), 0);
        points.push_back(p);
        Hit(*r.car, wall, p);
        r.w.Steps();
    }
    std::vector<int> sparked;
    for (int i = 0; i < static_cast<int>(points.size()); ++i) {
        if (ShownAt(r.pool->sparkPool, points[static_cast<std::size_t>(i)]) > 0) sparked.push_back(i);
    }
    // The lower limit matters as well: without it, a limiter that lets through one spark and then
    // stays shut would pass.
    ASSERT_GE(sparked.size(), 3u);
    EXPECT_LE(sparked.size(), 5u) << "half a second holds at most five tenths";
    // Starts at 1 because each spark is compared with the one before it.
    for (std::size_t k = 1; k < sparked.size(); ++k)
        EXPECT_GE(sparked[k] - sparked[k - 1], 5) << "a tenth of a second, five steps, between sparks";
}

/// The roof counter, fed the contacts a step would report.
struct RoofRig : DeathRig {
    CarCollisionHandler* handler = nullptr;
    engine::Collider* roof = nullptr;
    engine::BoxCollider* ground = nullptr;
    engine::BoxCollider* carrier = nullptr;

    explicit RoofRig(float height = 1) : DeathRig(true, height) {
        // Leaves handler null when the spawn failed, and the tests check handler before they use
        // the rig.
        if (!car) return;
        handler = car->GetComponent<CarCollisionHandler>();
        // The roof is found by its tag among the car's direct children; a roof nested deeper would
        // stay null.
        for (int i = 0; i < car->transform().ChildCount(); ++i) {
            engine::Transform* child = car->transform().GetChild(i);
            if (child->gameObject().CompareTag("roof")) roof = child->gameObject().GetComponent<engine::Collider>();
        }
        ground = &MakeBox("", car->Position() + Vector3(0, 2, 0));
        // Same place as the ground box but on the ignored layer, so the layer is all that differs
        // between the two cases.
        carrier = &MakeBox("", car->Position() + Vector3(0, 2, 0), false, CarCollisionHandler::RoofIgnoredLayer);
    }
    // Builds one contact on the car's own box and the wanted number on the roof. With roofContacts
    // at 0 the report is therefore not empty: it is a touch that misses the roof.
    void Touch(engine::Collider& other, int roofContacts, bool enter) {
        std::vector<engine::ContactPoint> contacts(static_cast<std::size_t>(roofContacts + 1));
        for (std::size_t i = 0; i < contacts.size(); ++i) {
            contacts[i].point = car->Position();
            contacts[i].thisCollider = i == 0 ? car->GetComponent<engine::BoxCollider>() : roof;
            contacts[i].otherCollider = &other;
        }
        engine::Collision collision;
        collision.collider = &other;
        collision.gameObject = &other.gameObject();
        // The collision gets a view of the local vector, so it may be used during the call and no
        // longer.
        collision.contacts = contacts;
        if (enter) {
            handler->OnCollisionEnter(collision);
        } else {
            handler->OnCollisionStay(collision);
        }
    }
};

TEST(CarDeathsTest, LyingOnTheRoofKillsAfterThreeQuartersOfASecondOfRoofContact) {
    struct Case {
        const char* name;
        bool upsideDown;
        bool wheelOnGround;
        bool onCarrier;  // the other side is on the carrying layer
        int roofContacts;
        int stepsToDie;  // 0: not within 100 steps
    };
    const Case cases[] = {
        {"one roof contact: 38 steps pass 0.75 s", true, false, false, 1, 38},
        {"three roof contacts run three times as fast", true, false, false, 3, 13},
        {"upright", false, false, false, 1, 0},
        {"upside down on a wheel", true, true, false, 1, 0},
        {"on a carrying surface", true, false, true, 1, 0},
        {"no roof contact", true, false, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RoofRig r;
        ASSERT_NE(r.handler, nullptr);
        ASSERT_NE(r.roof, nullptr);
        if (c.upsideDown) r.car->transform().SetRotation(Quaternion::Euler(0, 90, 180));
        // The flags are set by hand because no world step runs in this test to work them out.
        for (auto& wheel : r.car->wheelData) wheel.IsOnGround = false;
        r.car->wheelData[0].IsOnGround = c.wheelOnGround;
        engine::Collider& other = c.onCarrier ? *r.carrier : *r.ground;
        // A landing comes first, as it would in a real contact, and the stays are counted from
        // there.
        r.Touch(other, c.roofContacts, true);
        int diedAt = 0;
        // Zero means still alive. The loop ends at the first death, so diedAt holds the exact
        // report that killed, and 100 reports are far more than the 38 needed.
        for (int step = 1; step <= 100 && diedAt == 0; ++step) {
            r.Touch(other, c.roofContacts, false);
            if (!r.car->IsAlive) diedAt = step;
        }
        EXPECT_EQ(diedAt, c.stepsToDie);
        if (c.stepsToDie > 0) {
            EXPECT_EQ(r.w.Level()->failReason, FailReason::Crash);
        }
    }
}

// Thirty stays make 0.6 s, below the limit. Two such stretches would add up to 1.2 s and kill, so
// surviving the second proves that the landing between them cleared the count.
TEST(CarDeathsTest, ANewRoofLandingStartsTheCountAgain) {
    RoofRig r(50);  // high up: only the rig's contacts touch it while it bounces
    ASSERT_NE(r.handler, nullptr);
    r.car->transform().SetRotation(Quaternion::Euler(0, 90, 180));
    for (auto& wheel : r.car->wheelData) wheel.IsOnGround = false;
    r.Touch(*r.ground, 1, true);
    for (int i = 0; i < 30; ++i) r.Touch(*r.ground, 1, false);
    // Time has to pass here, since the gap is what tells a new landing from a contact that merely
    // flickered.
    r.w.Steps(10);  // the bounce: a fifth of a second off the roof
    r.Touch(*r.ground, 1, true);
    for (int i = 0; i < 30; ++i) r.Touch(*r.ground, 1, false);
    EXPECT_TRUE(r.car->IsAlive) << "two bounces of 0.6 s each";
}

// The same two stretches of 0.6 s as in the bounce test, but with no step between them. The second
// enter comes at the same moment, so the count goes on and passes 0.75 s during the second
// stretch.
TEST(CarDeathsTest, ARoofContactLostAndRegainedAtOnceIsTheSameStayOnTheRoof) {
    // A car rocking on its roof (the flip button held) loses and regains the
    // contact from step to step; that is no new landing, and it dies.
    RoofRig r;
    ASSERT_NE(r.handler, nullptr);
    r.car->transform().SetRotation(Quaternion::Euler(0, 90, 180));
    for (auto& wheel : r.car->wheelData) wheel.IsOnGround = false;
    r.Touch(*r.ground, 1, true);
    for (int i = 0; i < 30; ++i) r.Touch(*r.ground, 1, false);
    r.Touch(*r.ground, 1, true);
    // Stops at the death, so no contacts are fed to a car that is already dead.
    for (int i = 0; i < 30 && r.car->IsAlive; ++i) r.Touch(*r.ground, 1, false);
    EXPECT_FALSE(r.car->IsAlive);
}

// The whole chain with real physics: the car falls, lands on its roof, the engine reports the
// contacts and the counter kills. Nothing is fed in by hand.
TEST(CarDeathsTest, ACarDroppedOnItsRoofDiesThere) {
    CarWorld w;
    w.MakeLevel(GameState::Running);
    CarController* car = w.Spawn(Car::Camaro, true, Vector3(0, 2, 0));
    ASSERT_NE(car, nullptr);
    w.Steps();
    engine::Transform& root = car->transform().Root();
    // Multiplying from the left turns the car about its forward axis in world space, so it rolls
    // onto its roof and still faces the same way.
    root.SetRotation(Quaternion::AngleAxis(180, car->Forward()) * root.Rotation());
    w.Seconds(0.5f);
    EXPECT_TRUE(car->IsAlive) << "still falling or just landed";
    w.Seconds(2.0f);
    EXPECT_FALSE(car->IsAlive);
    EXPECT_EQ(w.Level()->failReason, FailReason::Crash);
}

// The roller takes the car's visible body as a trophy. The body has to move under the drum, since
// the car's root is switched off and would hide it otherwise. Then it is pulled in until it lies
// on the drum, and a revive must remove it although it no longer belongs to the car.
TEST(CarDeathsTest, SpikesOfARollerTakeTheVisibleBodyAndHideTheCar) {
    DeathRig r(true, 30);
    ASSERT_NE(r.car, nullptr);
    engine::GameObject* levelRoot = engine::GameObject::Create("LevelRoot");
    engine::Transform& carRoot = *r.car->transform().Parent();
    // Puts a parent above the car's root, so hiding too much, the level instead of the car, would
    // show.
    carRoot.SetParent(&levelRoot->transform(), true);
    const Vector3 centre = r.car->Position() + Vector3(3, 0, 0);
    engine::GameObject* roller = engine::GameObject::Create("Roller");
    roller->transform().SetPosition(centre);
    auto* sparks = roller->AddComponent<DeathRollerSparks>();
    engine::GameObject* drum = engine::GameObject::Create("Drum");
    drum->transform().SetParent(&roller->transform(), false);
    engine::BoxCollider& spikes = MakeBox("spikes", centre);
    // The spikes sit below the drum and the sparks component on the roller above it, so a hit on
    // the spikes has to find both by going up from what was touched.
    spikes.transform().SetParent(&drum->transform(), true);
    // Lets the new roller start up before it is hit.
    r.w.Steps();

    // The contact is 1.5 short of the centre, on the side facing the car, which stands 3 away.
    Hit(*r.car, spikes, centre - Vector3(1.5f, 0, 0));
    EXPECT_FALSE(r.car->IsAlive);
    EXPECT_EQ(r.w.Level()->failReason, FailReason::Spikes);
    EXPECT_FALSE(carRoot.gameObject().ActiveSelf()) << "the car is hidden";
    EXPECT_TRUE(levelRoot->ActiveInHierarchy()) << "the level it lies in is not";
    engine::Transform* body = r.car->DriftCenterPoint.Get();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->Parent(), &drum->transform());
    EXPECT_TRUE(body->gameObject().ActiveInHierarchy());
    EXPECT_TRUE(sparks->isCarOnSpikes);
    // The pull lasts SuckingTime; the extra 0.1 s makes sure that its last step has run.
    r.w.Seconds(sparks->SuckingTime + 0.1f);
    EXPECT_FALSE(sparks->isCarOnSpikes);
    // The body ends at exactly Radius from the centre, on the drum's surface and not in its
    // middle.
    EXPECT_NEAR(Vector3::Distance(body->Position(), centre), sparks->Radius, 0.01f) << "drawn onto the drum";

    // The raw pointer cannot tell whether its object still exists; this reference turns empty when
    // it is destroyed.
    const engine::Ref<engine::Transform> captured = body;
    r.w.Level()->SetCheckpointPressed();
    r.w.Steps();
    EXPECT_FALSE(captured) << "the revive clears the roller";
}

// The listener is given no car, so it has to find the one it sits in from its place in the
// hierarchy. The beam has no tag and the collision no contact points: any touch on the head is
// enough, and the code may not rely on either.
TEST(CarDeathsTest, AHitOnTheDriversHeadKillsTheCarItSitsIn) {
    DeathRig r(true, 30);
    ASSERT_NE(r.car, nullptr);
    engine::GameObject* head = engine::GameObject::Create("Head");
    head->transform().SetParent(&r.car->transform(), false);
    auto* listener = head->AddComponent<DriverCollisionListener>();
    engine::BoxCollider& beam = MakeBox("", r.car->Position());
    engine::Collision collision;
    collision.collider = &beam;
    collision.gameObject = &beam.gameObject();
    listener->OnCollisionEnter(collision);
    EXPECT_FALSE(r.car->IsAlive);
    EXPECT_EQ(r.w.Level()->failReason, FailReason::Crash);
}

// The hinged body is a separate body, so its collisions do not reach the car's own handler. The
// forwarder must hand them on with their contacts, and the train hit then kills as if it had
// struck the car itself.
TEST(CarDeathsTest, TheHingedBodyPassesItsHitsToTheCar) {
    DeathRig r(true, 30);
    ASSERT_NE(r.car, nullptr);
    auto* forward = r.car->wobblyFrame->GetComponent<CollisionForward>();
    ASSERT_NE(forward, nullptr) << "every car template carries one on its hinged body";
    // The link has to point to this very car, or a hit would kill another one.
    EXPECT_EQ(forward->car.Get(), r.car);
    const Vector3 p = r.car->Position();
    engine::BoxCollider& train = MakeBox("train", p);
    engine::ContactPoint contact;
    contact.point = p;
    contact.otherCollider = &train;
    engine::Collision collision;
    collision.collider = &train;
    collision.gameObject = &train.gameObject();
    // A view of one local contact, which must outlive the call below.
    collision.contacts = std::span<const engine::ContactPoint>(&contact, 1);
    forward->OnCollisionEnter(collision);
    EXPECT_FALSE(r.car->IsAlive);
    EXPECT_EQ(r.died, 1);
}

}  // namespace
}  // namespace vehicles_test
