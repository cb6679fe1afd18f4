// Breakable props and explosions: what sets them off, what they leave, and
// what a revive gives back.
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "HazardFixture.h"
#include "engine/physics/Collision.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Template.h"
#include "level_objects/ChainExplosion.h"
#include "level_objects/ExplodingBarrel.h"
#include "level_objects/Explosion.h"
#include "level_objects/FreeHingeObject.h"
#include "level_objects/FreeObject.h"
#include "level_objects/RestoreBreakable.h"
#include "level_objects/WreckingBallSound.h"

namespace zonetest {
namespace {

using engine::GameObject;
using engine::Vector3;

// Builds the props and bare colliders that the tests below share. Most tests pass a collider
// straight to OnTriggerEnter or OnCollisionEnter instead of moving objects into each other, so
// which object touches, how often and when is exactly what the test says.
class BreakablesTest : public HazardFixture {
protected:
    /// A collider tagged `tag` (not part of any car).
    engine::Collider& Tagged(const char* tag) {
        // The object's name is the tag as well. Having no car component behind it, the collider
        // shows what a tag does on its own; tests that need a real car use the parts of a
        // StandInCar.
        GameObject* o = GameObject::Create(tag);
        o->SetTag(tag);
        return *o->AddComponent<engine::BoxCollider>();
    }
    /// A prop with `pieces` loose pieces, two disabled and one destroyable object.
    FreeObject* Prop(Vector3 at, int pieces = 3) {
        GameObject* root = GameObject::Create("Fence");
        root->transform().SetPosition(at);
        root->AddComponent<engine::BoxCollider>();
        FreeObject* prop = root->AddComponent<FreeObject>();
        for (int i = 0; i < pieces; ++i) {
            // The planks stand one unit apart in height, so each has a place of its own for a
            // revive to restore. They are children of the prop, while the posts and the sign below
            // are not.
            GameObject* piece = Cube("Plank", at + Vector3(0, static_cast<float>(i), 0));
            piece->transform().SetParent(&root->transform(), true);
            prop->objectsToFree.emplace_back(piece);
        }
        for (int i = 0; i < 2; ++i) prop->objectsToDisable.emplace_back(Cube("Post", at));
        prop->objectsToDestroy.emplace_back(Cube("Sign", at));
        return prop;
    }
};

TEST_F(BreakablesTest, WhichTagsBreakAProp) {
    struct Case {
        const char* tag;
        bool breaks;
        bool breaksWhenTrainOnly;
    };
    // The train-only setting rules out the player's and the chasing cars, but spikes and circular
    // saws still break the prop along with the train. The movetrigger row shows that an unrelated
    // tag breaks nothing in either mode.
    const Case cases[] = {
        {"car", true, false},   {"chasecar", true, false}, {"train", true, true},
        {"spikes", true, true}, {"circlesaw", true, true}, {"movetrigger", false, false},
    };
    float x = 0;
    for (const Case& c : cases) {
        for (const bool trainOnly : {false, true}) {
            SCOPED_TRACE(std::string(c.tag) + (trainOnly ? ", justExplodeWhenTrain" : ""));
            // A broken prop stays broken until a revive, so each combination of tag and setting
            // gets a new one. Moving 20 further along x each time puts the twelve props at 20 to
            // 240, clear of each other.
            FreeObject* prop = Prop({x += 20, 0, 0});
            prop->justExplodeWhenTrain = trainOnly;
            Frames(1);
            prop->OnTriggerEnter(Tagged(c.tag));
            EXPECT_EQ(prop->hascollided, trainOnly ? c.breaksWhenTrainOnly : c.breaks);
        }
    }
}

// The three lists of a prop are treated differently. Freed pieces return to their places and lose
// the physics they were given, disabled objects are shown again, and destroyed ones stay hidden
// even after the revive.
TEST_F(BreakablesTest, ARevivePutsThePiecesBackWithoutBodiesShowsTheDisabledAndKeepsTheDestroyedHidden) {
    FreeObject* prop = Prop({0, 5, 0});
    prop->DoNotCrashWithCar = true;
    Frames(1);
    std::vector<Vector3> places;
    // The places are noted before the break, because the freed pieces have bodies afterwards and
    // may have moved by the time of the revive.
    for (const auto& piece : prop->objectsToFree) places.push_back(piece->transform().Position());
    prop->OnTriggerEnter(Tagged("car"));
    // Half a second at 60 frames a second, time for the freed pieces to move away from where they
    // stood.
    Frames(30);
    for (const auto& piece : prop->objectsToFree) {
        EXPECT_NE(piece->GetComponent<engine::Rigidbody>(), nullptr);
        EXPECT_EQ(piece->Layer(), 18) << "debris cars drive through";
    }
    // The pieces' layer would not let anything through by itself; the physics settings must also
    // ignore this pair of layers.
    EXPECT_TRUE(engine::Physics::GetIgnoreLayerCollision(18, 10));
    EXPECT_FALSE(prop->objectsToDisable[0]->ActiveSelf());
    EXPECT_FALSE(prop->objectsToDestroy[0]->ActiveSelf());
    EXPECT_TRUE(prop->GetComponent<engine::BoxCollider>()->isTrigger) << "cars pass the broken prop";

    Revive();
    EXPECT_FALSE(prop->hascollided);
    for (std::size_t k = 0; k < places.size(); ++k) {
        GameObject* piece = prop->objectsToFree[k].Get();
        // Both components came with the break. If either were left on, a second break would start
        // from a piece that already has a body or a collider.
        EXPECT_EQ(piece->GetComponent<engine::Rigidbody>(), nullptr);
        EXPECT_EQ(piece->GetComponent<engine::BoxCollider>(), nullptr);
        EXPECT_TRUE(piece->ActiveSelf());
        // Compared without a tolerance: a revive must put back the stored place itself, not
        // something near it.
        EXPECT_EQ(piece->transform().Position(), places[k]);
    }
    for (const auto& o : prop->objectsToDisable) EXPECT_TRUE(o->ActiveSelf());
    EXPECT_FALSE(prop->objectsToDestroy[0]->ActiveSelf());
}

// Each of three frames sends both a collision and a trigger message, six in all, and the prop must
// react to the first alone. Sounds, effects, colliders and bodies are counted separately, since
// each could be doubled without the others.
TEST_F(BreakablesTest, OneShatterSoundPerBreakAndRepeatedHardHitsBreakOnce) {
    FreeObject* prop = Prop({0, 0, 0}, 5);
    prop->showParticlesWhenHit = true;
    prop->useCollisionBreak = true;
    Frames(1);
    engine::Collider& car = Tagged("car");
    engine::Collision hit;
    hit.collider = &car;
    hit.gameObject = &car.gameObject();
    hit.impulse = {0, 0, 800};
    const int before = sound->audioSourceIndex;
    for (int i = 0; i < 3; ++i) {
        prop->OnCollisionEnter(hit);
        prop->OnTriggerEnter(car);
        Frames(1);
    }
    EXPECT_EQ(SoundsSince(before), 1);
    // Five planks, two posts and one sign make 8 effects; a second reaction to the same hits would
    // add to that number.
    EXPECT_EQ(pool->Count(CountingPool::Planks), 5 + 2 + 1) << "at each piece, disabled and destroyed object, once";
    int bodies = 0;
    for (const auto& piece : prop->objectsToFree) {
        std::vector<engine::BoxCollider*> boxes;
        // All box colliders are collected, since asking for a single one would not reveal a
        // duplicate.
        piece->GetComponents(boxes);
        EXPECT_EQ(boxes.size(), 1u) << "one collider added, not one per hit";
        bodies += piece->GetComponent<engine::Rigidbody>() != nullptr;
    }
    EXPECT_EQ(bodies, 5);
}

TEST_F(BreakablesTest, APropItsCleanUpDestroyedComesBackOnlyThroughRestoreBreakable) {
    GameObject* shape = GameObject::Create("FenceTemplate");
    // The shape is switched off before it gets its FreeObject, so the pattern for the copies is
    // never an active prop in the scene itself.
    shape->SetActive(false);
    shape->AddComponent<FreeObject>();
    auto templ = std::make_shared<engine::Template>(shape);

    for (const bool restored : {false, true}) {
        SCOPED_TRACE(restored ? "with RestoreBreakable" : "alone");
        FreeObject* prop = Prop({restored ? 40.0f : 0.0f, 0, 0});
        // The clean-up comes one second after the break, and the 70 frames run below last about
        // 1.17 s, so it is over before the revive.
        prop->timeToDestroy = 1;
        RestoreBreakable* restore = nullptr;
        if (restored) {
            restore = GameObject::Create("Restore")->AddComponent<RestoreBreakable>();
            restore->breakableTemplate = engine::AssetRef<engine::Template>(templ);
            restore->originalObject = &prop->gameObject();
        }
        Frames(1);
        // The reference turns false once the object is destroyed, which makes it possible to test
        // for that. The raw prop pointer must not be used after the clean-up.
        const engine::Ref<GameObject> placed = &prop->gameObject();
        prop->OnTriggerEnter(Tagged("car"));
        Frames(70);
        EXPECT_FALSE(placed) << "cleaned up with its pieces";
        Revive();
        // Without a RestoreBreakable there is no copy to look at; that pass covers the clean-up
        // and a revive with the prop already gone.
        if (!restored) continue;
        // After the revive originalObject refers to the new copy, no longer to the prop that was
        // assigned above. The copy must stand where the first one did and belong to the level's
        // transform.
        GameObject* copy = restore->originalObject.Get();
        ASSERT_NE(copy, nullptr);
        EXPECT_NE(copy->GetComponent<FreeObject>(), nullptr);
        EXPECT_EQ(copy->transform().Position(), Vector3(40, 0, 0));
        EXPECT_EQ(copy->transform().Parent(), &level->LevelTransform()->transform());
    }
}

TEST_F(BreakablesTest, AHingedPieceGetsItsFirstAxisBackAtARevive) {
    GameObject* door = Cube("Door", {0, 2, 0});
    door->AddComponent<engine::Rigidbody>()->isKinematic = true;
    auto* hinge = door->AddComponent<engine::HingeJoint>();
    // The hinge starts with an axis different from axisValues; were they equal, neither the change
    // at the touch nor the return at the revive could be seen.
    hinge->axis = {0, 0, 1};
    auto* piece = door->AddComponent<FreeHingeObject>();
    piece->axisValues = {0, 1, 0};
    piece->RemoveWithExplosionObject = Cube("Boards", {0, 2, 0});
    Frames(1);
    piece->OnTriggerEnter(Tagged("car"));
    EXPECT_EQ(hinge->axis, Vector3(0, 1, 0));
    EXPECT_FALSE(piece->RemoveWithExplosionObject->ActiveSelf());
    EXPECT_EQ(pool->Count(CountingPool::Planks), 1);
    Revive();
    EXPECT_EQ(hinge->axis, Vector3(0, 0, 1));
    EXPECT_TRUE(piece->RemoveWithExplosionObject->ActiveSelf());
    EXPECT_FALSE(piece->hasTriggered);
}

// Touching the explosion before the start only stores the request, and the start of the game plays
// it. Two touches and two start messages check that neither side can make it play twice.
TEST_F(BreakablesTest, AnExplosionEnteredInTheCountdownPlaysOnceAtTheStart) {
    auto* boom = MakeZone<Explosion>({0, 0, 0});
    boom->explosionPosition = &boom->transform();
    level->gameState = GameState::NotStarted;
    Frames(1);
    boom->OnTriggerEnter(Tagged("car"));
    boom->OnTriggerEnter(Tagged("car"));
    EXPECT_EQ(pool->calls.size(), 0u);
    level->gameState = GameState::Running;
    level->OnGameStarted();
    level->OnGameStarted();
    ASSERT_EQ(pool->Count(CountingPool::Explosion), 1);
    EXPECT_FLOAT_EQ(pool->calls[0].scale, 2);
}

// With the default setting the count goes 1, 2, 3: the touch, the touch after the revive, and the
// one after the forced reset. With ignoreCheckpoint it goes 1, 1, 2, because the revive does not
// rearm the explosion but the forced reset does.
TEST_F(BreakablesTest, IgnoringCheckpointsAnExplosionStaysSpentUntilForceReset) {
    for (const bool ignore : {false, true}) {
        SCOPED_TRACE(ignore ? "ignoreCheckpoint" : "default");
        // The pool lives on through both passes, so its calls are cleared or the second pass would
        // start with the three explosions of the first.
        pool->calls.clear();
        auto* boom = MakeZone<Explosion>({ignore ? 10.0f : 0.0f, 0, 0});
        boom->explosionPosition = &boom->transform();
        boom->ignoreCheckpoint = ignore;
        Frames(1);
        boom->OnTriggerEnter(Tagged("train"));
        boom->OnTriggerEnter(Tagged("train"));
        EXPECT_EQ(pool->Count(CountingPool::Explosion), 1);
        Revive();
        boom->OnTriggerEnter(Tagged("train"));
        EXPECT_EQ(pool->Count(CountingPool::Explosion), ignore ? 1 : 2);
        boom->ForceResetExplosion();
        boom->OnTriggerEnter(Tagged("movetrigger"));
        EXPECT_EQ(pool->Count(CountingPool::Explosion), ignore ? 2 : 3);
    }
}

// Only the first explosive is touched; the others must be set off by their neighbours. With 8
// units between them all three go off, 0.3 s apart, and with 12 the next one is out of reach and
// the chain ends at the first.
TEST_F(BreakablesTest, AChainGoesOffOneLinkEveryThreeTenthsWithinReach) {
    struct Case {
        float spacing;
        std::vector<double> after;  // seconds after the touch each explosive goes off
    };
    const Case cases[] = {{8, {0, 0.3, 0.6}}, {12, {0}}};
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spacing);
        pool->calls.clear();
        std::vector<ChainExplosion*> chain;
        for (int i = 0; i < 3; ++i) {
            auto* e = MakeZone<ChainExplosion>({x + c.spacing * static_cast<float>(i), 0, 0}, {1, 1, 1});
            e->transform().SetParent(&level->LevelTransform()->transform(), true);
            chain.push_back(e);
        }
        x += 100;
        // The offset was already moved on for the next case, so 100 is taken off again. The car
        // thus stands 20 units before the first explosive: at -20 in the first case and at 80 in
        // the second, where the chain starts at 100.
        StandInCar player = Car(true, {x - 100 - 20, 0, 0});
        Frames(1);
        const double touched = engine::Time::GameTime();
        chain[0]->OnTriggerEnter(*player.parts[0]->GetComponent<engine::BoxCollider>());
        // One and a half seconds, well past the last expected explosion at 0.6 s, so one too many
        // would be caught as well.
        Frames(90);
        // Must stop the test on a mismatch, because the loop below indexes the calls by the
        // expected times.
        ASSERT_EQ(pool->calls.size(), c.after.size());
        for (std::size_t i = 0; i < c.after.size(); ++i) {
            // Two frames of tolerance, about 0.033 s, allow for explosions falling on whole frames
            // and are still far below the 0.3 s between links.
            EXPECT_NEAR(pool->calls[i].time - touched, c.after[i], 2.0 / 60);
            EXPECT_FALSE(chain[i]->IsAlive);
        }
        Revive();
        for (ChainExplosion* e : chain) {
            EXPECT_TRUE(e->IsAlive && !e->IsTriggered && e->gameObject().ActiveSelf());
            // The chain and the car are removed and a frame is run, so nothing from this case is
            // left to take part in the next.
            world.Destroy(&e->gameObject());
        }
        world.Destroy(&player.car->gameObject());
        Frames(1);
    }
}

// The touch only releases the body; the force of the landing decides whether it explodes.
// Neglecting drag, with gravity near 9.81 a fall from 55 lands at about 33 m/s and one from 15 at
// about 17 m/s.
TEST_F(BreakablesTest, AnExplosiveWithABodyFallsWhenTouchedAndGoesOffOnAHardLanding) {
    struct Case {
        float height;
        bool explodes;
    };
    const Case cases[] = {{55, true}, {15, false}};
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        pool->calls.clear();
        GameObject* ground = GameObject::Create("Ground");
        // The box is 1 thick and centred at -0.5, so its top is at height 0 and the case's height
        // is measured from the ground.
        ground->transform().SetPosition({x, -0.5f, 0});
        ground->AddComponent<engine::BoxCollider>()->size = {10, 1, 10};
        auto* e = MakeZone<ChainExplosion>({x, c.height, 0}, {1, 1, 1});
        GameObject* shell = GameObject::Create("Shell");
        shell->transform().SetParent(&e->transform(), false);
        shell->AddComponent<engine::BoxCollider>();
        auto* rb = e->gameObject().AddComponent<engine::Rigidbody>();
        rb->isKinematic = true;
        StandInCar player = Car(true, {x + 30, 0, 0});
        Frames(1);
        e->OnTriggerEnter(*player.parts[0]->GetComponent<engine::BoxCollider>());
        EXPECT_TRUE(e->IsAlive);
        EXPECT_FALSE(rb->isKinematic) << "falls";
        // Four seconds, enough for the longer fall, which takes about 3.3 s from 55 under ordinary
        // gravity.
        Frames(240);
        EXPECT_EQ(!e->IsAlive, c.explodes);
        EXPECT_EQ(pool->Count(CountingPool::Explosion), c.explodes ? 1 : 0);
        // The ground and the explosive of the first case are not removed, so the second is set up
        // 50 further on, well clear of the ground's 10 units of width.
        x += 50;
    }
}

TEST_F(BreakablesTest, ABarrelKillsTheCarBreaksItsPropAndSkipsAColliderWithNoCar) {
    FreeObject* prop = Prop({0, 0, 0});
    GameObject* barrelObject = Cube("Barrel", {0, 0, 0});
    barrelObject->transform().SetParent(&prop->transform(), true);
    auto* barrel = barrelObject->AddComponent<ExplodingBarrel>();
    StandInCar player = Car(true, {-30, 0, 0});
    Frames(1);
    // The order matters: the collider without a car comes first and must leave the barrel unspent,
    // since the same barrel then has to go off for the real car.
    barrel->OnTriggerEnter(Tagged("car"));
    EXPECT_FALSE(barrel->amIhit) << "no car behind the collider: still armed";
    // One touch has three results: the car dies, the level records a crash, and the prop that is
    // the barrel's parent breaks with it.
    barrel->OnTriggerEnter(*player.parts[0]->GetComponent<engine::BoxCollider>());
    EXPECT_TRUE(barrel->amIhit);
    EXPECT_FALSE(player.car->IsAlive);
    EXPECT_EQ(level->failReason, FailReason::Crash);
    EXPECT_TRUE(prop->hascollided);
    Revive();
    EXPECT_FALSE(barrel->amIhit);
    EXPECT_FALSE(prop->hascollided);
}

TEST_F(BreakablesTest, AWreckingBallBouncingThreeTimesWithinATenthSoundsOnce) {
    auto* ball = GameObject::Create("Ball")->AddComponent<WreckingBallSound>();
    // Half a second passes first, so the first bounce cannot fall within a tenth of a second of
    // the ball's creation.
    Frames(30);
    const engine::Collision hit;
    const int before = sound->audioSourceIndex;
    for (int i = 0; i < 3; ++i) {
        ball->OnCollisionEnter(hit);
        Frames(1);  // three bounces in 0.05 s
    }
    EXPECT_EQ(SoundsSince(before), 2) << "the crash and the explosion sound, once";
    // With the three frames above, 15 frames or 0.25 s have passed since the bounce that sounded,
    // so the next one sounds again and adds two more.
    Frames(12);
    ball->OnCollisionEnter(hit);
    EXPECT_EQ(SoundsSince(before), 4);
}

}  // namespace
}  // namespace zonetest
