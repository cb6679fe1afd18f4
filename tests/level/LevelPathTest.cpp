// The level path: progress, distance to the goal and snapping on straight
// levels, curve sampling and the joins of a curved course.
#include <cmath>
#include <vector>

#include "engine/math/Mathf.h"
#include "engine/runtime/LogCapture.h"
#include "level/Curve.h"
#include "level/RampCreator.h"
#include "tests/level/LevelFixture.h"

namespace leveltest {
namespace {

using engine::Vector3;

class Path : public LevelFixture {
protected:
    /// A curve under the level root with control points at `points`.
    Curve* AddCurve(const std::vector<Vector3>& points, float amplitude = 0) {
        engine::GameObject* o = engine::GameObject::Create("Curve");
        o->transform().SetParent(&root->transform());
        Curve* curve = o->AddComponent<Curve>();
        curve->CurveAmplitude = amplitude;
        for (const Vector3& p : points) {
            engine::GameObject* child = engine::GameObject::Create("Point");
            child->transform().SetParent(&o->transform());
            child->transform().SetPosition(p);
        }
        return curve;
    }
};

struct ProgressCase {
    const char* what;
    bool racing;
    Vector3 position;
    float progress;
    float toGoal;
};

TEST_F(Path, StraightLevelProgressAndDistanceToGoal) {
    const ProgressCase cases[] = {
        {"to the side, plain level", false, {50, 0, 30}, 0.2915f, 150},
        {"to the side, racing level", true, {50, 0, 30}, 0.25f, 150},
        {"height does not count", false, {100, 40, 0}, 0.5f, 100},
        {"beyond the goal", false, {250, 0, 0}, 1.0f, 50},
        {"behind the start", false, {-10, 0, 0}, 0.05f, 210},
    };
    for (const ProgressCase& c : cases) {
        SCOPED_TRACE(c.what);
        meta->IsRacingLevel = c.racing;
        path->InitializePath();
        EXPECT_FALSE(path->IsCurvedLevel());
        EXPECT_NEAR(path->GetPercentageOnPath(c.position, false), c.progress, 1e-3);
        EXPECT_NEAR(path->GetDistanceToGoal(c.position), c.toGoal, 1e-3);
    }
    EXPECT_NEAR(path->totalDistance, 200, 1e-3);
    EXPECT_NEAR(Vector3::Dot(path->LevelForward, Vector3(1, 0, 0)), 1, 1e-5);
}

TEST_F(Path, SnapsOntoTheStraightLevelPlane) {
    const Vector3 snapped = path->PutPointToPath({50, 3, 30}, true);  // builds the path on demand
    EXPECT_NEAR(snapped.x, 50, 1e-3);
    EXPECT_NEAR(snapped.y, 3, 1e-3);
    EXPECT_NEAR(snapped.z, 0, 1e-3);
}

TEST_F(Path, AShortStraightLevelHasNoProgress) {
    goal->transform().SetPosition({0.5f, 0, 0});
    path->InitializePath();
    EXPECT_EQ(path->GetPercentageOnPath({0.4f, 0, 0}, false), 0.0f);
}

struct ArcCase {
    float radius;
    float angle;
    int samples;
};

TEST_F(Path, ArcSampleCount) {
    const ArcCase cases[] = {{30, 45, 540}, {100, 90, 2000}, {30, -45, 540}, {10, 1, 4}};
    for (const ArcCase& c : cases) {
        SCOPED_TRACE(c.radius);
        Curve* curve = AddCurve({{10, 0, 0}});
        curve->CurveRadius = c.radius;
        curve->CurveAngle = c.angle;
        curve->CreatePathPoints(true);
        EXPECT_EQ(static_cast<int>(curve->PathPoints.size()), c.samples);
        engine::World::Current().DestroyImmediate(&curve->gameObject());
    }
}

TEST_F(Path, ArcTurnsBySignFromThePreviousHeading) {
    // The start spot faces +x and the arc begins on that line: a positive
    // angle turns left of the heading (toward +z when heading +x).
    Curve* curve = AddCurve({{10, 0, 0}});
    curve->CurveRadius = 50;
    curve->CurveAngle = 90;
    curve->CreatePathPoints(true);
    EXPECT_NEAR(curve->EndPosition.x, 60, 0.5f);
    EXPECT_NEAR(curve->EndPosition.z, 50, 0.5f);
    EXPECT_NEAR(curve->Length, 50 * engine::Mathf::PI / 2, 0.5f);
}

TEST_F(Path, CurvedCourseJoinsWithFillersAndEndsAtTheGoal) {
    // Start at 0, a straight two-point curve from 250 to 350, the goal 3 beyond.
    Curve* curve = AddCurve({{250, 0, 0}, {350, 0, 0}});
    goal->transform().SetPosition({353, 0, 0});
    path->InitializePath();
    ASSERT_TRUE(path->IsCurvedLevel());
    const auto& p = path->pathPoints;
    // 250 units of gap: step 2, fillers at 1, 3, ..., 249.
    ASSERT_GT(p.size(), 127u);
    EXPECT_NEAR(p[1].x, 1, 1e-4);
    EXPECT_NEAR(p[2].x, 3, 1e-4);
    EXPECT_NEAR(p[125].x, 249, 1e-3);
    EXPECT_NEAR(p[126].x, 250, 1e-3);  // the first sample of the curve
    const std::size_t n = p.size();
    EXPECT_EQ(n, 1 + 125 + curve->PathPoints.size() + 2 + 1);
    EXPECT_NEAR(p[n - 3].x, 351, 1e-3);
    EXPECT_NEAR(p[n - 2].x, 352, 1e-3);
    EXPECT_NEAR(p[n - 1].x, 353, 1e-3);
    EXPECT_EQ(path->distance01.front(), 0.0f);
    EXPECT_EQ(path->distance01.back(), 1.0f);
}

TEST_F(Path, ANearestPointLookupFindsTheSegmentAfterAJumpBackOrFarAhead) {
    // Out along +x, a hairpin of radius 20, and back along z = 40 past the start:
    // the two legs lie side by side, so the nearest point may be on either.
    Curve* hairpin = AddCurve({{200, 0, 0}});
    hairpin->CurveRadius = 20;
    hairpin->CurveAngle = 180;
    goal->transform().SetPosition({-300, 0, 40});
    path->InitializePath();
    ASSERT_TRUE(path->IsCurvedLevel());
    const std::vector<Vector3>& points = path->pathPoints;
    auto nearest = [&](Vector3 at) {
        int best = 0;
        float bestDistance = 1e30f;
        for (std::size_t i = 0; i < points.size(); ++i) {
            const float dx = at.x - points[i].x;
            const float dz = at.z - points[i].z;
            const float d = std::sqrt(dx * dx + dz * dz);
            if (d < bestDistance) {
                best = static_cast<int>(i);
                bestDistance = d;
            }
        }
        return best;
    };
    const Vector3 lookups[] = {
        {0, 0, 0},     {5, 2, 1},       {215, 0, 10},  {220, 0, 20}, {215, 0, 39},  // out and round the bend
        {150, 0, 41},  {-150, 0, 39},   {-299, 0, 40},                              // along the way back
        {1, 0, 0.5f},                                                               // a jump back to the start
        {-310, 0, 45},                                                              // far ahead, past the goal
        {100, 0, 20},  {100, 0, 19},    {100, 0, 21},  {-50, 0, 20},                // between the legs
        {240, 0, 20},  {-400, 0, -100}, {500, 0, 500},                              // off the course
    };
    for (const Vector3& at : lookups) {
        SCOPED_TRACE(testing::Message() << "at " << at.x << ", " << at.z);
        EXPECT_EQ(path->GetIndex(at, true), nearest(at));
    }
    // The player's lookup walks on from its last point.
    path->currentIndex = nearest({-150, 0, 39});
    EXPECT_EQ(path->GetIndex({-151, 0, 40}, false), nearest({-151, 0, 40}));
}

TEST_F(Path, ASmallGapGetsNoFillers) {
    AddCurve({{1.4f, 0, 0}, {100, 0, 0}});
    path->InitializePath();
    EXPECT_NEAR(path->pathPoints[1].x, 1.4f, 1e-4);
}

TEST_F(Path, CurvedProgressSnapAndPlayerCache) {
    AddCurve({{50, 0, 0}, {150, 0, 0}}, 20);  // a bump of 20 to the side
    goal->transform().SetPosition({200, 0, 0});
    path->InitializePath();
    // The bump's top lies beside x = 100, on the -z side (yaw 90 of +x).
    const LevelPath::PathPosition top = path->GetPathPosition({100, 5, -25}, false, true);
    EXPECT_NEAR(top.Position.x, 100, 0.5f);
    EXPECT_NEAR(top.Position.z, -20, 0.5f);
    EXPECT_EQ(top.Position.y, 0.0f);
    EXPECT_NEAR(top.Angle, 90, 1.0f);
    EXPECT_NEAR(top.Percentage01, 0.5f, 0.02f);
    EXPECT_EQ(path->checkpointPercentage01, top.Percentage01);
    EXPECT_NEAR(path->GetPathPosition({260, 0, 0}, false, false).Percentage01, 1.0f, 1e-6);
    EXPECT_NEAR(path->PutPointToPath({100, 5, -25}, false).z, -20, 0.5f);
    // The player's progress is the per-frame cache, whatever position is asked.
    path->currentPercentage01 = 0.125f;
    EXPECT_EQ(path->GetPercentageOnPath({190, 0, 0}, true), 0.125f);
    EXPECT_GT(path->GetPercentageOnPath({190, 0, 0}, false), 0.9f);
    // The distance to the goal still runs along the start-goal line.
    EXPECT_NEAR(path->GetDistanceToGoal({100, 0, -20}), 100, 1e-3);
}

TEST_F(Path, PlayerFollowsTheCurveEveryFrameAndRewindsAtACheckpoint) {
    Curve* curve = AddCurve({{20, 0, 0}});
    curve->CurveRadius = 40;
    curve->CurveAngle = 90;
    goal->transform().SetPosition({60, 0, 200});
    CarController* player = Car(true, 0, 0);
    Prepare();
    Run();
    // Along the run-up the heading is +x; at the end of the arc +z.
    Frames(1);
    EXPECT_NEAR(player->currentYRotation, 90, 1.0f);
    player->transform().SetPosition({60, 1, 41});
    Frames(1);
    EXPECT_NEAR(player->currentYRotation, 0, 2.0f);
    EXPECT_NEAR(player->originalPostion.x, 60, 0.5f);
    const float far = path->currentPercentage01;
    path->PutPointToPath({20, 0, 0}, true);  // a checkpoint early on the course
    level->SetPlayerDead(FailReason::Crash);
    level->SetCheckpointPressed();
    EXPECT_LT(path->currentPercentage01, far);
    EXPECT_EQ(path->currentPercentage01, path->checkpointPercentage01);
}

TEST_F(Path, PathAheadSkipsPointsCloserThanHalfAUnit) {
    AddCurve({{10, 0, 0}, {60, 0, 0}});
    goal->transform().SetPosition({100, 0, 0});
    path->InitializePath();
    const std::vector<Vector3> ahead = path->GetPathStartingFromPosition({30, 0, 0}, 10);
    ASSERT_GE(ahead.size(), 2u);
    EXPECT_NEAR(ahead.front().x, 30, 0.05f);
    for (std::size_t i = 1; i < ahead.size(); ++i) EXPECT_GT(ahead[i].x - ahead[i - 1].x, 0.5f);
    EXPECT_NEAR(ahead.back().x, 40.5f, 0.6f);
}

TEST_F(Path, RampsAreBuiltInOrderOfDistanceFromTheStart) {
    EXPECT_TRUE(level->AreRampsCreated());  // a level without ramps
    auto ramp = [&](float x, engine::Transform* parent) {
        engine::GameObject* o = engine::GameObject::Create("Ramp");
        o->SetActive(false);  // placed, not built
        o->transform().SetParent(parent);
        o->transform().SetPosition({x, 0, 0});
        return o->AddComponent<RampCreator>();
    };
    RampCreator* far = ramp(50, &root->transform());
    RampCreator* near = ramp(10, &root->transform());
    RampCreator* middle = ramp(30, &root->transform());
    RampCreator* stranger = ramp(20, nullptr);
    Car(true);
    Prepare();
    EXPECT_EQ(path->GetRampCreationOrderNumber(near), 0);
    EXPECT_EQ(path->GetRampCreationOrderNumber(middle), 1);
    EXPECT_EQ(path->GetRampCreationOrderNumber(far), 2);
    engine::LogCapture log;
    EXPECT_EQ(path->GetRampCreationOrderNumber(stranger), 0);
    EXPECT_TRUE(log.Contains("RAMP NOT FOUND???", engine::LogLevel::Error));
    EXPECT_FALSE(level->AreRampsCreated());
    near->IsRampCreated = middle->IsRampCreated = true;
    EXPECT_FALSE(level->AreRampsCreated());
    far->IsRampCreated = true;
    EXPECT_TRUE(level->AreRampsCreated());
}

}  // namespace
}  // namespace leveltest
