// The spiked roller, the squeezer and the crushable props.
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "HazardFixture.h"
#include "core/Helpers.h"
#include "engine/anim/Animator.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/data/AssetDatabase.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/runtime/LogCapture.h"
#include "engine/scene/Mesh.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "level_objects/CarSqueezer.h"
#include "level_objects/DeathRollerSparks.h"
#include "level_objects/DeformMesh.h"
#include "level_objects/FreeObject.h"
#include "level_objects/TouchingObjectsTracker.h"
#include "vehicles/CarController.h"

namespace zonetest {
namespace {

using engine::Quaternion;
using engine::Vector3;

class HazardsTest : public HazardFixture {};

TEST_F(HazardsTest, TheRollerDrawsABodyOntoItsSurfaceTurningItAtMostAQuarter) {
    struct Case {
        const char* name;
        Vector3 offset;  // the body from the roller's centre
        Vector3 euler;
    };
    const Case cases[] = {
        {"above, upright", {0, 3, 0}, {0, 0, 0}},
        {"below, upright", {0, -3, 0}, {0, 0, 0}},
        {"above, tilted forward", {0, 3, 1}, {30, 0, 0}},
        {"below, tilted back", {0, -3, -1}, {-50, 0, 0}},
    };
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a roller 50 m further along, clear of those before it.
        const Vector3 centre{x += 50, 0, 0};
        engine::GameObject* roller = engine::GameObject::Create("Roller");
        roller->transform().SetPosition(centre);
        engine::GameObject* drum = engine::GameObject::Create("Drum");
        drum->transform().SetParent(&roller->transform(), false);
        engine::GameObject* sparksObject = engine::GameObject::Create("Sparks");
        auto* sparks = roller->AddComponent<DeathRollerSparks>();
        // Set before the first frame, because a roller that starts without its sparks is refused,
        // as the test of missing parts shows.
        sparks->theSparks = sparksObject;
        engine::GameObject* camObject = engine::GameObject::Create("DeathCam");
        auto* cam = camObject->AddComponent<engine::VirtualCamera>();
        sparks->Cam = cam;
        Frames(1);
        EXPECT_FALSE(sparksObject->ActiveSelf()) << "hidden until a capture";

        engine::GameObject* body = engine::GameObject::Create("Body");
        body->transform().SetPosition(centre + c.offset);
        body->transform().SetEulerAngles(c.euler);
        const Quaternion before = body->transform().Rotation();
        // The contact point lies on the line from the centre to the body at 0.8 of the distance:
        // for a body 3 m above, 2.4 m up. The last argument marks the car as not the player's,
        // which is why the camera is expected to stay off.
        sparks->AddCar(&body->transform(), centre + c.offset * 0.8f, false);
        Frames(40);  // past SuckingTime
        EXPECT_FALSE(sparks->isCarOnSpikes);
        const Vector3 at = body->transform().Position();
        // The bodies start 3 m or more from the centre, yet must all come to rest at the same
        // distance, the roller's Radius.
        EXPECT_NEAR(Vector3::Distance(at, centre), sparks->Radius, 1e-3f);
        // The turn is measured between the poses before and after the capture, so a body that was
        // flipped over to fit the surface would fail. The small margin covers rounding in the
        // angle.
        EXPECT_LE(Quaternion::Angle(before, body->transform().Rotation()), 90.0f + 1e-2f);
        // Position and rest point must match exactly and not just closely: the movement has to
        // finish on endPos itself, not on a last interpolated step beside it.
        EXPECT_EQ(body->transform().LocalPosition(), sparks->endPos);
        EXPECT_TRUE(sparksObject->ActiveSelf());
        EXPECT_NEAR(Vector3::Distance(sparksObject->transform().Position(), at), 0, 1e-3f) << "sparks where it rests";
        EXPECT_GT(Vector3::Dot(sparksObject->transform().Forward(), (at - centre).Normalized()), 0.999f)
            << "facing outwards";
        EXPECT_FALSE(camObject->ActiveSelf()) << "a computer car takes no camera";

        const engine::Ref<engine::GameObject> captured = body;
        Revive();
        EXPECT_FALSE(captured) << "the revive destroys the body";
        EXPECT_FALSE(sparksObject->ActiveSelf());
    }
}

/// A squeezer at x0: the entry trigger spans both jaws; jaw 0 covers
/// x0 - 1 .. x0 + 1, jaw 1 x0 + 2 .. x0 + 4, so a 1 m car touches one at a time.
struct Squeezer {
    CarSqueezer* squeezer;
    TouchingObjectsTracker* jaw[2];
};

TEST_F(HazardsTest, AHazardMissingItsPartsIsRefusedNamingObjectAndField) {
    struct Case {
        const char* object;
        std::function<void(engine::GameObject&)> make;
        const char* field;
    };
    const Case cases[] = {
        {"OneJaw",
         [](engine::GameObject& o) {
             auto* squeezer = o.AddComponent<CarSqueezer>();
             squeezer->Squeezers.emplace_back(
                 engine::GameObject::Create("Jaw")->AddComponent<TouchingObjectsTracker>());
         },
         "two jaws in Squeezers"},
        {"HoleInTheFence",
         [](engine::GameObject& o) {
             auto* prop = o.AddComponent<FreeObject>();
             prop->objectsToFree.emplace_back(engine::GameObject::Create("Plank"));
             // An entry that refers to nothing. The list is not empty and its first entry is good,
             // so the check has to look at each entry to find it.
             prop->objectsToFree.emplace_back();
         },
         "piece in an entry of objectsToFree"},
        {"DarkRoller", [](engine::GameObject& o) { o.AddComponent<DeathRollerSparks>(); }, "sparks in theSparks"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object);
        // A fresh capture for each case, so that a message from an earlier hazard cannot satisfy
        // this one.
        engine::LogCapture log;
        engine::GameObject* o = engine::GameObject::Create(c.object);
        // The parts are filled in after the component has been added, so the hazard can judge them
        // only when it starts, in the frame that follows.
        c.make(*o);
        Frames(1);
        // For the first case the message looked for is "OneJaw" in quotes, followed by: has no two
        // jaws in Squeezers.
        EXPECT_TRUE(log.Contains(std::string("\"") + c.object + "\" has no " + c.field));
    }
}

// The functions in the case table take the fixture by reference to this class. C++ does not let a
// derived test reach inherited protected members through a base reference, so the two helpers they
// use are made public here.
class SqueezerTest : public HazardFixture {
public:
    // for the table's runs
    using ZoneFixture::Frames;
    using ZoneFixture::Teleport;

protected:
    Squeezer MakeSqueezer(float x0, bool rearm = false) {
        Squeezer s{};
        // The trigger is centred between the jaws and 8 m long: with x0 = 0 it covers -2.5 to 5.5,
        // while the jaws cover -1 to 1 and 2 to 4. A car therefore starts the squeezer wherever it
        // touches a jaw.
        s.squeezer = MakeZone<CarSqueezer>({x0 + 1.5f, 0, 0}, {8, 4, 8});
        s.squeezer->canTriggerMultipleTimes = rearm;
        for (int i = 0; i < 2; ++i) {
            engine::GameObject* jaw = engine::GameObject::Create("Jaw");
            jaw->transform().SetPosition({x0 + 3.0f * static_cast<float>(i), 0, 0});
            auto* box = jaw->AddComponent<engine::BoxCollider>();
            box->isTrigger = true;
            box->size = {2, 2, 2};
            s.jaw[i] = jaw->AddComponent<TouchingObjectsTracker>();
            // The order matters: the first entry is the jaw that touch0 reports and the second the
            // one for touch1.
            s.squeezer->Squeezers.emplace_back(s.jaw[i]);
        }
        return s;
    }
    /// A stand-in car with a visible body to flatten.
    StandInCar BodyCar(bool player, Vector3 at) {
        StandInCar c = Car(player, at);
        engine::GameObject* body = Cube("Body", at);
        // The cube already stands at the car's position in the world, and the true keeps it there
        // when it becomes a child.
        body->transform().SetParent(&c.car->transform(), true);
        // Gives the car a part with a mesh, which the squeezer can take as the model to flatten.
        c.car->DriftCenterPoint = &body->transform();
        return c;
    }
};

TEST_F(SqueezerTest, CrushesThePlayerCarBothJawsTouchedEvenInDifferentFrames) {
    Squeezer s = MakeSqueezer(0);
    StandInCar player = BodyCar(true, {-20, 0, 0});
    Frames(1);
    // At x = 0 the car is in the trigger and on jaw 0 only. The squeezer must start and remember
    // that touch, but one jaw alone does not kill.
    Teleport(player, 0);
    Frames(3);
    EXPECT_TRUE(s.squeezer->isSqueezing);
    EXPECT_TRUE(s.squeezer->touch0);
    EXPECT_FALSE(s.squeezer->touch1);
    EXPECT_TRUE(player.car->IsAlive);
    // At x = 3 the car has left jaw 0 and touches jaw 1. The two touches were never there
    // together, so the crush depends on the first one having been kept.
    Teleport(player, 3);
    Frames(3);
    EXPECT_FALSE(player.car->IsAlive);
    EXPECT_EQ(level->failReason, FailReason::Squeezed);
    engine::Transform* model = s.squeezer->carModel.Get();
    ASSERT_NE(model, nullptr);
    // The body has been moved from the car to the squeezer. That keeps the flattened remains in
    // view while the car object itself is switched off.
    EXPECT_EQ(model->Parent(), &s.squeezer->transform());
    EXPECT_EQ(model->LocalScale(), s.squeezer->SqueezedScale);
    EXPECT_NE(model->gameObject().GetComponent<DeformMesh>(), nullptr) << "the body is dented";
    EXPECT_FALSE(player.car->gameObject().ActiveSelf()) << "the car is hidden";

    // Both references are taken before the revive, since the raw pointers may not be used once it
    // has destroyed the objects.
    const engine::Ref<CarController> crushed = player.car;
    const engine::Ref<engine::Transform> remains = model;
    Revive();
    EXPECT_FALSE(crushed);
    EXPECT_FALSE(remains);
    EXPECT_FALSE(s.squeezer->isSqueezing || s.squeezer->hasScaled || s.squeezer->touch0 || s.squeezer->touch1);
}

TEST_F(SqueezerTest, EveryMeshOfARealCarsBodyIsDentedHeadless) {
    // The heaviest garage body, its meshes made without a window, crushed by jaws as wide as the car.
    engine::AssetDatabase assets(world, SIDESTUNT_RESOURCE_DIR);
    std::string error;
    const auto pickup = assets.Load<engine::Template>("templates/cars/Pickup", error);
    ASSERT_TRUE(pickup) << error;
    Squeezer s = MakeSqueezer(0);
    // With 8 m jaws the first covers -4 to 4 and the second -1 to 7. The car is placed at x = 1.5,
    // inside both, so it needs no moving from one to the other.
    for (TouchingObjectsTracker* jaw : s.jaw) jaw->GetComponent<engine::BoxCollider>()->size = {8, 4, 8};
    Frames(1);
    engine::GameObject* root = world.Instantiate(*pickup, {1.5f, 0, 0}, Quaternion::identity());
    CarController* car = root->GetComponentInChildren<CarController>();
    ASSERT_NE(car, nullptr);
    car->InitializeCar(true, ::Car::Pickup);
    Frames(3);
    ASSERT_FALSE(car->IsAlive);
    EXPECT_EQ(level->failReason, FailReason::Squeezed);
    engine::Transform* model = s.squeezer->carModel.Get();
    ASSERT_NE(model, nullptr);
    std::vector<engine::MeshFilter*> filters;
    // The true also includes inactive children, so that a hidden part of the body is held to the
    // same rule.
    model->gameObject().GetComponentsInChildren(filters, true);
    ASSERT_GE(filters.size(), 3u) << "at least the body, its glass and the driver";
    for (engine::MeshFilter* filter : filters) {
        SCOPED_TRACE(filter->gameObject().Name());
        const DeformMesh* dent = filter->gameObject().GetComponent<DeformMesh>();
        ASSERT_NE(dent, nullptr);
        // A dent made on a mesh that the filter does not draw would be invisible, so the two have
        // to be the very same object.
        ASSERT_EQ(dent->DentedMesh(), filter->DrawnMesh().get()) << "the dented copy is the one drawn";
        ASSERT_GT(dent->DentedMesh()->VertexCount(), 0);
        // Compares with the vertices saved before the crush. A single mesh left whole, such as the
        // glass, fails under its own name in the trace.
        EXPECT_NE(dent->DentedMesh()->Vertices(), dent->originalMeshData.meshVerts);
    }
}

TEST_F(SqueezerTest, WhoItCrushesAndWhenItOpens) {
    struct Case {
        const char* name;
        bool rearm;
        std::function<void(SqueezerTest&, StandInCar&, float)> run;  // the squeezer's x given
        bool squeezingAfter3s;
        bool playerAlive;
    };
    const std::vector<Case> cases = {
        {"a dead car does not start it", false,
         [](SqueezerTest& t, StandInCar& p, float x0) {
             // Killed before it enters, so the trigger meets a car that is already dead. That also
             // explains why this case expects the player not to be alive.
             p.car->IsAlive = false;
             t.Teleport(p, x0);
         },
         false, false},
        {"an escaping car is not crushed; the jaws stay closed", false,
         [](SqueezerTest& t, StandInCar& p, float x0) {
             // Touches jaw 0 only and is then moved to x0 + 30, far outside the trigger, which
             // ends at x0 + 5.5. Jaw 1 is not reached, so the car has to survive.
             t.Teleport(p, x0);
             t.Frames(3);
             t.Teleport(p, x0 + 30);
         },
         true, true},
        {"with re-arming it opens after 1 s", true,
         [](SqueezerTest& t, StandInCar& p, float x0) {
             t.Teleport(p, x0);
             t.Frames(3);
             t.Teleport(p, x0 + 30);
         },
         false, true},
    };
    float x0 = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Squeezers stand 100 m apart, so a car that escapes by 30 m does not end up in another
        // one.
        x0 += 100;
        Squeezer s = MakeSqueezer(x0, c.rearm);
        StandInCar player = BodyCar(true, {x0 - 20, 0, 0});
        Frames(1);
        c.run(*this, player, x0);
        // 180 frames are 3 s, well past the 1 s after which a re-arming squeezer opens, so only
        // one without re-arming is still closed.
        Frames(180);
        EXPECT_EQ(s.squeezer->isSqueezing, c.squeezingAfter3s);
        EXPECT_EQ(player.car->IsAlive, c.playerAlive);
        EXPECT_FALSE(s.squeezer->hasScaled);
        Revive();
        EXPECT_FALSE(s.squeezer->isSqueezing);
        // No car is crushed in these cases, so the revive leaves the player's car in place. It has
        // to be removed by hand before the next case brings its own.
        world.Destroy(&player.car->gameObject());
        Frames(1);
    }
}

TEST_F(SqueezerTest, ThePlayerCarTheJawsCloseOnDiesNotTheComputerCarThatStartedThem) {
    Squeezer s = MakeSqueezer(0);
    StandInCar player = BodyCar(true, {-20, 0, 0});
    // At z = 3 the car is within the trigger, which reaches 4 m to each side, but beyond the jaws,
    // which reach 1 m.
    StandInCar opponent = BodyCar(false, {-20, 0, 3});
    Frames(1);
    opponent.body->SetPosition({1.5f, 0, 3});  // in the trigger, clear of the jaws
    Frames(3);
    EXPECT_TRUE(s.squeezer->isSqueezing);
    // The squeezer keeps the car that started it apart from the car it crushed. Here they differ:
    // car is the opponent, while crushedCar becomes the player's.
    EXPECT_EQ(s.squeezer->car.Get(), opponent.car);
    Teleport(player, 0);
    Frames(3);
    Teleport(player, 3);
    Frames(3);
    EXPECT_FALSE(player.car->IsAlive);
    EXPECT_TRUE(opponent.car->IsAlive);
    EXPECT_EQ(s.squeezer->crushedCar.Get(), player.car);

    const engine::Ref<CarController> other = opponent.car;
    const engine::Ref<CarController> crushed = player.car;
    Revive();
    EXPECT_TRUE(other) << "only the crushed car's remains go at a revive";
    EXPECT_FALSE(crushed);
}

TEST_F(SqueezerTest, TheLevelsClosingDropsTheJawsOntoACarStandingInItAndARevivesOpensThem) {
    // The squeezer as the level tool lays it: jaws "Jaw0" and "Jaw1" high over
    // the road, the closing animation of the levels on the squeezer.
    engine::AssetDatabase assets(world, SIDESTUNT_RESOURCE_DIR);
    std::string error;
    const auto closing = assets.Load<engine::AnimatorController>("settings/levels/Squeezer", error);
    ASSERT_TRUE(closing) << error;
    CarSqueezer* squeezer = MakeZone<CarSqueezer>({0, 0, 0}, {6, 8, 4});
    // Names the animation to be played when the squeezer starts. The earlier squeezers have
    // neither an animator nor moving jaws.
    squeezer->theAnimationName = "Close";
    Vector3 open[2];
    for (int i = 0; i < 2; ++i) {
        engine::GameObject* jaw = engine::GameObject::Create(i == 0 ? "Jaw0" : "Jaw1");
        jaw->transform().SetParent(&squeezer->transform(), false);
        // The jaws hang at a height of 6.5 m and their boxes reach down to 6 m, above the
        // trigger's top at 4 m. A car on the road can enter without touching them, so it is the
        // closing that has to bring them down.
        open[i] = {0, 6.5f, i == 0 ? -1.2f : 1.2f};
        jaw->transform().SetLocalPosition(open[i]);
        auto* box = jaw->AddComponent<engine::BoxCollider>();
        box->isTrigger = true;
        box->size = {6, 1, 1};
        squeezer->Squeezers.emplace_back(jaw->AddComponent<TouchingObjectsTracker>());
    }
    squeezer->gameObject().AddComponent<engine::Animator>()->SetController(closing);
    // A 4.5 m car (four boxes one behind the other) standing on the road 2 m under the frame's centre.
    StandInCar player = Car(true, {-20, -2.5f, 0}, 4);
    Frames(1);
    // Read before the car enters, because the slam may sound as soon as the squeezer starts.
    const int before = sound->audioSourceIndex;
    Teleport(player, 2.2f);
    // 0.2 s after entering, the squeezer is running but the jaws are still above 2 m, so a car
    // that died now would have been killed by the trigger and not by the jaws.
    Frames(12);
    EXPECT_TRUE(squeezer->isSqueezing);
    EXPECT_TRUE(player.car->IsAlive) << "the jaws are still on their way down";
    EXPECT_GT(squeezer->Squeezers[0]->transform().LocalPosition().y, 2.0f);
    // Brings the total to 72 frames or 1.2 s, by which time the jaws must be below -1.5 m and have
    // met the car standing at -2.5 m.
    Frames(60);
    EXPECT_FALSE(player.car->IsAlive);
    EXPECT_EQ(level->failReason, FailReason::Squeezed);
    EXPECT_LT(squeezer->Squeezers[0]->transform().LocalPosition().y, -1.5f) << "closed on the car";
    EXPECT_GE(SoundsSince(before), 2) << "the slam and the press";

    Revive();
    // Each jaw is compared with its own starting place, since the two differ in z and a swap would
    // otherwise go unnoticed.
    for (int i = 0; i < 2; ++i)
        EXPECT_LT(
            Vector3::Distance(squeezer->Squeezers[static_cast<std::size_t>(i)]->transform().LocalPosition(), open[i]),
            1e-4f)
            << "jaw " << i << " open again";
    // An animator still running could go on writing the jaws' positions over the ones just
    // restored.
    EXPECT_FALSE(squeezer->gameObject().GetComponent<engine::Animator>()->Enabled());
}

class CrushablePropTest : public HazardFixture {
protected:
    DeformMesh* Prop(Vector3 at) {
        engine::GameObject* o = Cube("Wreck", at);
        o->SetLayer(16);
        return o->AddComponent<DeformMesh>();
    }
};

TEST_F(CrushablePropTest, ATouchBeyondTheAllowedDistanceDoesNothingWithinItTheWreckFlattens) {
    struct Case {
        const char* name;
        float sideways;
        bool crushes;
    };
    const Case cases[] = {{"3 units to the side", 3, false}, {"within 2", 1.5f, true}};
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeformMesh* prop = Prop({x += 20, 0, 0});
        prop->AllowedCrushDistanceDifference = 2;
        engine::GameObject* point = engine::GameObject::Create("Boom");
        point->transform().SetPosition({x, 1, 1});
        prop->ExplosionPoints.emplace_back(&point->transform());
        // 100 frames are 1.67 s, more than the 1.5 s gap. Without them the missing debris of a
        // fresh prop could not be told from debris that is still held back.
        Frames(100);  // past the first debris gap
        // Drops whatever was recorded for the earlier case, so that the counts and calls[0] belong
        // to this touch.
        pool->calls.clear();
        // The prop stands at z = 0, so the touch is 3 or 1.5 units away and the allowed difference
        // of 2 lies between them.
        prop->TakeTireDamage({x, 0, c.sideways});
        EXPECT_EQ(prop->isCrushed, c.crushes);
        if (!c.crushes) {
            EXPECT_TRUE(pool->calls.empty()) << "no effect at all";
            continue;
        }
        ASSERT_EQ(pool->Count(CountingPool::Explosion), 2) << "one at its point, one small at the tyre";
        // The order of the calls is part of the check: the explosion at the set point comes first,
        // the small one at the tyre after it.
        EXPECT_EQ(pool->calls[0].at, Vector3(x, 1, 1));
        EXPECT_FLOAT_EQ(pool->calls[0].scale, 1.5f);
        EXPECT_EQ(pool->Count(CountingPool::Crash), 1);
        // Halfway through a flattening of 0.3 s, the height must lie strictly between full and
        // flat. Twelve more frames make 0.35 s, when it has to have arrived exactly.
        Frames(9);  // 0.15 s
        EXPECT_TRUE(prop->isCrushing);
        EXPECT_LT(prop->transform().LocalScale().y, 1.0f);
        EXPECT_GT(prop->transform().LocalScale().y, prop->FlattenedScale);
        Frames(12);
        EXPECT_FALSE(prop->isCrushing);
        EXPECT_FLOAT_EQ(prop->transform().LocalScale().y, prop->FlattenedScale);
    }
}

TEST_F(CrushablePropTest, WheelsRollingOverItMakeDebrisAtMostOncePerOneAndAHalfSeconds) {
    DeformMesh* prop = Prop({0, 0, 0});
    Frames(100);
    pool->calls.clear();
    for (int frame = 0; frame < 300; ++frame) {  // 5 s of wheels on it
        // Called in every frame, as rolling wheels would do, so it is the prop that has to limit
        // the debris.
        prop->TakeTireDamage({0.2f, 0, 0});
        Frames(1);
    }
    std::vector<double> debris;
    for (const auto& call : pool->calls)
        if (call.kind == CountingPool::Crash) debris.push_back(call.time);
    // The first debris comes at once and the next ones a little over 1.5 s apart, at about 1.5,
    // 3.0 and 4.5 s. A fifth would fall after 6 s, beyond the 5 s of the loop.
    ASSERT_EQ(debris.size(), 4u);
    for (std::size_t i = 1; i < debris.size(); ++i) EXPECT_GT(debris[i] - debris[i - 1], 1.5);
}

TEST_F(CrushablePropTest, EachDentMovesEveryVertexByItsOwnDrawsOfTheSharedRandomStream) {
    // A rotated, unevenly scaled 7 x 5 sheet (35 vertices, not a multiple of four), dented three times, the
    // middle time by nothing; the same dents made vertex by vertex with the engine's own calls.
    auto sheet = std::make_shared<engine::Mesh>();
    std::vector<Vector3> verts;
    std::vector<int> tris;
    for (int z = 0; z < 5; ++z)
        for (int x = 0; x < 7; ++x)
            verts.emplace_back(0.3f * static_cast<float>(x), 0.05f * static_cast<float>(x * z),
                               0.4f * static_cast<float>(z));
    for (int z = 0; z + 1 < 5; ++z)
        for (int x = 0; x + 1 < 7; ++x) {
            // The corner of one square in rows of seven. For the first square i is 0, which gives
            // the triangles 0, 7, 1 and 1, 7, 8.
            const int i = z * 7 + x;
            tris.insert(tris.end(), {i, i + 7, i + 1, i + 1, i + 7, i + 8});
        }
    sheet->SetVertices(verts);
    sheet->SetTriangles(tris);
    engine::GameObject* o = engine::GameObject::Create("Wreck");
    o->transform().SetPositionAndRotation({4, 1, -2}, Quaternion::Euler(20, 75, -10));
    o->transform().SetLocalScale({1.5f, 0.6f, 2});
    o->AddComponent<engine::MeshFilter>()->SetSharedMesh(sheet);
    auto* prop = o->AddComponent<DeformMesh>();
    Frames(1);

    // The dent of zero moves nothing but must still use up its random numbers, or every vertex of
    // the third dent would get other draws than expected.
    const float forces[] = {0.4f, 0, 0.25f};
    engine::Random::InitState(11);
    for (float force : forces) prop->Crush(force);
    // Saved before the seed is set again, because the run made by hand below overwrites the shared
    // state.
    const engine::Random::State after = engine::Random::GetState();

    engine::Random::InitState(11);
    const engine::Matrix4x4 toLocal = o->transform().WorldToLocalMatrix();
    for (float force : forces) {
        for (Vector3& v : verts) {
            // The length has to be drawn before the direction. Both come from the same stream, so
            // swapping them would give each vertex different numbers.
            const float length = engine::Random::Range(0.0f, force);
            // The push is made in world space and turned into the mesh's own space without the
            // translation. Scale counts as well: on an unrotated object with an x scale of 1.5, a
            // push of 0.3 along x moves the vertex by 0.2.
            v += toLocal.MultiplyVector(Helpers::RandomUnitVector() * length);
        }
    }
    engine::Mesh expected;
    expected.SetVertices(verts);
    expected.SetTriangles(tris);
    expected.RecalculateNormals();
    // Equal states mean that the dents used exactly as many draws as the loop, so whatever draws
    // from the shared stream next is not affected by how the dents are computed.
    EXPECT_TRUE(engine::Random::GetState() == after) << "the stream goes on as if drawn one by one";

    const engine::Mesh& dented = *prop->DentedMesh();
    ASSERT_EQ(dented.VertexCount(), 35);
    ASSERT_EQ(dented.Normals().size(), 35u);
    for (std::size_t i = 0; i < verts.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_LT(Vector3::Distance(dented.Vertices()[i], verts[i]), 1e-5f);
        // The expected normals are computed once, from the final vertices. A mesh still carrying
        // the normals of an earlier dent would fail here.
        EXPECT_LT(Vector3::Distance(dented.Normals()[i], expected.Normals()[i]), 1e-5f);
    }
    EXPECT_NE(dented.Vertices(), sheet->Vertices()) << "dented";
}

TEST_F(CrushablePropTest, AFlattenedPropEndsWithTheNormalsOfItsDentedMesh) {
    // The normals follow the flattening's dents a few frames behind; once it is over they are the mesh's own.
    DeformMesh* prop = Prop({0, 0, 0});
    prop->transform().SetRotation(Quaternion::Euler(0, 30, 15));
    Frames(1);
    prop->TakeTireDamage({0, 0, 0});
    Frames(30);  // 0.5 s: flat after 0.3 s
    // The comparison holds only once the flattening is over, because until then the normals may
    // belong to slightly older vertices.
    ASSERT_FALSE(prop->isCrushing);
    const engine::Mesh& dented = *prop->DentedMesh();
    engine::Mesh expected;
    expected.SetVertices(dented.Vertices());
    expected.SetTriangles(dented.Triangles());
    // Worked out afresh from the vertices the prop ended with, so no random numbers need repeating
    // here.
    expected.RecalculateNormals();
    ASSERT_EQ(dented.Normals().size(), expected.Normals().size());
    for (std::size_t i = 0; i < expected.Normals().size(); ++i)
        EXPECT_LT(Vector3::Distance(dented.Normals()[i], expected.Normals()[i]), 1e-5f) << i;
}

TEST_F(CrushablePropTest, ARevivePutsBackTheMeshThePoseAndTheScaleAndOthersSharingTheMeshStayWhole) {
    DeformMesh* prop = Prop({0, 2, 0});
    // A scale other than 1 tells a return to the prop's own scale from a plain reset to (1, 1, 1).
    prop->transform().SetLocalScale({2, 2, 2});
    engine::GameObject* twin = Cube("Twin", {10, 0, 0});
    Frames(1);
    // A copy by value, so that the later dents cannot change what the mesh is compared with.
    const std::vector<Vector3> whole = prop->DentedMesh()->Vertices();
    prop->TakeTireDamage({0, 2, 0});
    Frames(30);
    // Moves the prop by hand, so that the position has something to be restored from as well.
    prop->transform().SetPosition({3, 0, 1});
    ASSERT_NE(prop->DentedMesh()->Vertices(), whole);
    EXPECT_EQ(twin->GetComponent<engine::MeshFilter>()->DrawnMesh()->Vertices(), whole)
        << "the dents are on the prop's own copy";

    Revive();
    // Exact equality is expected, since the saved vertices are put back and not worked out by
    // undoing the dents.
    EXPECT_EQ(prop->DentedMesh()->Vertices(), whole);
    EXPECT_EQ(prop->transform().Position(), Vector3(0, 2, 0));
    EXPECT_EQ(prop->transform().LocalScale(), Vector3(2, 2, 2));
    EXPECT_FALSE(prop->isCrushed || prop->isCrushing);
    prop->TakeTireDamage({0, 2, 0});
    EXPECT_TRUE(prop->isCrushing) << "it can be crushed again";
}

}  // namespace
}  // namespace zonetest
