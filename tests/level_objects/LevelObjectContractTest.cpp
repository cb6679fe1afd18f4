// What every listening level object shares: its state after a checkpoint
// revive (one, and a second right after), and that a level's objects stop
// listening when the level goes, so that the next level never calls them.
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "ZoneFixture.h"
#include "engine/graphics/MeshFilter.h"
#include "engine/physics/HingeJoint.h"
#include "engine/scene/Template.h"
#include "engine/ui/Text.h"
#include "level/Coin.h"
#include "level_objects/ActivateObject.h"
#include "level_objects/AddConstantForce.h"
#include "level_objects/AddForce.h"
#include "level_objects/CarSqueezer.h"
#include "level_objects/ChainExplosion.h"
#include "level_objects/CheckpointTextScript.h"
#include "level_objects/DeathRollerSparks.h"
#include "level_objects/DeformMesh.h"
#include "level_objects/EffectTrigger.h"
#include "level_objects/ExplodingBarrel.h"
#include "level_objects/Explosion.h"
#include "level_objects/FreeHingeObject.h"
#include "level_objects/FreeObject.h"
#include "level_objects/ModifySplineTrainSpeedZone.h"
#include "level_objects/PlayFXSound.h"
#include "level_objects/QuickTransformPosition.h"
#include "level_objects/RestoreBreakable.h"
#include "level_objects/SlowDownZone.h"
#include "level_objects/SlowMaxSpeedZone.h"
#include "level_objects/SlowTimeZone.h"
// rides
#include "level_objects/AddTemporaryRigidbody.h"
#include "level_objects/CarAutoRotatorZone.h"
#include "level_objects/MagneticLift.h"
#include "level_objects/MovingPlatform.h"
#include "level_objects/Seesaw.h"
#include "level_objects/SplineTrain.h"
#include "level_objects/SplineTrain2.h"
#include "level_objects/ThrowingPlatform.h"
#include "level_objects/TrainHandler.h"
#include "level_objects/ZerkRamp.h"

namespace zonetest {
namespace {

using engine::Vector3;

// The tests put level objects into the fixture's world, bring them to a known state by stepping
// frames, calling their handlers or setting their fields, and then fire the level's events by
// hand. One test runs a table of rows through two checkpoint revives; the other counts listeners
// while a level is built, destroyed and built again. Objects subscribe on their first frame, so a
// frame has to run before an event is fired. The names below are made public because the rows work
// through a LevelObjectContract reference, and a test class derived from it could not reach
// protected members that way.
class LevelObjectContract : public ZoneFixture {
public:
    // for the rows of the revive table
    using ZoneFixture::Car;
    using ZoneFixture::Frames;
    using ZoneFixture::level;
    using ZoneFixture::MakeZone;
};

/// One row per type: put an object of it in the state a run leaves, then
/// check the state a revive gives. Later types add their rows here.
struct ReviveRow {
    // Goes into the failure trace with the revive number, so it should name the type and the state
    // it promises.
    const char* type;
    // Runs once, before the first revive, while the check it returns runs after each of the two.
    // The check must therefore hold twice in a row, and must capture its pointers by value, since
    // the locals of arrange are gone by then.
    std::function<std::function<void()>(LevelObjectContract&)> arrange;  // returns the check
};

// All rows share one world and are arranged before anything is revived. A row's objects therefore
// also live through the frames that later rows step. Most rows take their own stretch of the x
// axis, often 100 apart, to keep cars away from other rows' zones. A new row needs a free place
// too.
TEST_F(LevelObjectContract, EachTypeReturnsToItsReviveStateAfterOneReviveAndASecondAtOnce) {
    auto& self = *this;
    const std::vector<ReviveRow> rows = {
        {"AddForce: no one inside, the car may be pushed again",
         [](LevelObjectContract& t) -> std::function<void()> {
             auto* zone = t.MakeZone<AddForce>({0, 0, 0});
             zone->direction = &zone->transform();
             // The first frame lets the zone subscribe; without it the revive would not reach it.
             t.Frames(1);
             // Set by hand, with no car involved, because the row is about the reset and not about
             // how the flags come to be set.
             zone->isPlayerInside = zone->hasGivenForce = true;
             return [zone] {
                 EXPECT_FALSE(zone->isPlayerInside);
                 EXPECT_FALSE(zone->hasGivenForce);
             };
         }},
        {"SlowDownZone: nothing inside, may act again",
         [](LevelObjectContract& t) -> std::function<void()> {
             auto* zone = t.MakeZone<SlowDownZone>({100, 0, 0});
             // Being able to act again matters for a zone that is limited to one act per
             // checkpoint.
             zone->CanActivateOnlyOncePerCP = true;
             auto car = t.Car(true, {100, 0, 0});
             car.body->SetVelocity({10, 0, 0});
             t.Frames(3);
             // Shows that the zone really acted. Without this, the check after the revive could
             // pass on a zone that never did anything.
             EXPECT_TRUE(zone->activatedThisCp);
             // The car itself is not moved away, so IsInside has to turn false through the revive.
             // No frame runs between the revive and the check that could count the car in again.
             return [zone, c = car.car] {
                 EXPECT_FALSE(zone->activatedThisCp);
                 EXPECT_FALSE(zone->IsInside(c));
             };
         }},
        {"SlowMaxSpeedZone: the cap released, no colliders counted",
         [](LevelObjectContract& t) -> std::function<void()> {
             auto* zone = t.MakeZone<SlowMaxSpeedZone>({200, 0, 0});
             auto car = t.Car(false, {200, 0, 0});
             t.Frames(3);
             // The cap must be seen on the car first, or its release below would prove nothing.
             EXPECT_TRUE(car.car->isMaxSpeedOverrided);
             return [zone, c = car.car] {
                 EXPECT_FALSE(c->isMaxSpeedOverrided);
                 EXPECT_EQ(zone->CollidersInside(c), 0);
             };
         }},
        {"SlowTimeZone: flags cleared, normal time",
         [](LevelObjectContract& t) -> std::function<void()> {
             auto* zone = t.MakeZone<SlowTimeZone>({300, 0, 0});
             t.Car(true, {300, 0, 0});
             // The slowdown is given 60 frames to build up before the scale is read.
             t.Frames(60);
             EXPECT_LT(engine::Time::TimeScale(), 0.6f);
             return [zone] {
                 // Compared exactly, because the revive has to put the clock straight back to 1
                 // and no frame follows in which it could ease there. The time scale is global, so
                 // a value left behind would slow everything else in the world.
                 EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
                 EXPECT_FALSE(zone->isInside || zone->isChanging || zone->isPaused);
             };
         }},
        {"QuickTransformPosition: the moved object stays",
         [](LevelObjectContract& t) -> std::function<void()> {
             auto* zone = t.MakeZone<QuickTransformPosition>({400, 0, 0});
             engine::GameObject* moved = engine::GameObject::Create("Moved");
             engine::GameObject* spot = engine::GameObject::Create("Spot");
             // The spot differs from the moved object's starting place in x, y and z, so a move
             // that misses one axis shows up.
             spot->transform().SetPosition({400, 30, 5});
             zone->objectToMove = moved;
             zone->newPositionObject = spot;
             t.Car(true, {400, 0, 0});
             t.Frames(3);
             EXPECT_EQ(moved->transform().Position(), Vector3(400, 30, 5));
             // The same position is expected before and after the revive: this is one of the rows
             // where the revive must not undo what the run did.
             return [moved] { EXPECT_EQ(moved->transform().Position(), Vector3(400, 30, 5)); };
         }},
        {"Coin: a collected coin stays collected",
         [](LevelObjectContract& t) -> std::function<void()> {
             engine::GameObject* o = engine::GameObject::Create("Coin");
             o->transform().SetPosition({500, 0, 0});
             // The collider is a trigger, so the car can pass into the coin and be reported to it.
             o->AddComponent<engine::BoxCollider>()->isTrigger = true;
             Coin* coin = o->AddComponent<Coin>();
             t.Car(true, {500, 0, 0});
             t.Frames(3);
             EXPECT_TRUE(coin->haveIBeenTriggered);
             // The fixture can be captured by reference because the checks run inside the test
             // body, while it is still alive.
             return [coin, &t] {
                 EXPECT_TRUE(coin->haveIBeenTriggered);
                 // Exactly 1 covers both ways to go wrong: a revive that takes the coin back, and
                 // one that lets it be counted again. It relies on this being the only coin in the
                 // table.
                 EXPECT_EQ(t.level->CoinsCollected, 1);
             };
         }},
        {"DeformMesh: whole, at its first pose and scale",
         [](LevelObjectContract& t) -> std::function<void()> {
             engine::GameObject* o = engine::GameObject::Create("Wreck");
             o->transform().SetPosition({600, 0, 0});
             // Gives the prop a cube shape before the first frame, so that it has a mesh to
             // deform.
             o->AddComponent<engine::MeshFilter>()->primitive = engine::PrimitiveType::Cube;
             auto* prop = o->AddComponent<DeformMesh>();
             t.Frames(1);
             prop->TakeTireDamage({600, 0, 0});
             // Crushing takes time, and these frames let it finish, so the revive has to restore a
             // fully crushed prop.
             t.Frames(30);
             EXPECT_TRUE(prop->isCrushed);
             return [prop] {
                 EXPECT_FALSE(prop->isCrushed || prop->isCrushing);
                 EXPECT_EQ(prop->transform().LocalScale(), Vector3::one());
             };
         }},
        {"CarSqueezer: open, flags cleared",
         [](LevelObjectContract& t) -> std::function<void()> {
             auto* squeezer = t.MakeZone<CarSqueezer>({700, 0, 0});
             t.Frames(1);
             // Nothing waits for the squeeze to end, so the revive has to cope with one that was
             // started and not seen through.
             squeezer->StartSqueezing();
             squeezer->touch0 = true;
             return [squeezer] { EXPECT_FALSE(squeezer->isSqueezing || squeezer->hasScaled || squeezer->touch0); };
         }},
        {"DeathRollerSparks: sparks hidden, the captured body let go",
         [](LevelObjectContract& t) -> std::function<void()> {
             engine::GameObject* roller = engine::GameObject::Create("Roller");
             roller->transform().SetPosition({800, 0, 0});
             auto* spikes = roller->AddComponent<DeathRollerSparks>();
             engine::GameObject* sparks = engine::GameObject::Create("Sparks");
             spikes->theSparks = sparks;
             engine::GameObject* body = engine::GameObject::Create("Body");
             body->transform().SetPosition({800, 3, 0});
             t.Frames(1);
             // Called directly, which hands the body over without needing a collision between the
             // two.
             spikes->AddCar(&body->transform(), {800, 2, 0}, true);
             return [sparks, spikes] {
                 EXPECT_FALSE(sparks->ActiveSelf());
                 EXPECT_FALSE(spikes->car) << "let go; its object goes at the end of the frame";
             };
         }},
        {"FreeObject: pieces back in place without bodies",
         [](LevelObjectContract& t) -> std::function<void()> {
             engine::GameObject* root = engine::GameObject::Create("Fence");
             auto* prop = root->AddComponent<FreeObject>();
             engine::GameObject* plank = engine::GameObject::Create("Plank");
             plank->transform().SetPosition({900, 1, 0});
             // Registered before the first frame, while the plank still stands at the place the
             // check expects it to return to.
             prop->objectsToFree.emplace_back(plank);
             t.Frames(1);
             engine::GameObject* car = engine::GameObject::Create("Car");
             car->SetTag("car");
             // The handler is called by hand with a collider whose object carries the car tag, so
             // the car needs no position and no contact.
             prop->OnTriggerEnter(*car->AddComponent<engine::BoxCollider>());
             // Gives the freed plank time to move away from its place before the revive.
             t.Frames(10);
             return [prop, plank] {
                 EXPECT_FALSE(prop->hascollided);
                 // No frame runs after the revive, so the body must already be gone when the
                 // handlers return, and not just be due for removal.
                 EXPECT_EQ(plank->GetComponent<engine::Rigidbody>(), nullptr);
                 EXPECT_EQ(plank->transform().Position(), Vector3(900, 1, 0));
             };
         }},
        {"FreeHingeObject: its first axis back, not triggered",
         [](LevelObjectContract& t) -> std::function<void()> {
             engine::GameObject* door = engine::GameObject::Create("Door");
             door->transform().SetPosition({1000, 0, 0});
             // A kinematic body is not moved by gravity or contacts, so the door stays put while
             // other rows step frames.
             door->AddComponent<engine::Rigidbody>()->isKinematic = true;
             auto* hinge = door->AddComponent<engine::HingeJoint>();
             // Set before the first frame so that it counts as the hinge's first axis. It differs
             // from the axisValues given below, so the check can tell a restored axis from a
             // replaced one.
             hinge->axis = {0, 0, 1};
             auto* piece = door->AddComponent<FreeHingeObject>();
             piece->axisValues = {0, 1, 0};
             t.Frames(1);
             engine::GameObject* car = engine::GameObject::Create("Car");
             car->SetTag("car");
             piece->OnTriggerEnter(*car->AddComponent<engine::BoxCollider>());
             return [piece, hinge] {
                 EXPECT_FALSE(piece->hasTriggered);
                 EXPECT_EQ(hinge->axis, Vector3(0, 0, 1));
             };
         }},
        {"ExplodingBarrel, Explosion: armed again",
         [](LevelObjectContract& t) -> std::function<void()> {
             auto* barrel = t.MakeZone<ExplodingBarrel>({1100, 0, 0});
             auto* boom = t.MakeZone<Explosion>({1110, 0, 0});
             t.Frames(1);
             // Only the flags are set and nothing is blown up, so the row tests the re-arming
             // alone.
             barrel->amIhit = true;
             boom->hasExploded = true;
             return [barrel, boom] {
                 EXPECT_FALSE(barrel->amIhit);
                 EXPECT_FALSE(boom->hasExploded);
             };
         }},
        {"ChainExplosion: alive and untriggered at its first pose",
         [](LevelObjectContract& t) -> std::function<void()> {
             auto* e = t.MakeZone<ChainExplosion>({1200, 0, 0});
             t.Frames(1);
             e->Explode();
             // Moved far from its place, so the position check cannot pass just because the object
             // never left it.
             e->transform().SetPosition({0, -50, 0});
             return [e] {
                 EXPECT_TRUE(e->IsAlive && !e->IsTriggered && e->gameObject().ActiveSelf());
                 EXPECT_EQ(e->transform().Position(), Vector3(1200, 0, 0));
             };
         }},
        {"RestoreBreakable: a fresh copy in place of the prop",
         [](LevelObjectContract& t) -> std::function<void()> {
             engine::GameObject* shape = engine::GameObject::Create("FenceTemplate");
             // The shape only serves as the pattern to copy from; inactive, it takes no part in
             // the level itself.
             shape->SetActive(false);
             auto* restore = engine::GameObject::Create("Restore")->AddComponent<RestoreBreakable>();
             restore->breakableTemplate = engine::AssetRef<engine::Template>(std::make_shared<engine::Template>(shape));
             engine::GameObject* placed = engine::GameObject::Create("Fence");
             placed->transform().SetPosition({1300, 0, 0});
             restore->originalObject = placed;
             t.Frames(1);
             // Remembers the object seen by the previous check. Captures of a non-mutable lambda
             // are const, so the writable slot sits behind a shared pointer. It starts as the
             // placed fence; the first check stores the first copy in it, and the second check
             // then demands yet another object.
             auto last = std::make_shared<engine::Ref<engine::GameObject>>(placed);
             return [restore, last] {
                 engine::GameObject* now = restore->originalObject.Get();
                 // A failed ASSERT returns from this lambda only, so the null pointer is not used
                 // below and the checks of the other rows still run.
                 ASSERT_NE(now, nullptr);
                 EXPECT_NE(now, last->Get()) << "replaced at every revive";
                 EXPECT_EQ(now->transform().Position(), Vector3(1300, 0, 0));
                 *last = now;
             };
         }},
        // rides
        {"MovingPlatform: every platform at rest at its start, or running again when it starts at once",
         [](LevelObjectContract& t) -> std::function<void()> {
             engine::GameObject* root = engine::GameObject::Create("Platform");
             root->transform().SetPosition({1400, 0, 0});
             engine::GameObject* deck = engine::GameObject::Create("Deck");
             deck->transform().SetParent(&root->transform(), false);
             engine::GameObject* end = engine::GameObject::Create("End");
             end->transform().SetParent(&root->transform(), false);
             // Relative to the root, so the end lies at (1400, 10, 0) in the world, 10 above the
             // deck.
             end->transform().SetLocalPosition({0, 10, 0});
             auto* still = root->AddComponent<MovingPlatform>();
             still->StartTransform = &deck->transform();
             still->EndTransform = &end->transform();
             still->TimePeriod = 1;
             engine::GameObject* spinner = engine::GameObject::Create("Spinner");
             auto* spin = spinner->AddComponent<MovingPlatform>();
             spin->StartTransform = &spinner->transform();
             // The second platform starts by itself and loops, which covers the other half of the
             // row's title: for it, a revive means running again and not resting.
             spin->StartImmediately = spin->IsLooping = true;
             spin->TimePeriod = 4;
             t.Frames(1);
             still->TriggerManually();
             still->OnGameStarted();
             t.Frames(20);
             return [still, spin, deck] {
                 EXPECT_FALSE(still->isAnimating || still->isTriggered || still->isIn || still->sfxStarted);
                 EXPECT_EQ(still->status01, 0.0f);
                 // The deck hangs at its parent's origin, so local zero is its starting place.
                 EXPECT_EQ(deck->transform().LocalPosition(), Vector3::zero());
                 EXPECT_TRUE(spin->isAnimating);
                 // Running, yet still at 0, because no frame has passed since the revive restarted
                 // it.
                 EXPECT_EQ(spin->status01, 0.0f);
             };
         }},
        {"ZerkRamp: no car rolled",
         [](LevelObjectContract& t) -> std::function<void()> {
             auto* ramp = t.MakeZone<ZerkRamp>({1500, 0, 0});
             // Placed 30 above the ramp and not in it; the entry is then reported by hand with the
             // collider of one of the car's parts.
             auto car = t.Car(false, {1500, 30, 0});
             t.Frames(1);
             ramp->OnTriggerEnter(*car.parts[0]->GetComponent<engine::BoxCollider>());
             EXPECT_TRUE(ramp->isCarFlying);
             // The list of cars and the list of progress values have to be emptied together with
             // the flag, or the next roll would begin with entries from the last one.
             return [ramp] { EXPECT_TRUE(!ramp->isCarFlying && ramp->cars.empty() && ramp->t01.empty()); };
         }},
        {"ThrowingPlatform: idle, the old car forgotten",
         [](LevelObjectContract& t) -> std::function<void()> {
             auto* catapult = t.MakeZone<ThrowingPlatform>({1600, 0, 0});
             auto car = t.Car(true, {1600, 30, 0});
             t.Frames(1);
             catapult->OnTriggerStay(*car.parts[0]->GetComponent<engine::BoxCollider>());
             EXPECT_EQ(catapult->status, ThrowingPlatform::Status::Countdown);
             return [catapult] {
                 EXPECT_EQ(catapult->status, ThrowingPlatform::Status::Idle);
                 EXPECT_FALSE(catapult->carController);
                 // Stands for a countdown animation that ends after the revive. With the car
                 // forgotten, the late call must leave the platform idle.
                 catapult->OnCountdownAnimationFinished();
                 EXPECT_EQ(catapult->status, ThrowingPlatform::Status::Idle) << "no car to launch";
             };
         }},
        {"Seesaw: nobody on it, levelling out",
         [](LevelObjectContract& t) -> std::function<void()> {
             engine::GameObject* board = engine::GameObject::Create("Board");
             auto* seesaw = board->AddComponent<Seesaw>();
             seesaw->Board = &board->transform();
             t.Frames(1);
             seesaw->isPlayerInside = true;
             // The board is tilted by 10, so it is out of balance. The check expects this flag to
             // be still false after the revive, since the board has yet to level out.
             seesaw->isInEquilibrium = false;
             seesaw->SetAngle(10);
             return [seesaw] { EXPECT_FALSE(seesaw->isPlayerInside || seesaw->isInEquilibrium); };
         }},
        {"MagneticLift: holds nothing, may act again",
         [](LevelObjectContract& t) -> std::function<void()> {
             auto* magnet = t.MakeZone<MagneticLift>({1700, 0, 0});
             t.Frames(1);
             // The magnet is marked as used without ever holding a car, so only the clearing of
             // its flags is tested.
             magnet->isIn = magnet->AlreadyUsedThisCheckpoint = magnet->alreadySpit = true;
             return
                 [magnet] { EXPECT_FALSE(magnet->isIn || magnet->AlreadyUsedThisCheckpoint || magnet->alreadySpit); };
         }},
        {"CarAutoRotatorZone: ready again",
         [](LevelObjectContract& t) -> std::function<void()> {
             auto* zone = t.MakeZone<CarAutoRotatorZone>({1800, 0, 0});
             t.Frames(1);
             zone->isRotatingCar = zone->hasFinished = zone->hasLifted = true;
             // Any value other than 0 would do; it makes the reset of the timer visible.
             zone->timer = 0.4f;
             return [zone] {
                 EXPECT_FALSE(zone->isRotatingCar || zone->hasFinished || zone->hasLifted);
                 EXPECT_EQ(zone->timer, 0.0f);
             };
         }},
        {"AddTemporaryRigidbody: back in place, without its body when the car is elsewhere",
         [](LevelObjectContract& t) -> std::function<void()> {
             auto* crate = t.MakeZone<AddTemporaryRigidbody>({1900, 0, 0});
             auto car = t.Car(true, {1900, 30, 0});
             // The level must know the player's car, because what happens to the crate's body on a
             // revive depends on where that car is. Here it was placed 30 above the crate.
             t.level->PlayerCar = car.car;
             t.Frames(1);
             crate->OnTriggerEnter(*car.parts[0]->GetComponent<engine::BoxCollider>());
             // The body exists only since the call above. Without gravity and with a speed of 5
             // along z, the crate drifts sideways, so its return to the start can be seen.
             crate->rigidbody->useGravity = false;
             crate->rigidbody->SetVelocity({0, 0, 5});
             t.Frames(10);
             return [crate] {
                 EXPECT_FALSE(crate->rigidbody || crate->doesCurrentlyHaveRigidbody);
                 EXPECT_EQ(crate->transform().Position(), Vector3(1900, 0, 0));
             };
         }},
        {"SplineTrain, SplineTrain2, TrainHandler: at the start of the track, stopped, silent",
         [](LevelObjectContract& t) -> std::function<void()> {
             engine::GameObject* track = engine::GameObject::Create("Track");
             // Three points, 100 apart at height 50. The x range is shared with the platform and
             // ramp rows, whose zones sit at height 0.
             for (float x : {1400.0f, 1500.0f, 1600.0f}) {
                 engine::GameObject* p = engine::GameObject::Create("Point");
                 p->transform().SetParent(&track->transform(), false);
                 p->transform().SetPosition({x, 50, 0});
             }
             const auto cars = [](engine::GameObject* root) {
                 for (int i = 0; i < 2; ++i) {
                     engine::GameObject* car = engine::GameObject::Create("Car");
                     car->transform().SetParent(&root->transform(), false);
                     // The cars stand at x 1430 and 1420. With boxes 8 long on a spacing of 10, a
                     // gap of 2 stays between them.
                     car->transform().SetPosition({1430.0f - 10.0f * static_cast<float>(i), 50, 0});
                     car->AddComponent<engine::BoxCollider>()->size = {8, 2, 2};
                 }
             };
             engine::GameObject* a = engine::GameObject::Create("PointTrain");
             // The cars are hung under the root before the train component is added, so the train
             // finds them when it starts.
             cars(a);
             auto* one = a->AddComponent<SplineTrain>();
             one->SplineTransformParent = &track->transform();
             // This train waits for a trigger that the row never gives, so its speed values are
             // set by hand below. The other one starts by itself and really drives.
             one->StartTrainMethod = SplineTrain::StartMethod::Trigger;
             engine::GameObject* b = engine::GameObject::Create("CarTrain");
             cars(b);
             auto* two = b->AddComponent<SplineTrain2>();
             two->SplineTransformParent = &track->transform();
             two->StartTrainMethod = SplineTrain2::StartMethod::Immediately;
             auto* handler = engine::GameObject::Create("Handled")->AddComponent<TrainHandler>();
             handler->transform().SetPosition({1450, 60, 0});
             auto* zone = engine::GameObject::Create("SpeedZone")->AddComponent<ModifySplineTrainSpeedZone>();
             t.Frames(1);
             one->speed = 20;
             one->currentMaxSpeedKMH = 40;
             t.Frames(30);
             handler->transform().SetPosition({0, -40, 0});
             zone->isSpeedModified = true;
             // Confirms that the second train was moving, so finding it stopped after the revive
             // means something.
             EXPECT_GT(two->_speed, 0);
             return [one, two, handler, zone] {
                 EXPECT_FLOAT_EQ(one->speed, 0);
                 EXPECT_FLOAT_EQ(one->currentMaxSpeedKMH, one->MaxSpeedKMH);
                 EXPECT_FALSE(one->Started() || one->Triggered() || one->Braking());
                 EXPECT_FLOAT_EQ(two->_speed, 0);
                 // Not started, although this train starts immediately: the check runs before any
                 // frame in which it could set off again.
                 EXPECT_FALSE(two->Started());
                 // The first car must be back at its own starting place, and not merely stopped
                 // where it was.
                 EXPECT_EQ(two->transform().GetChild(0)->Position(), Vector3(1430, 50, 0));
                 EXPECT_EQ(handler->transform().Position(), Vector3(1450, 60, 0));
                 EXPECT_FALSE(zone->isSpeedModified);
             };
         }},
        {"EffectTrigger, ActivateObject: armed again, the object back as it started",
         [](LevelObjectContract& t) -> std::function<void()> {
             auto* effect = t.MakeZone<EffectTrigger>({1700, 0, 0});
             auto* show = t.MakeZone<ActivateObject>({1710, 0, 0});
             engine::GameObject* shown = engine::GameObject::Create("Shown");
             show->activeObject = shown;
             t.Frames(1);
             effect->isTriggered = true;
             // Switched on after the first frame, so the revive has something to undo; the check
             // expects the object hidden.
             shown->SetActive(true);
             return [effect, shown] {
                 EXPECT_FALSE(effect->isTriggered);
                 EXPECT_FALSE(shown->ActiveSelf());
             };
         }},
        {"CheckpointTextScript: empty, not fading; PlayFXSound: a played sound stays played",
         [](LevelObjectContract& t) -> std::function<void()> {
             engine::GameObject* o = engine::GameObject::Create("Text");
             o->AddComponent<engine::Text>();
             auto* text = o->AddComponent<CheckpointTextScript>();
             auto* sound = t.MakeZone<PlayFXSound>({1800, 0, 0});
             t.Frames(1);
             // No frame of this row follows, so the revive may meet the text while it is still
             // being shown.
             text->ShowCheckPointText();
             sound->hasTriggered = true;
             return [text, sound] {
                 EXPECT_EQ(text->TextElement()->text, "");
                 EXPECT_FALSE(text->fading);
                 // The opposite of the trigger rows above: this flag must survive the revive, or
                 // the sound would play again.
                 EXPECT_TRUE(sound->hasTriggered);
             };
         }},
    };
    std::vector<std::function<void()>> checks;
    // Everything is arranged first, so each revive reaches all the objects together, as it would
    // in a level.
    for (const ReviveRow& row : rows) checks.push_back(row.arrange(self));
    // The second revive follows with no frame in between, so handlers meet objects that were just
    // reset and must leave them in the same state.
    for (int revives = 1; revives <= 2; ++revives) {
        // The event before the checkpoint comes first, then the checkpoint itself; objects may
        // listen to either, so both are fired, in this order.
        level->OnBeforeCheckpointActivated();
        level->OnCheckpointActivated();
        for (std::size_t i = 0; i < rows.size(); ++i) {
            // The checks are called from one place, so this trace tells which row and which of the
            // two revives failed.
            SCOPED_TRACE(std::string(rows[i].type) + ", revive " + std::to_string(revives));
            checks[i]();
        }
    }
}

TEST_F(LevelObjectContract, ALevelThatGoesLeavesNoListenerBehindForTheNext) {
    // Adds up four events. The sum shows whether a subscription was lost or left behind, but not
    // on which event.
    const auto listeners = [this] {
        return level->OnCheckpointActivated.ListenerCount() + level->OnPlayerCarSet.ListenerCount() +
               level->OnGameReseted.ListenerCount() + level->OnGameAborted.ListenerCount();
    };
    // Taken before any level exists, so listeners that belong to the fixture are not blamed on the
    // level.
    const std::size_t before = listeners();
    const auto makeLevel = [this] {
        engine::GameObject* root = engine::GameObject::Create("Level");
        // Keeps the world position, so the zones stay 10 apart where MakeZone put them and still
        // go away with the root.
        const auto under = [root](engine::Component* c) { c->transform().SetParent(&root->transform(), true); };
        under(MakeZone<AddForce>({0, 0, 0}));
        under(MakeZone<SlowDownZone>({10, 0, 0}));
        under(MakeZone<SlowMaxSpeedZone>({20, 0, 0}));
        under(MakeZone<SlowTimeZone>({30, 0, 0}));
        under(MakeZone<QuickTransformPosition>({40, 0, 0}));
        engine::GameObject* wind = engine::GameObject::Create("Wind");
        wind->transform().SetParent(&root->transform(), false);
        wind->AddComponent<AddConstantForce>()->ConstantForce = {1, 0, 0};
        return root;
    };
    engine::GameObject* first = makeLevel();
    Frames(1);
    const std::size_t withLevel = listeners();
    // Six objects make eight subscriptions, so at least one of them listens to more than one
    // event. The number has to change when an object in makeLevel gains or loses a listener.
    EXPECT_EQ(withLevel - before, 8u) << "each listening object subscribed on its first frame, once";
    // More frames must not subscribe anything a second time.
    Frames(5);
    EXPECT_EQ(listeners(), withLevel);

    world.Destroy(first);
    // Destroyed objects go at the end of the frame, so their listeners can be counted as gone only
    // after one has run.
    Frames(1);
    EXPECT_EQ(listeners(), before);
    // A handler of the gone slow-motion zone would put the clock back to 1.
    engine::Time::SetTimeScale(0.3f);
    level->OnCheckpointActivated();
    level->OnGameReseted();
    level->OnGameAborted();
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.3f);

    makeLevel();
    Frames(1);
    // The same count as for the first level: nothing was left over from it, and nothing is missing
    // from the new one.
    EXPECT_EQ(listeners(), withLevel);
    level->OnCheckpointActivated();
    // The scale was still 0.3, and now the same event sets it to 1. This also shows that the
    // silence above came from the old zone having stopped listening, not from an event without
    // effect.
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f) << "the new level's zone listens";
}

}  // namespace
}  // namespace zonetest
