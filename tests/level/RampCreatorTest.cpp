// The ramp builder: sample counts, sections, deck colliders, build order,
// path mode and the failures that stop one ramp.
#include <gtest/gtest.h>
#include <memory>

#include "engine/data/AssetDatabase.h"
#include "engine/graphics/LODGroup.h"
#include "engine/graphics/MeshFilter.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/runtime/LogCapture.h"
#include "engine/scene/World.h"
#include "level/Curve.h"
#include "level/LevelPath.h"
#include "level/RampCreator.h"
#include "support/TestSession.h"

namespace {

using engine::Vector3;

// Builds ramps in a test session with physics and checks the geometry, colliders, order and errors
// that come out. Ramp places an object with the shared template, the test sets its parameters, and
// the build then starts either at once through CreateRamp or from the frame loop through Frames.
// Results are read back from the ramp's named child parts: MeshOf fetches a mesh, Sections reduces
// the deck to centre points and Boxes counts its colliders. Parameters must be set before the
// build. GoogleTest makes a new fixture for each test, so every test starts with its own session.
class RampCreatorTest : public ::testing::Test {
protected:
    RampCreatorTest() {
        std::string error;
        data = assets.Load<engine::Template>("templates/ramps/RampData", error);
        EXPECT_TRUE(data) << error;
    }

    // Adds the component without building: the caller can still change the parameters until it
    // calls CreateRamp or ticks the world. Support beams are off here, so a test that wants stands
    // has to turn them on.
    RampCreator* Ramp(const std::string& name, const Vector3& position, float yaw = 0) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform().SetPosition(position);
        go->transform().SetEulerAngles(Vector3(0, yaw, 0));
        auto* ramp = go->AddComponent<RampCreator>();
        ramp->RampDataTemplate.Set(data);
        ramp->SupportBeamParams.CreatSupportBeams = false;
        return ramp;
    }
    /// A straight-line profile: from the ramp's height up by Height over Length.
    static engine::AnimationCurve Line() { return engine::AnimationCurve::Linear(0, 0, 1, 1); }

    // Needs a finished build, because the parts are looked up by name among the ramp's children.
    // The mesh is returned by reference and must not be used after the ramp is destroyed.
    static engine::Mesh& MeshOf(RampCreator& ramp, const char* part) {
        engine::Transform* t = ramp.transform().Find(part);
        EXPECT_NE(t, nullptr) << part;
        return *t->gameObject().GetComponent<engine::MeshFilter>()->sharedMesh;
    }
    /// The centre of each section of the deck (rows 1 to S of the top mesh).
    static std::vector<Vector3> Sections(RampCreator& ramp) {
        const std::vector<Vector3>& v = MeshOf(ramp, "Ramp").Vertices();
        std::vector<Vector3> out;
        // A row is two neighbouring vertices, the two edges of the deck, and their mean is the
        // centre. With 2 sections there are 8 vertices in 4 rows, and rows 1 and 2 are taken.
        // Adding to the row instead of subtracting from the unsigned size keeps an empty mesh from
        // wrapping round.
        for (std::size_t row = 1; row + 1 < v.size() / 2; ++row) out.push_back((v[2 * row] + v[2 * row + 1]) / 2.0f);
        return out;
    }
    static int Boxes(RampCreator& ramp) {
        std::vector<engine::BoxCollider*> boxes;
        ramp.transform().Find("Ramp")->gameObject().GetComponentsInChildren<engine::BoxCollider>(boxes, true);
        return static_cast<int>(boxes.size());
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Tick(engine::FrameLoop::HeadlessFrameSeconds);
    }

    // Must stay the first member: the world and asset references below are initialised from it, in
    // order of declaration, and it has to outlive them.
    app::GameSession session{test_support::TestSession{.physics = true}};
    engine::World& world = session.World();
    engine::AssetDatabase& assets = *session.Assets();
    std::shared_ptr<engine::Template> data;
};

// The expected counts fit ten samples to the metre of arc, radius times angle in radians. So
// 2617.99 m gives 26180, while 26.18 m would give about 262 and is raised to 10000.
TEST_F(RampCreatorTest, SampleCountsFollowTheArcLengthWithATenThousandFloor) {
    struct Case {
        RampType type;
        float radius, angle;
        int samples;
    } cases[] = {
        {RampType::Curve, 0, 0, 10000},
        {RampType::Circle, 10, 150, 10000},    // 26.18 m of arc
        {RampType::Circle, 1000, 150, 26180},  // 2617.99 m
    };
    for (const Case& c : cases) {
        RampCreator* ramp = Ramp("Ramp", Vector3::zero());
        ramp->RampParams.Type = c.type;
        ramp->RampParams.CircleData.Radius = c.radius;
        ramp->RampParams.CircleData.InscribedAngle = c.angle;
        EXPECT_EQ(ramp->SampleCount(), c.samples) << c.radius;
    }
}

TEST_F(RampCreatorTest, SectionsComeEveryOneOverDensityMetresFromTheFirstSampleToTheLast) {
    struct Case {
        float density;
        float spacing;  // metres between sections, 0: only the two ends
    } cases[] = {{0.5f, 2.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}};
    for (const Case& c : cases) {
        RampCreator* ramp = Ramp("Ramp", Vector3(0, 1, 0));
        ramp->RampParams.CustomCurve = Line();
        ramp->RampParams.TriangleDensityPerMeter = c.density;
        ASSERT_TRUE(ramp->CreateRamp());
        const std::vector<Vector3> s = Sections(*ramp);
        // The straight line between the ends: 100 m along and 5 m up, starting from y = 1. With
        // 10000 samples there are 9999 steps, so one step is about 1 cm.
        const float length = Vector3::Distance(Vector3(0, 1, 0), Vector3(0, 6, 100));  // 100.12 m
        // Stops the test before front and back are read from a list that is too short.
        ASSERT_GE(s.size(), 2u);
        EXPECT_LT(Vector3::Distance(s.front(), Vector3(0, 1, 0)), 0.02f) << "first section at t = 1/9999";
        EXPECT_LT(Vector3::Distance(s.back(), Vector3(0, 6, 100)), 1e-3f) << "last section at t = 1";
        if (c.spacing == 0) {
            EXPECT_EQ(s.size(), 2u);
        } else {
            // Each gap reaches at least the spacing by whole samples (1 cm apart).
            const int sections = static_cast<int>(s.size());
            // Upper bound, for gaps of exactly the spacing: at 2 m, 100.12 / 2 gives 50 whole
            // gaps, and the two ends allow 52 sections.
            EXPECT_LE(sections, static_cast<int>(length / c.spacing) + 2) << c.density;
            // Lower bound, for gaps stretched by up to 2 cm: at 2 m, 100.12 / 2.02 gives 49 whole
            // gaps, so at least 50 sections.
            EXPECT_GE(sections, static_cast<int>(length / (c.spacing + 0.02f)) + 1) << c.density;
            // The loop leaves out the last gap. The final section sits at t = 1 wherever the one
            // before it fell, so that gap may be shorter than the spacing.
            for (std::size_t i = 1; i + 1 < s.size(); ++i) {
                const float gap = Vector3::Distance(s[i - 1], s[i]);
                EXPECT_GE(gap, c.spacing - 1e-3f);
                EXPECT_LT(gap, c.spacing + 0.02f);
            }
        }
        // Deck: 2 (S + 2) vertices; one box per section outside path mode.
        EXPECT_EQ(MeshOf(*ramp, "Ramp").VertexCount(), 2 * (static_cast<int>(s.size()) + 2));
        EXPECT_EQ(Boxes(*ramp), static_cast<int>(s.size()));
        // Removes the ramp at once, as the next case builds another one at the same position.
        engine::World::Current().DestroyImmediate(&ramp->gameObject());
    }
}

TEST_F(RampCreatorTest, TheBuildMakesFourMeshesOneStaticCompoundAndCullableKerbs) {
    RampCreator* ramp = Ramp("Ramp", Vector3::zero());
    ramp->RampParams.CustomCurve = Line();
    ramp->SupportBeamParams.CreatSupportBeams = true;
    ASSERT_TRUE(ramp->CreateRamp());
    for (const char* part : {"Ramp", "RampBottom", "Borders", "SupportStands"})
        EXPECT_NE(ramp->transform().Find(part), nullptr) << part;
    // One mesh for each of the four parts named above; the stands count here because this test
    // switched them on.
    EXPECT_EQ(ramp->CreatedMeshes().size(), 4u);
    EXPECT_GT(MeshOf(*ramp, "SupportStands").VertexCount(), 0);
    // The deck's boxes are children of one kinematic body: one compound shape.
    std::vector<engine::Rigidbody*> bodies;
    // The search starts at the ramp's root, so a second body on any other part would be found too.
    // The check after it ties the single body to the deck object.
    ramp->gameObject().GetComponentsInChildren<engine::Rigidbody>(bodies, true);
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_TRUE(bodies[0]->isKinematic);
    EXPECT_EQ(&bodies[0]->gameObject(), &ramp->transform().Find("Ramp")->gameObject());
    std::vector<engine::BoxCollider*> boxes;
    bodies[0]->gameObject().GetComponentsInChildren<engine::BoxCollider>(boxes);
    ASSERT_FALSE(boxes.empty());
    for (const engine::BoxCollider* box : boxes) {
        EXPECT_EQ(box->sharedMaterial.Path(), "settings/ramps/DeckPhysics");
        EXPECT_NEAR(box->size.x, 3.0f, 1e-5f);  // deck width
        EXPECT_NEAR(box->size.y, 0.4f, 1e-5f);  // and thickness
    }
    // Only the kerbs are in the level-of-detail group, culled below a fifth of the screen.
    auto* lod = ramp->GetComponent<engine::LODGroup>();
    ASSERT_NE(lod, nullptr);
    ASSERT_EQ(lod->LodCount(), 1);
    EXPECT_FLOAT_EQ(lod->lods[0].screenRelativeTransitionHeight, 0.2f);
    ASSERT_EQ(lod->lods[0].renderers.size(), 1u);
    EXPECT_EQ(&lod->lods[0].renderers[0]->gameObject(), &ramp->transform().Find("Borders")->gameObject());
    // The deck shades upwards (past the front and end faces), the underside downwards.
    const std::vector<Vector3>& top = MeshOf(*ramp, "Ramp").Normals();
    // Vertices 0 and 1 are the first row and the last two are the final row. Both rows are
    // skipped, since they belong to the end faces and need not point up.
    for (std::size_t i = 2; i + 2 < top.size(); ++i) EXPECT_GT(top[i].y, 0.0f) << i;
    for (const Vector3& n : MeshOf(*ramp, "RampBottom").Normals()) EXPECT_LT(n.y, 0.0f);
}

// The fraction takes effect together with its flag: 0.35 replaces the 0.2 that the build test
// finds on a ramp without the override.
TEST_F(RampCreatorTest, TheKerbsCullAtTheirOwnScreenFractionWhenTheRampSaysSo) {
    RampCreator* ramp = Ramp("Ramp", Vector3::zero());
    ramp->RampParams.CustomCurve = Line();
    ramp->LODParameters.overwriteDefaultCulledPercentage = true;
    ramp->LODParameters.overWrittenCulledPercentage = 0.35f;
    ASSERT_TRUE(ramp->CreateRamp());
    auto* lod = ramp->GetComponent<engine::LODGroup>();
    ASSERT_EQ(lod->LodCount(), 1);
    EXPECT_FLOAT_EQ(lod->lods[0].screenRelativeTransitionHeight, 0.35f);
}

// A yaw of 90 degrees turns the ramp's +z to +x, so the same profile ends 100 m along x. The
// constant profile has the value 3, yet its end stays at the start's height: a profile that does
// not change does not lift the deck.
TEST_F(RampCreatorTest, TheRampTurnsWithItsObjectAndAFlatProfileStaysAtItsHeight) {
    struct Case {
        float yaw;
        engine::AnimationCurve profile;
        Vector3 end;  // relative to the ramp
    } cases[] = {
        {0, Line(), Vector3(0, 5, 100)},
        {90, Line(), Vector3(100, 5, 0)},
        {90, engine::AnimationCurve::Constant(0, 1, 3), Vector3(100, 0, 0)},
    };
    for (const Case& c : cases) {
        const Vector3 P(10, 2, -4);
        RampCreator* ramp = Ramp("Ramp", P, c.yaw);
        ramp->RampParams.CustomCurve = c.profile;
        ASSERT_TRUE(ramp->CreateRamp());
        // The mesh is made in world coordinates; its object now turns with the ramp.
        engine::Transform& deck = *ramp->transform().Find("Ramp");
        const std::vector<Vector3> s = Sections(*ramp);
        // The vertices are local to the deck object, so they go through its transform before they
        // are compared with world positions. The first section lies one sample in, about 1 cm from
        // the start, hence the 2 cm allowed.
        EXPECT_LT(Vector3::Distance(deck.TransformPoint(s.front()), P), 0.02f) << c.yaw;
        const Vector3 end = deck.TransformPoint(s.back());
        // The last section lies at t = 1 itself, so the tolerance can be much tighter. For the
        // second case the end is (10, 2, -4) + (100, 5, 0) = (110, 7, -4).
        EXPECT_LT(Vector3::Distance(end, P + c.end), 2e-3f) << c.yaw << ": " << end.x << " " << end.y << " " << end.z;
        engine::World::Current().DestroyImmediate(&ramp->gameObject());
    }
}

// The arc starts at its lowest point, heading along +z, with the centre one radius above it. After
// 90 degrees at radius 10 it has gone 10 m forwards and 10 m up, level with the centre at (0, 10,
// 0). GetPoint gives these points before anything is built.
TEST_F(RampCreatorTest, ACircleRampBendsUpwardsAroundItsCentre) {
    const Vector3 P(0, 0, 0);
    RampCreator* ramp = Ramp("QuarterPipe", P);
    ramp->RampParams.Type = RampType::Circle;
    ramp->RampParams.CircleData.Radius = 10;
    ramp->RampParams.CircleData.InscribedAngle = 90;
    EXPECT_LT(Vector3::Distance(ramp->GetPoint(0), P), 1e-4f);
    EXPECT_LT(Vector3::Distance(ramp->GetPoint(1), Vector3(0, 10, 10)), 1e-3f);  // a quarter turn: up the wall
    ASSERT_TRUE(ramp->CreateRamp());
    for (const Vector3& s : Sections(*ramp)) EXPECT_NEAR(Vector3::Distance(s, Vector3(0, 10, 0)), 10.0f, 1e-3f);
}

// The far ramp is created first but built second, which shows that distance sets the order and
// creation does not. One ramp is built per frame, so the second needs a second tick.
TEST_F(RampCreatorTest, ARampBuildsOneFrameAfterEnablingAndEachFurtherOneAFrameLater) {
    RampCreator* far = Ramp("Far", Vector3(0, 0, 80));
    RampCreator* near = Ramp("Near", Vector3(0, 0, 10));
    for (RampCreator* r : {far, near}) r->RampParams.CustomCurve = Line();
    EXPECT_FALSE(near->IsRampCreated);
    Frames(1);
    EXPECT_TRUE(near->IsRampCreated);
    EXPECT_FALSE(far->IsRampCreated);
    Frames(1);
    EXPECT_TRUE(far->IsRampCreated);
}

// From the start spot at z = 100 the ramps are 90 m and 20 m away, so the one at z = 80 goes
// first. Measured from the origin, the order would be the other way round.
TEST_F(RampCreatorTest, TheOrderCountsFromThePlayersStartSpotWhenThePathKnowsIt) {
    engine::GameObject* spot = engine::GameObject::Create("PlayerSpot");
    spot->transform().SetPosition(Vector3(0, 0, 100));
    engine::GameObject::Create("Path")->AddComponent<LevelPath>()->start = spot;
    RampCreator* nearOrigin = Ramp("NearOrigin", Vector3(0, 0, 10));
    RampCreator* nearStart = Ramp("NearStart", Vector3(0, 0, 80));
    for (RampCreator* r : {nearOrigin, nearStart}) r->RampParams.CustomCurve = Line();
    Frames(1);
    EXPECT_TRUE(nearStart->IsRampCreated);
    EXPECT_FALSE(nearOrigin->IsRampCreated);
    Frames(1);
    EXPECT_TRUE(nearOrigin->IsRampCreated);
}

// The child is attached before the first tick, so the ramp finds it when its turn to build comes.
// Three frames are more than a lone ramp needs, so a build that was merely late would show up.
TEST_F(RampCreatorTest, ARampThatAlreadyHasChildrenIsLeftAsItIs) {
    engine::GameObject* go = engine::GameObject::Create("HandMade");
    engine::GameObject::Create("Deck")->transform().SetParent(&go->transform());
    auto* ramp = go->AddComponent<RampCreator>();
    ramp->RampDataTemplate.Set(data);
    Frames(3);
    EXPECT_FALSE(ramp->IsRampCreated);
    EXPECT_EQ(go->transform().ChildCount(), 1);
}

TEST_F(RampCreatorTest, FailuresStopOnlyTheirOwnRamp) {
    struct Case {
        const char* name;
        RampType type;
        bool followPath;
        float coinSpacing;
        const char* message;
    } cases[] = {
        {"CircleOnPath", RampType::Circle, true, 8, "Only use ShouldFollowLevelPath with curves!"},
        {"NoCurvedPath", RampType::Curve, true, 8, "Not Curved Level!!"},
        {"TightCoins", RampType::Curve, false, 0.05f, "fuu fuu"},
    };
    std::vector<RampCreator*> ramps;
    for (const Case& c : cases) {
        // The number of ramps made so far gives the position, so the failing ones stand at z = 0,
        // 5 and 10, all nearer than the good one at 50.
        RampCreator* r = Ramp(c.name, Vector3(0, 0, 5.0f * static_cast<float>(ramps.size())));
        r->RampParams.Type = c.type;
        r->RampParams.CustomCurve = Line();
        r->ShouldFollowLevelPath = c.followPath;
        r->Extras.Coins.AddCoins = true;
        r->Extras.Coins.DistanceBetweenCoins = c.coinSpacing;
        ramps.push_back(r);
    }
    RampCreator* fine = Ramp("Fine", Vector3(0, 0, 50));
    fine->RampParams.CustomCurve = Line();
    engine::LogCapture log;
    // Four ramps at one per frame need four frames, which leaves two spare. The good ramp comes
    // last, so it is built only if the three failures before it do not hold up the queue.
    Frames(6);
    for (std::size_t i = 0; i < ramps.size(); ++i) {
        EXPECT_FALSE(ramps[i]->IsRampCreated) << cases[i].name;
        EXPECT_TRUE(log.Contains(cases[i].message, engine::LogLevel::Error)) << cases[i].name;
        // A failed ramp must not leave a deck behind either.
        EXPECT_EQ(ramps[i]->transform().Find("Ramp"), nullptr) << cases[i].name;
    }
    EXPECT_TRUE(fine->IsRampCreated);
}

TEST_F(RampCreatorTest, OnAPathTheRampFollowsTheCourseWhateverItsRotation) {
    // A course that runs 30 m along +x and then turns to +z.
    engine::GameObject* level = engine::GameObject::Create("Path");
    auto* path = level->AddComponent<LevelPath>();
    path->Curves.emplace_back(level->AddComponent<Curve>());
    for (int i = 0; i <= 30; ++i) path->pathPoints.emplace_back(static_cast<float>(i), 0.0f, 0.0f);
    // Starts at 1 because the corner (30, 0, 0) is already the last point of the first leg; from 0
    // it would be in the list twice.
    for (int i = 1; i <= 40; ++i) path->pathPoints.emplace_back(30.0f, 0.0f, static_cast<float>(i));

    // Starts 5 m along the first leg and is turned 45 degrees on purpose: in path mode the course
    // gives the direction, not the object.
    RampCreator* ramp = Ramp("Along", Vector3(5, 1, 0), 45);
    ramp->ShouldFollowLevelPath = true;
    ramp->RampParams.Length = 40;
    ramp->RampParams.Height = 4;
    ramp->RampParams.CustomCurve = Line();
    ASSERT_TRUE(ramp->CreateRamp());
    const std::vector<Vector3> s = Sections(*ramp);
    for (const Vector3& p : s) {
        const bool onFirstLeg = std::abs(p.z) < 1e-3f && p.x >= 5 - 1e-3f && p.x <= 30 + 1e-3f;
        const bool onSecondLeg = std::abs(p.x - 30) < 1e-3f;
        EXPECT_TRUE(onFirstLeg || onSecondLeg) << p.x << " " << p.z;
    }
    // From x = 5 there are 25 m to the corner, and the other 15 m of the 40 run along +z. The
    // height rises from 1 by 4 to 5.
    EXPECT_LT(Vector3::Distance(s.back(), Vector3(30, 5, 15)), 1e-2f);  // 40 m along, 4 m up from y = 1
    // The build clears the 45 degrees, so the object's rotation does not turn the deck away from
    // the course.
    EXPECT_EQ(ramp->transform().Rotation(), engine::Quaternion::identity());
    // In path mode a box spans two neighbouring sections, so S sections give S - 1 boxes, one
    // fewer than outside it.
    EXPECT_EQ(Boxes(*ramp), static_cast<int>(s.size()) - 1);  // section to section only
}

}  // namespace
