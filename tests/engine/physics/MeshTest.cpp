/*
 * Checks triangle meshes by themselves and as colliders. Most tests start from the same ramp,
 * whose slope gives heights and normals that are easy to work out by hand. Mesh data goes in
 * through SetVertices and SetTriangles, and reaches the physics when SetSharedMesh hands it to a
 * MeshCollider. Rays and falling bodies then show which shape the physics really holds.
 */
#include "PhysicsTestSupport.h"
#include "engine/physics/MeshCollider.h"
#include "engine/runtime/LogCapture.h"
#include "engine/scene/Mesh.h"

namespace engine::test {
namespace {

class MeshTest : public PhysicsTest {};

std::shared_ptr<Mesh> Ramp() {
    // Rising along z from (0, 0, 0) to (0, 2, 4), 4 m wide; its front faces up.
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices({{-2, 0, 0}, {2, 0, 0}, {-2, 2, 4}, {2, 2, 4}});
    // Both triangles run clockwise seen from above and share the edge from vertex 1 to vertex 2.
    // Swapping two indices of one would turn its front downwards.
    mesh->SetTriangles({0, 2, 1, 1, 2, 3});
    return mesh;
}

TEST_F(MeshTest, NormalsFaceTheClockwiseSideAndBoundsHoldEveryVertex) {
    auto mesh = Ramp();
    EXPECT_EQ(mesh->GetBounds().min(), Vector3(-2, 0, 0));
    EXPECT_EQ(mesh->GetBounds().max(), Vector3(2, 2, 4));
    mesh->RecalculateNormals();
    ASSERT_EQ(mesh->Normals().size(), 4u);
    for (const Vector3& n : mesh->Normals()) EXPECT_TRUE(Near(n, Vector3(0, 2, -1).Normalized(), 1e-5f));
}

TEST_F(MeshTest, TrianglesOutsideTheVerticesAreRefused) {
    struct TriangleCase {
        std::vector<int> triangles;
        bool accepted;
    };
    // Refused are a count that is no multiple of three, index 4 with just four vertices, and a
    // negative index.
    const TriangleCase cases[] = {{{0, 1, 2}, true}, {{0, 1}, false}, {{0, 1, 4}, false}, {{-1, 1, 2}, false}};
    for (const TriangleCase& c : cases) {
        auto mesh = Ramp();
        LogCapture capture;
        EXPECT_EQ(mesh->SetTriangles(c.triangles), c.accepted);
        // A refused call must leave the ramp's own six indices in place.
        EXPECT_EQ(mesh->Triangles().size(), c.accepted ? c.triangles.size() : 6u);
        EXPECT_EQ(capture.Count(LogLevel::Error), c.accepted ? 0 : 1);
    }
}

TEST_F(MeshTest, ABallRollsDownATriangleRampAndAHullRestsOnABox) {
    auto mesh = Ramp();
    auto* ramp = Object("Ramp")->AddComponent<MeshCollider>();
    ramp->SetSharedMesh(mesh);
    GameObject* ball = Object("Ball", Vector3(0, 3, 3.5f));
    ball->AddComponent<SphereCollider>()->radius = 0.25f;
    auto* body = ball->AddComponent<Rigidbody>();
    // A hull on a body: the corners of a unit cube fall onto a box below.
    Ground(Vector3(10, -0.5f, 0), Vector3(10, 1, 10));
    auto cube = std::make_shared<Mesh>();
    std::vector<Vector3> corners;
    // The three bits of i pick the side on x, y and z: i = 5 gives (0.5, -0.5, 0.5). No triangles
    // are set, so the hull comes from the points alone.
    for (int i = 0; i < 8; ++i) corners.emplace_back((i & 1) - 0.5f, ((i >> 1) & 1) - 0.5f, ((i >> 2) & 1) - 0.5f);
    cube->SetVertices(corners);
    GameObject* dice = Object("Dice", Vector3(10, 2, 0));
    auto* hull = dice->AddComponent<MeshCollider>();
    hull->SetSharedMesh(cube);
    hull->convex = true;
    auto* diceBody = dice->AddComponent<Rigidbody>();
    Step(60);
    EXPECT_LT(body->Position().z, 3.0f);  // rolled back down the slope
    EXPECT_GT(body->Velocity().Magnitude(), 1.0f);
    Step(100);
    EXPECT_NEAR(diceBody->Position().y, 0.5f, 0.03f);  // on the box top, within the hull's thin skin
}

TEST_F(MeshTest, EditsReachTheColliderWhenTheMeshIsAssignedAgain) {
    auto mesh = Ramp();
    auto* ramp = Object("Ramp")->AddComponent<MeshCollider>();
    ramp->SetSharedMesh(mesh);
    Step();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(0, 10, 2), Vector3::down(), hit));
    EXPECT_NEAR(hit.distance, 9.0f, 1e-3f);
    // Lifts the ramp by 1 m, so its height at z = 2 goes from 1 to 2 and the ray from y = 10
    // shortens from 9 to 8.
    mesh->SetVertices({{-2, 1, 0}, {2, 1, 0}, {-2, 3, 4}, {2, 3, 4}});
    Step();
    ASSERT_TRUE(Physics::Raycast(Vector3(0, 10, 2), Vector3::down(), hit));
    EXPECT_NEAR(hit.distance, 9.0f, 1e-3f);  // a copy: not yet
    // The pointer is the one already set, yet assigning it must still read the vertices afresh.
    ramp->SetSharedMesh(mesh);
    Step();
    ASSERT_TRUE(Physics::Raycast(Vector3(0, 10, 2), Vector3::down(), hit));
    EXPECT_NEAR(hit.distance, 8.0f, 1e-3f);
}

}  // namespace
}  // namespace engine::test
