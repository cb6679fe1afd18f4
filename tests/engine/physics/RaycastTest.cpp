/*
 * Checks the physics queries: single rays, all hits along a ray, fans of rays, prepared rays and
 * sphere overlaps. The early tests compare hits with distances worked out by hand, for primitive
 * shapes, masks, triggers and compound bodies. The fan and prepared tests use the plain Raycast as
 * the reference and demand the very same collider, distance, point and normal from the faster
 * paths. Scenes with moving bodies are stepped before they are queried. WheelRays and
 * PrepareWheels build the matching ray sets that the prepared tests share.
 */
#include <cmath>

#include "PhysicsTestSupport.h"
#include "engine/physics/MeshCollider.h"

namespace engine::test {
namespace {

class RaycastTest : public PhysicsTest {
protected:
    // Adds no Rigidbody, so the box is fixed unless the caller adds one through the returned
    // collider.
    BoxCollider* box(const char* name, const Vector3& at, const Vector3& size) {
        auto* b = Object(name, at)->AddComponent<BoxCollider>();
        b->size = size;
        return b;
    }
};

// One ray and its expected result. When `hits` is false the distance and normal are fillers that
// the loop does not compare.
struct RayCase {
    const char* what;
    Vector3 origin;
    Vector3 direction;
    float maxDistance;
    bool hits;
    float distance;
    Vector3 normal;
};

TEST_F(RaycastTest, RaysMeetBoxesSpheresAndCapsulesWhereTheClosedFormSays) {
    // A 2x2x2 box at x = 0 turned 45 degrees about y; a sphere of radius 1 at
    // x = 10; a capsule along y (radius 0.5, 3 m long) at x = 20, scaled twice.
    GameObject* box = Object("Box", Vector3(0, 0, 0));
    box->AddComponent<BoxCollider>()->size = Vector3(2, 2, 2);
    box->transform().SetRotation(Quaternion::Euler(0, 45, 0));
    Object("Sphere", Vector3(10, 0, 0))->AddComponent<SphereCollider>()->radius = 1;
    GameObject* capsule = Object("Capsule", Vector3(20, 0, 0));
    capsule->transform().SetLocalScale(Vector3(2, 2, 2));
    auto* c = capsule->AddComponent<CapsuleCollider>();
    // The scale of 2 applies to both: radius 0.25 becomes 0.5 and height 1.5 becomes 3. So the
    // side is met at z = -0.5 and the cap at y = 1.5.
    c->radius = 0.25f;
    c->height = 1.5f;
    const float r2 = std::sqrt(2.0f);
    const float s = std::sqrt(0.5f);
    // Half the chord cut from the unit sphere at height 0.999, about 0.045. The ray enters that
    // far before the centre plane, at 5 - 0.045 = 4.955.
    const float graze = std::sqrt(1 - 0.999f * 0.999f);
    // In the turned box case the near corner lies at x = -1.414 for z = 0, and the face recedes by
    // 0.2 at z = 0.2, which gives 10 - 1.414 + 0.2. The first sphere case has a direction of
    // length 2 and still expects 4, so distances are in metres and not in multiples of the
    // direction. A ray that starts inside a box does not hit it.
    const RayCase cases[] = {
        {"box from above", {0, 10, 0}, {0, -1, 0}, 100, true, 9, {0, 1, 0}},
        {"box turned", {-10, 0.5f, 0.2f}, {1, 0, 0}, 100, true, 10 - r2 + 0.2f, {-s, 0, s}},
        {"box too short", {0, 10, 0}, {0, -1, 0}, 8.9f, false, 0, {}},
        {"box from inside", {0, 0.5f, 0}, {0, -1, 0}, 100, false, 0, {}},
        {"sphere", {10, 0, -5}, {0, 0, 2}, 100, true, 4, {0, 0, -1}},
        {"sphere grazed", {10, 0.999f, -5}, {0, 0, 1}, 100, true, 5 - graze, {0, 0.999f, -graze}},
        {"sphere missed", {10, 1.001f, -5}, {0, 0, 1}, 100, false, 0, {}},
        {"capsule side", {20, 0, -5}, {0, 0, 1}, 100, true, 4.5f, {0, 0, -1}},
        {"capsule cap", {20, 10, 0}, {0, -1, 0}, 100, true, 8.5f, {0, 1, 0}},
        {"nothing", {0, 10, 0}, {0, 1, 0}, 100, false, 0, {}},
    };
    for (const RayCase& rc : cases) {
        RaycastHit hit;
        // No Step has run since the objects were made, so the query itself must see the new
        // colliders and their transforms.
        const bool found = Physics::Raycast(rc.origin, rc.direction, hit, rc.maxDistance);
        EXPECT_EQ(found, rc.hits) << rc.what;
        // A wrong answer is already reported above; comparing the details of a miss would just add
        // noise.
        if (!found || !rc.hits) continue;
        EXPECT_NEAR(hit.distance, rc.distance, 1e-4f) << rc.what;
        EXPECT_TRUE(Near(hit.normal, rc.normal, 1e-3f)) << rc.what;
        EXPECT_TRUE(Near(hit.point, rc.origin + rc.direction.Normalized() * rc.distance, 1e-4f)) << rc.what;
        EXPECT_EQ(hit.rigidbody.Get(), nullptr);
    }
}

TEST_F(RaycastTest, ARaySkipsTriggersAndMaskedLayersUnlessAskedFor) {
    // Three walls across the ray: a trigger, one on layer 9, and a plain one.
    auto wall = [&](const char* name, float x) {
        auto* box = Object(name, Vector3(x, 0, 0))->AddComponent<BoxCollider>();
        box->size = Vector3(0.2f, 4, 4);
        return box;
    };
    // The walls stand in the order trigger, layered, plain, so the name of the first hit tells
    // exactly which ones the ray passed through.
    wall("Trigger", 2)->isTrigger = true;
    wall("Layered", 4)->gameObject().SetLayer(9);
    wall("Plain", 6);
    struct MaskCase {
        int mask;
        QueryTriggerInteraction triggers;
        const char* first;
    };
    // UseGlobal passes the trigger here because the global switch is still off. The default layers
    // include layer 9, so the layered wall stops the first ray, and taking that bit out lets the
    // second ray reach the plain wall. Layer 3 holds no wall, so even Collide finds nothing.
    const MaskCase cases[] = {
        {Physics::DefaultRaycastLayers, QueryTriggerInteraction::UseGlobal, "Layered"},
        {~(1 << 9), QueryTriggerInteraction::UseGlobal, "Plain"},
        {~(1 << 9), QueryTriggerInteraction::Collide, "Trigger"},
        {1 << 9, QueryTriggerInteraction::Ignore, "Layered"},
        {1 << 3, QueryTriggerInteraction::Collide, nullptr},
    };
    for (const MaskCase& c : cases) {
        RaycastHit hit;
        const bool found = Physics::Raycast(Vector3::zero(), Vector3::right(), hit, 100, c.mask, c.triggers);
        ASSERT_EQ(found, c.first != nullptr) << c.mask;
        if (found) {
            EXPECT_EQ(hit.collider->gameObject().Name(), c.first) << c.mask;
        }
    }
    // Changes what UseGlobal means: the same ray, with no trigger argument, now stops at the
    // trigger.
    Physics::SetQueriesHitTriggers(true);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::right(), hit));
    EXPECT_EQ(hit.collider->gameObject().Name(), "Trigger");

    const std::vector<RaycastHit> all = Physics::RaycastAll(Vector3::zero(), Vector3::right(), 100);
    ASSERT_EQ(all.size(), 3u);
    // The hits must come nearest first. Each wall is 0.2 thick, so its near face lies 0.1 before
    // its centre.
    EXPECT_NEAR(all[0].distance, 1.9f, 1e-4f);
    EXPECT_NEAR(all[1].distance, 3.9f, 1e-4f);
    EXPECT_NEAR(all[2].distance, 5.9f, 1e-4f);
}

TEST_F(RaycastTest, ARayFindsTheChildColliderOfAMovingBody) {
    // A car-like body: a chassis box and a roof box on a child object.
    Rigidbody* car = FloatingBox("Car", Vector3(0, 2, 0));
    car->GetComponent<BoxCollider>()->size = Vector3(2, 0.5f, 4);
    // The position is in world space, so the roof sits 0.75 above and 0.5 behind the chassis
    // centre. It has no Rigidbody of its own and moves as part of the car.
    GameObject* roof = Object("Roof", Vector3(0, 2.75f, -0.5f), &car->gameObject());
    roof->AddComponent<BoxCollider>()->size = Vector3(1.5f, 1, 2);
    car->SetVelocity(Vector3(0, 0, 10));
    Step(10);  // moved 2 m forward
    RaycastHit hit;
    // After the move the roof spans z from 0.5 to 2.5 with its top at 3.25, and the chassis spans
    // z from 0 to 4 with its top at 2.25. This ray crosses both and must report the roof, the
    // nearer one.
    ASSERT_TRUE(Physics::Raycast(Vector3(0, 10, 1.5f), Vector3::down(), hit));
    EXPECT_EQ(hit.collider.Get(), roof->GetComponent<BoxCollider>());
    EXPECT_EQ(hit.rigidbody.Get(), car);
    // A hit on a child collider reports the body's transform; the collider is what tells the parts
    // apart.
    EXPECT_EQ(hit.transform(), &car->transform());
    EXPECT_NEAR(hit.distance, 10 - 3.25f, 1e-4f);
    ASSERT_TRUE(Physics::Raycast(Vector3(0, 10, 3.5f), Vector3::down(), hit));
    EXPECT_EQ(hit.collider.Get(), car->GetComponent<BoxCollider>());
    EXPECT_NEAR(hit.distance, 10 - 2.25f, 1e-4f);
    EXPECT_FALSE(Physics::Raycast(Vector3(0, 10, -0.5f), Vector3::down(), hit));  // it has left
}

TEST_F(RaycastTest, RaysMeetEachPartOfABuildOfManyCollidersWhereverItStands) {
    // A ramp build: 16 touching slabs in a row on one kinematic body, turned and
    // moved away from the origin; slab 7 is on layer 9.
    constexpr int Parts = 16;
    GameObject* build = Object("Build", Vector3(5, 1, 3));
    build->transform().SetRotation(Quaternion::Euler(0, 30, 10));
    build->AddComponent<Rigidbody>()->isKinematic = true;
    std::vector<BoxCollider*> parts;
    for (int i = 0; i < Parts; ++i) {
        GameObject* part = Object("Part", Vector3::zero(), build);
        // Placed in the build's own space, which replaces the world position given above. Slab i
        // covers x from i - 0.5 to i + 0.5, so neighbours share a face.
        part->transform().SetLocalPosition(Vector3(static_cast<float>(i), 0, 0));
        part->transform().SetLocalRotation(Quaternion::identity());
        if (i == 7) part->SetLayer(9);
        parts.push_back(part->AddComponent<BoxCollider>());
        parts.back()->size = Vector3(1, 0.4f, 2);
    }
    Step(1);
    // The first pass leaves the build where it was made and the second moves just its root. The
    // parts' colliders have to follow once a step has run.
    for (const Vector3 where : {Vector3(5, 1, 3), Vector3(-40, 2, 7)}) {
        build->transform().SetPosition(where);
        Step(1);
        const Transform& t = build->transform();
        // Straight down in the build's own space, so the rays meet the slabs squarely however the
        // build is turned, and the same distance holds for all of them.
        const Vector3 down = t.TransformDirection(Vector3::down());
        for (int i = 0; i < Parts; ++i) {
            // Onto the slab's middle, and just inside its far edge.
            for (const float dx : {0.0f, 0.49f}) {
                // With dx at 0.49 the ray is 0.01 from the next slab, close enough to expose a
                // part that is slightly out of place. It starts 5 above the centre and the top is
                // at 0.2, hence 4.8.
                const Vector3 from = t.TransformPoint(Vector3(static_cast<float>(i) + dx, 5, 0.9f));
                RaycastHit hit;
                const bool found = Physics::Raycast(from, down, hit, 100, ~(1 << 9));
                // Slab 7 is masked out, and its neighbours don't reach under these rays, so they
                // must miss instead of reporting a slab beside it.
                EXPECT_EQ(found, i != 7) << i;
                if (!found) continue;
                EXPECT_EQ(hit.collider.Get(), parts[static_cast<std::size_t>(i)]) << i;
                EXPECT_NEAR(hit.distance, 4.8f, 1e-4f) << i;
            }
        }
        RaycastHit hit;
        const Vector3 onSeven = t.TransformPoint(Vector3(7, 5, 0));
        // The mask turned round: now slab 7 alone can be hit, and a ray above slab 6 finds
        // nothing.
        ASSERT_TRUE(Physics::Raycast(onSeven, down, hit, 100, 1 << 9));
        EXPECT_EQ(hit.collider.Get(), parts[7]);
        EXPECT_FALSE(Physics::Raycast(t.TransformPoint(Vector3(6, 5, 0)), down, hit, 100, 1 << 9));
        EXPECT_FALSE(Physics::Raycast(t.TransformPoint(Vector3(6, 5, 0)), down, hit, 100, 1 << 3));

        // Along the row through every slab: each once, at its near face.
        const std::vector<RaycastHit> all =
            Physics::RaycastAll(t.TransformPoint(Vector3(-3, 0, 0.3f)), t.TransformDirection(Vector3::right()), 100);
        // The ray starts at local x = -3 and slab 0 begins at -0.5, so the first hit is at 2.5 and
        // each later one 1 m further. The default mask applies, so slab 7 counts too.
        ASSERT_EQ(all.size(), static_cast<std::size_t>(Parts));
        for (int i = 0; i < Parts; ++i) {
            EXPECT_EQ(all[static_cast<std::size_t>(i)].collider.Get(), parts[static_cast<std::size_t>(i)]) << i;
            EXPECT_NEAR(all[static_cast<std::size_t>(i)].distance, 2.5f + static_cast<float>(i), 1e-3f) << i;
        }
    }
}

TEST_F(RaycastTest, AFanOfRaysFindsWhatEachRayFindsAlone) {
    // Ground of boxes whose tops meet where they overlap (around x = 0 two fixed ones, around
    // x = 1.75 a fixed one and a kinematic one), a ramp build of 12 slabs overlapping likewise, a
    // trigger, a box on layer 9 and a moving crate. Where tops overlap a ray meets two at once.
    box("Left", Vector3(-0.75f, -0.5f, 0), Vector3(2.5f, 1, 4));
    box("Right", Vector3(0.75f, -0.5f, 0), Vector3(2.5f, 1, 4));
    box("Lift", Vector3(3, -0.5f, 0), Vector3(3, 1, 4))->gameObject().AddComponent<Rigidbody>()->isKinematic = true;
    box("Zone", Vector3(-1, 0.5f, 0), Vector3(2, 0.5f, 4))->isTrigger = true;
    box("Marked", Vector3(1, 0.25f, 0), Vector3(0.5f, 0.5f, 0.5f))->gameObject().SetLayer(9);
    auto rampBuild = [&](const Vector3& at, const Quaternion& turn) {
        GameObject* build = Object("Build", at);
        build->transform().SetRotation(turn);
        build->AddComponent<Rigidbody>()->isKinematic = true;
        for (int i = 0; i < 12; ++i) {
            GameObject* part = Object("Slab", Vector3::zero(), build);
            part->transform().SetLocalPosition(Vector3(static_cast<float>(i), 0, 0));
            part->transform().SetLocalRotation(Quaternion::identity());
            // Slabs 1.2 wide at a spacing of 1 overlap by 0.2: slab 0 ends at 0.6 and slab 1
            // starts at 0.4. The cases aim at local x = 0.5 or 3.5 to meet two at once.
            part->AddComponent<BoxCollider>()->size = Vector3(1.2f, 0.4f, 2);
        }
        return build;
    };
    rampBuild(Vector3(6, 0, 0), Quaternion::identity());
    const Transform& turned = rampBuild(Vector3(30, 0, 0), Quaternion::Euler(0, 30, 10))->transform();
    Rigidbody* crate = FloatingBox("Crate", Vector3(-4, 1, 0));
    crate->SetVelocity(Vector3(0, 0, 0.5f));
    Step(5);  // the fixed boxes have gone over to the broadphase's fixed tree; the crate moves

    // A wheel's fan: 7 rays turned about z within 20 degrees of straight down (the middle one),
    // then one without a direction and one pointing up.
    std::vector<Vector3> fan;
    for (int k = 0; k < 7; ++k) {
        // The angle runs from -20 to 20 degrees in seven steps. Ray 3 gets -20 + 40 * 3 / 6 = 0,
        // so it points straight down, and the checks on `below` rely on that index.
        fan.push_back(Quaternion::AngleAxis(-20.0f + 40.0f * static_cast<float>(k) / 6.0f, Vector3::forward()) *
                      Vector3::down());
    }
    // A ray without a direction must not upset the others; its answer has to match what a lone
    // Raycast gives for the same vector.
    fan.push_back(Vector3::zero());
    fan.push_back(Vector3::up());
    struct FanCase {
        const char* what;
        Vector3 origin;
        float maxDistance;
        int mask;
        QueryTriggerInteraction triggers;
        const char* below;  // what the middle ray meets: a name, "*" for either of two at once, "" for nothing
    };
    const int notNine = ~(1 << 9);
    const auto use = QueryTriggerInteraction::UseGlobal;
    // The origins are 1.5 above the ground boxes, so a reach of 5 gets there at 20 degrees too,
    // while a reach of 1 falls short. Several cases repeat one origin with another mask or trigger
    // setting, so the change in `below` comes from that setting alone.
    const FanCase cases[] = {
        {"two fixed boxes at once", {0, 1.5f, 0}, 5, notNine, use, "*"},
        {"a fixed and a kinematic box at once", {1.75f, 1.5f, 0}, 5, notNine, use, "*"},
        {"two slabs of the build at once", {6.5f, 1.5f, 0}, 5, notNine, use, "*"},
        {"onto a slab of the build", {9, 1.5f, 0.9f}, 5, notNine, use, "Slab"},
        {"two slabs of a turned build at once", turned.TransformPoint(Vector3(3.5f, 1.5f, 0)), 5, notNine, use, "*"},
        {"onto a slab of a turned build", turned.TransformPoint(Vector3(8, 1.5f, 0.5f)), 5, notNine, use, "Slab"},
        {"through the trigger", {-1, 1.5f, 0}, 5, notNine, use, "Left"},
        {"onto the trigger", {-1, 1.5f, 0}, 5, notNine, QueryTriggerInteraction::Collide, "Zone"},
        {"onto layer 9", {1, 1.5f, 0}, 5, Physics::DefaultRaycastLayers, use, "Marked"},
        {"past layer 9", {1, 1.5f, 0}, 5, notNine, use, "Right"},
        {"only layer 9", {1, 1.5f, 0}, 5, 1 << 9, use, "Marked"},
        {"onto the moving crate", {-4, 3, 0.1f}, 5, notNine, use, "Crate"},
        {"without an end", {0, 1.5f, 0}, Physics::Infinity, notNine, use, "*"},
        {"too short", {0, 1.5f, 0}, 1, notNine, use, ""},
        {"no reach", {0, 1.5f, 0}, 0, notNine, use, ""},
    };
    for (const FanCase& c : cases) {
        // One slot for each ray of the fan, in the same order. Bit k of the returned number says
        // whether slot k holds a hit.
        std::vector<RaycastHit> hits(fan.size());
        const std::uint32_t found = Physics::RaycastFan(c.origin, fan, hits, c.maxDistance, c.mask, c.triggers);
        for (std::size_t k = 0; k < fan.size(); ++k) {
            RaycastHit alone;
            const bool hitAlone = Physics::Raycast(c.origin, fan[k], alone, c.maxDistance, c.mask, c.triggers);
            ASSERT_EQ(((found >> k) & 1u) != 0, hitAlone) << c.what << ", ray " << k;
            if (!hitAlone) continue;
            // Where two tops lie at the same distance either would be a fair answer, but the fan
            // has to pick the one the single ray picks.
            EXPECT_EQ(hits[k].collider.Get(), alone.collider.Get()) << c.what << ", ray " << k;
            EXPECT_EQ(hits[k].rigidbody.Get(), alone.rigidbody.Get()) << c.what << ", ray " << k;
            // Compared exactly, with no tolerance: the fan must arrive at the same number as the
            // single ray.
            EXPECT_EQ(hits[k].distance, alone.distance) << c.what << ", ray " << k;
            EXPECT_TRUE(hits[k].point.Equals(alone.point) && hits[k].normal.Equals(alone.normal))
                << c.what << ", ray " << k;
        }
        const std::string below = c.below;
        // Both paths could agree on a wrong answer, so the middle ray, bit 3, is also held against
        // the name written in the case.
        EXPECT_EQ(((found >> 3) & 1u) != 0, !below.empty()) << c.what;
        if (below.empty() || below == "*") continue;
        EXPECT_EQ(hits[3].collider->gameObject().Name(), below) << c.what;
    }
}

// A car's four wheels, each casting one ray 1.2 m down, around `at`.
std::vector<std::pair<Vector3, Vector3>> WheelRays(const Vector3& at) {
    std::vector<std::pair<Vector3, Vector3>> rays;
    for (const Vector3 corner :
         {Vector3(-1.2f, 0, -0.7f), Vector3(-1.2f, 0, 0.7f), Vector3(1.2f, 0, -0.7f), Vector3(1.2f, 0, 0.7f)}) {
        // The order matters to callers that index the result: 0 and 1 are the wheels at x = -1.2,
        // 2 and 3 those at x = 1.2, each pair with z = -0.7 first.
        rays.emplace_back(at + corner, Vector3::down());
    }
    return rays;
}

void PrepareWheels(const std::vector<std::pair<Vector3, Vector3>>& rays, int mask = Physics::DefaultRaycastLayers) {
    std::vector<Vector3> points;
    for (const auto& [origin, direction] : rays) {
        points.push_back(origin);
        // Both ends of a ray go in, so the points span its whole length. The 1.2 must match the
        // reach given to Raycast afterwards.
        points.push_back(origin + direction * 1.2f);
    }
    Physics::PrepareRays(points, mask);
}

TEST_F(RaycastTest, PreparedRaysFindWhatEachRayFindsAlone) {
    // Fixed boxes whose tops meet (a ray on the seam meets two at once), a kinematic lift beside
    // one, a trigger, a build of many slabs, a moving crate, and a car on layer 9 whose body the
    // wheels' rays start in (one box) and whose roof rack lies under another car's wheels (a body
    // of one collider on layer 9 and one on layer 10).
    box("Left", Vector3(-0.75f, -0.5f, 0), Vector3(2.5f, 1, 4));
    box("Right", Vector3(0.75f, -0.5f, 0), Vector3(2.5f, 1, 4));
    box("Lift", Vector3(3, -0.5f, 0), Vector3(3, 1, 4))->gameObject().AddComponent<Rigidbody>()->isKinematic = true;
    box("Zone", Vector3(-1, 0.2f, 0), Vector3(2, 0.3f, 4))->isTrigger = true;
    GameObject* build = Object("Build", Vector3(8, 0, 0));
    build->AddComponent<Rigidbody>()->isKinematic = true;
    for (int i = 0; i < 12; ++i) {
        GameObject* part = Object("Slab", Vector3::zero(), build);
        part->transform().SetLocalPosition(Vector3(static_cast<float>(i) * 0.5f, 0, 0));
        // Slabs 0.6 wide at a spacing of 0.5, so neighbours overlap by 0.1.
        part->AddComponent<BoxCollider>()->size = Vector3(0.6f, 0.4f, 2);
    }
    Rigidbody* crate = FloatingBox("Crate", Vector3(-5, 0.5f, 0));
    crate->SetVelocity(Vector3(0, 0, 0.5f));
    box("Road", Vector3(20, -0.5f, 0), Vector3(10, 1, 6));
    GameObject* car = Object("Car", Vector3(20, 0.9f, 0));
    car->SetLayer(9);
    car->AddComponent<Rigidbody>()->isKinematic = true;
    // The box reaches from y = 0.6 to 1.2, and wheel rays around the car's centre start at 0.9,
    // inside it. They should go on to the road at y = 0, whether layer 9 is masked or not.
    car->AddComponent<BoxCollider>()->size = Vector3(3, 0.6f, 2);
    GameObject* rack = Object("Rack", Vector3(30, 0.3f, 0));
    rack->SetLayer(9);
    rack->AddComponent<Rigidbody>()->isKinematic = true;
    rack->AddComponent<BoxCollider>()->size = Vector3(3, 0.2f, 2);
    GameObject* bar = Object("Bar", Vector3(30, 0.2f, 0), rack);
    bar->SetLayer(10);
    // Just 0.2 deep in z, so the wheels' rays at z = -0.7 and 0.7 pass beside it. With layer 9
    // masked the body still has one collider on a visible layer, while the rack over those rays
    // must be ignored.
    bar->AddComponent<BoxCollider>()->size = Vector3(3, 0.2f, 0.2f);
    box("Floor", Vector3(30, -0.5f, 0), Vector3(4, 1, 4));
    Step(5);  // the fixed boxes have gone over to the broadphase's fixed tree; the crate moves

    const int notNine = ~(1 << 9);
    const int notTen = ~(1 << 10);
    struct PreparedCase {
        const char* what;
        Vector3 at;  // the car's middle
        QueryTriggerInteraction triggers;
        int preparedMask;  // the mask the rays were prepared with
        int mask;          // the rays' own
        bool served;
    };
    const int all = Physics::DefaultRaycastLayers;
    const auto use = QueryTriggerInteraction::UseGlobal;
    // `served` is false where the prepared mask differs from the rays' own, be it narrower or
    // wider. The rays must then still give the right answer, without the prepared set.
    const PreparedCase cases[] = {
        {"astride the seam of two fixed boxes", {0, 0.9f, 0}, use, all, all, true},
        {"over a fixed box and the lift", {2, 0.9f, 0}, use, all, all, true},
        {"onto the trigger", {-1, 0.9f, 0}, QueryTriggerInteraction::Collide, all, all, true},
        {"over the build's slabs", {9.75f, 1.1f, 0}, use, all, all, true},
        {"over the crate", {-5, 1.5f, 0.1f}, use, all, all, true},
        {"over nothing", {0, 30, 0}, use, all, all, true},
        {"from inside a car its layer is masked out of", {20, 0.9f, 0}, use, notNine, notNine, true},
        {"from inside a car its layer is seen on", {20, 0.9f, 0}, use, all, all, true},
        {"onto a rack whose bar is on a layer seen", {30, 0.9f, 0}, use, notNine, notNine, true},
        {"through a rack on no layer seen", {30, 0.9f, 0}, use, notNine & notTen, notNine & notTen, true},
        {"prepared for other layers than the rays'", {20, 0.9f, 0}, use, notNine, all, false},
        {"prepared for all layers, the rays masking some", {30, 0.9f, 0}, use, all, notNine & notTen, false},
    };
    for (const PreparedCase& c : cases) {
        const auto rays = WheelRays(c.at);
        std::vector<RaycastHit> alone(rays.size());
        std::vector<bool> hitAlone(rays.size());
        for (std::size_t k = 0; k < rays.size(); ++k) {
            // The reference answers are taken before the rays of this case are prepared.
            hitAlone[k] = Physics::Raycast(rays[k].first, rays[k].second, alone[k], 1.2f, c.mask, c.triggers);
        }
        // Read after the lone casts, so the difference at the end covers just the second round.
        const std::uint64_t served = physics.Queries().PreparedRaysServed();
        PrepareWheels(rays, c.preparedMask);
        for (std::size_t k = 0; k < rays.size(); ++k) {
            RaycastHit hit;
            ASSERT_EQ(Physics::Raycast(rays[k].first, rays[k].second, hit, 1.2f, c.mask, c.triggers), hitAlone[k])
                << c.what << ", wheel " << k;
            if (!hitAlone[k]) continue;
            EXPECT_EQ(hit.collider.Get(), alone[k].collider.Get()) << c.what << ", wheel " << k;
            EXPECT_EQ(hit.distance, alone[k].distance) << c.what << ", wheel " << k;
            EXPECT_TRUE(hit.point.Equals(alone[k].point) && hit.normal.Equals(alone[k].normal))
                << c.what << ", wheel " << k;
        }
        // All four rays or none. Rays that hit nothing count as served as well, as the case over
        // nothing expects.
        EXPECT_EQ(physics.Queries().PreparedRaysServed(), served + (c.served ? rays.size() : 0)) << c.what;
    }
}

TEST_F(RaycastTest, APropCrushedByOneWheelsRayIsGoneForTheNext) {
    Ground();
    auto* prop = Object("Prop", Vector3(-1.2f, 0.25f, 0))->AddComponent<BoxCollider>();
    // The prop covers x from -1.7 to -0.7 and z from -1.5 to 1.5, so it lies under wheels 0 and 1.
    prop->size = Vector3(1, 0.5f, 3);
    Step(1);
    const auto rays = WheelRays(Vector3(0, 0.9f, 0));
    // Prepared while the prop still stands. It isn't repeated below, and no step runs, so the
    // later rays must notice both changes to the scene by themselves.
    PrepareWheels(rays);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(rays[0].first, rays[0].second, hit, 1.2f));
    EXPECT_EQ(hit.collider.Get(), prop);
    // The first wheel crushes it flat: the prop goes, and a board takes its place under the last wheel.
    world.DestroyImmediate(&prop->gameObject());
    // Added after the rays were prepared, so it can't be among what was gathered then. Its top at
    // y = 0.2 is 0.7 below the wheel's start at 0.9.
    auto* board = Object("Board", Vector3(1.2f, 0.1f, 0.7f))->AddComponent<BoxCollider>();
    board->size = Vector3(0.5f, 0.2f, 0.5f);
    // Wheel 1 was over the prop too. Finding the ground shows that the destroyed collider is no
    // longer reported.
    ASSERT_TRUE(Physics::Raycast(rays[1].first, rays[1].second, hit, 1.2f));
    EXPECT_EQ(hit.collider->gameObject().Name(), "Ground");
    ASSERT_TRUE(Physics::Raycast(rays[3].first, rays[3].second, hit, 1.2f));
    EXPECT_EQ(hit.collider.Get(), board);
    EXPECT_NEAR(hit.distance, 0.7f, 1e-4f);
}

TEST_F(RaycastTest, RaysMeetTheFrontOfTriangleMeshesAndHulls) {
    // A ramp: one quad rising along z from (0, 0, 0) to (0, 2, 4), 4 m wide, its front up.
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices({{-2, 0, 0}, {2, 0, 0}, {-2, 2, 4}, {2, 2, 4}});
    ASSERT_TRUE(mesh->SetTriangles({0, 2, 1, 1, 2, 3}));
    auto* ramp = Object("Ramp")->AddComponent<MeshCollider>();
    ramp->SetSharedMesh(mesh);
    GameObject* hullObject = Object("Hull", Vector3(10, 0, 0));
    auto* hull = hullObject->AddComponent<MeshCollider>();
    // The same mesh serves both colliders: as triangles on the ramp, and as the convex hull of its
    // four points here.
    hull->SetSharedMesh(mesh);
    hull->convex = true;

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(0, 10, 2), Vector3::down(), hit));
    EXPECT_NEAR(hit.distance, 9, 1e-3f);
    EXPECT_TRUE(Near(hit.normal, Vector3(0, 2, -1).Normalized(), 1e-3f));
    // At x = 0, z = 2 the ray meets the edge that both triangles share, so either index is right
    // and just its presence is checked.
    EXPECT_GE(hit.triangleIndex, 0);
    // From below the ray meets the back of the triangles and must pass through: a triangle mesh is
    // solid to rays from its front alone.
    EXPECT_FALSE(Physics::Raycast(Vector3(0, -10, 2), Vector3::up(), hit));  // its back
    ASSERT_TRUE(Physics::Raycast(Vector3(10, 10, 2), Vector3::down(), hit));
    EXPECT_EQ(hit.collider.Get(), hull);
    // The hull gets a wider tolerance than the 0.001 used for the triangles.
    EXPECT_NEAR(hit.distance, 9, 0.02f);
}

TEST_F(RaycastTest, ASphereOverlapFindsWhatItTouches) {
    Object("Near", Vector3(2, 0, 0))->AddComponent<BoxCollider>();                            // face at 1.5
    Object("Far", Vector3(0, 0, 5))->AddComponent<SphereCollider>();                          // surface at 4.5
    Object("Zone", Vector3(-2.2f, 0, 0))->AddComponent<CapsuleCollider>()->isTrigger = true;  // side at 1.7
    Rigidbody* body = FloatingBox("Body", Vector3(0, 2.4f, 0));                               // face at 1.9
    struct OverlapCase {
        float radius;
        QueryTriggerInteraction triggers;
        int count;
    };
    // Each radius falls between two of the distances noted above, so the count grows by one object
    // at a time: 1.6 reaches Near, and 1.8 also Zone. At 2.0 Body replaces Zone, since triggers
    // are ignored, and 4.6 reaches all four.
    const OverlapCase cases[] = {
        {1.4f, QueryTriggerInteraction::Collide, 0}, {1.6f, QueryTriggerInteraction::Collide, 1},
        {1.8f, QueryTriggerInteraction::Collide, 2}, {1.8f, QueryTriggerInteraction::UseGlobal, 1},
        {2.0f, QueryTriggerInteraction::Ignore, 2},  {4.6f, QueryTriggerInteraction::Collide, 4}};
    for (const OverlapCase& c : cases) {
        EXPECT_EQ(Physics::OverlapSphere(Vector3::zero(), c.radius, Physics::AllLayers, c.triggers).size(),
                  static_cast<std::size_t>(c.count))
            << c.radius;
    }
    std::vector<Collider*> found;
    // This form fills the caller's vector. Body's face at 1.9 lies within the radius of 2, so its
    // collider must be in the list.
    Physics::OverlapSphereNonAlloc(Vector3::zero(), 2.0f, found, ~0, QueryTriggerInteraction::Ignore);
    EXPECT_NE(std::find(found.begin(), found.end(), body->GetComponent<BoxCollider>()), found.end());
}

}  // namespace
}  // namespace engine::test
