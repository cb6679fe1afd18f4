// Meshes refilled in place (same checks as the setters, no allocation once
// the mesh has room), renderers made hidden and shown later (room kept for
// them in the draw lists), and where cameras show world points.
#include <array>
#include <gtest/gtest.h>
#include <vector>

#include "engine/graphics/Camera.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/RenderRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Mesh.h"
#include "engine/scene/World.h"
#include "support/CountingAllocator.h"

namespace engine {
namespace {

// The first fill may allocate; the second has the same sizes and must reuse the room already
// there.
TEST(MeshCopyTest, CopiesRefillInPlaceWithoutAllocating) {
    Mesh mesh;
    std::array<Vector3, 4> vertices{Vector3{0, 0, 0}, Vector3{0, 1, 0}, Vector3{1, 1, 0}, Vector3{1, 0, 0}};
    const std::array<int, 6> triangles{0, 1, 2, 0, 2, 3};
    const std::array<Vector3, 4> normals{Vector3::back(), Vector3::back(), Vector3::back(), Vector3::back()};
    const std::array<Vector2, 4> uv{Vector2{0, 0}, Vector2{0, 1}, Vector2{1, 1}, Vector2{1, 0}};
    const std::array<Color, 4> colors{Color::red(), Color::green(), Color::blue(), Color::white()};
    // Vertices go first, because triangle indices are checked against the number of vertices the
    // mesh holds.
    const auto fill = [&] {
        mesh.CopyVertices(vertices);
        EXPECT_TRUE(mesh.CopyTriangles(triangles));
        mesh.CopyNormals(normals);
        mesh.CopyUv(uv);
        mesh.CopyColors(colors);
    };
    fill();
    const std::uint64_t version = mesh.Version();
    // Moves one corner, so the second fill has a visible effect on the vertices and the bounds.
    vertices[2] = Vector3{3, 2, 0};
    // The counter is compared before and after the fill, so nothing else that allocates may be
    // placed between the two readings.
    const long long before = test_support::AllocationCount().load();
    fill();
    EXPECT_EQ(test_support::AllocationCount().load() - before, 0);
    // A refill must raise the version even though no storage was replaced, since the contents did
    // change.
    EXPECT_GT(mesh.Version(), version);
    EXPECT_EQ(mesh.Vertices()[2], Vector3(3, 2, 0));
    EXPECT_EQ(mesh.GetBounds().max(), Vector3(3, 2, 0));  // bounds follow the vertices
    EXPECT_EQ(mesh.Triangles().size(), 6u);
    EXPECT_EQ(mesh.Colors()[1], Color::green());
    EXPECT_EQ(mesh.Uv()[1], Vector2(0, 1));
    EXPECT_EQ(mesh.Normals()[3], Vector3::back());
    // Byte colours convert on the way in, also in place.
    const std::array<Color32, 4> bytes{Color32(255, 0, 0, 255), Color32(0, 0, 0, 0), Color32(0, 0, 255, 255),
                                       Color32(255, 255, 255, 51)};
    const long long beforeBytes = test_support::AllocationCount().load();
    mesh.CopyColors(bytes);
    EXPECT_EQ(test_support::AllocationCount().load() - beforeBytes, 0);
    EXPECT_EQ(mesh.Colors()[0], Color::red());
    // A byte is divided by 255, so alpha 51 becomes 0.2.
    EXPECT_NEAR(mesh.Colors()[3].a, 0.2f, 1e-6f);
}

// A refused list must leave no trace: the old triangles stay, and so does the version.
TEST(MeshCopyTest, BadTrianglesAreRefusedAndTheOldOnesKept) {
    Mesh mesh;
    const std::array<Vector3, 3> vertices{Vector3{0, 0, 0}, Vector3{0, 1, 0}, Vector3{1, 1, 0}};
    mesh.CopyVertices(vertices);
    const std::array<int, 3> good{0, 1, 2};
    ASSERT_TRUE(mesh.CopyTriangles(good));
    // With three vertices the highest index is 2, so 3 is just past the end. The other two lists
    // hold a negative index and a count that is not a multiple of three.
    const std::array<int, 3> outside{0, 1, 3};
    const std::array<int, 3> negative{0, -1, 2};
    const std::array<int, 2> partial{0, 1};
    for (const std::span<const int> bad :
         {std::span<const int>(outside), std::span<const int>(negative), std::span<const int>(partial)}) {
        const std::uint64_t version = mesh.Version();
        EXPECT_FALSE(mesh.CopyTriangles(bad));
        EXPECT_EQ(mesh.Triangles(), (std::vector<int>{0, 1, 2}));
        EXPECT_EQ(mesh.Version(), version);
    }
}

// The result gives x and y from 0 to 1 across the view, with 0.5 at the centre, and z as the depth
// in front of the camera.
TEST(CameraTest, WorldPointsLandWhereTheViewShowsThem) {
    World world;
    Camera& camera = *GameObject::Create("Camera")->AddComponent<Camera>();
    camera.fieldOfView = 90.0f;  // half height 1 at distance 1
    struct Case {
        const char* name;
        bool orthographic;
        Vector3 cameraPosition;
        Vector3 cameraEuler;
        Vector3 point;
        float aspect;
        Vector3 expected;
    };
    // At 90 degrees and depth 5 the view reaches 5 up and, with aspect 2, 10 sideways, so x = 10
    // lands on the right edge at 1. Turned 90 degrees the camera looks along +x and +z is on its
    // left, so (4, 0, 4) lands at x = 0. A point behind the camera keeps a negative z, which is
    // the only sign that it is not visible.
    const Case cases[] = {
        {"centre", false, {0, 0, 0}, {0, 0, 0}, {0, 0, 5}, 2.0f, {0.5f, 0.5f, 5.0f}},
        {"right edge", false, {0, 0, 0}, {0, 0, 0}, {10, 0, 5}, 2.0f, {1.0f, 0.5f, 5.0f}},
        {"top edge", false, {0, 0, 0}, {0, 0, 0}, {0, 5, 5}, 2.0f, {0.5f, 1.0f, 5.0f}},
        {"moved camera", false, {1, 2, -5}, {0, 0, 0}, {1, 2, 0}, 1.0f, {0.5f, 0.5f, 5.0f}},
        {"turned to +x", false, {0, 0, 0}, {0, 90, 0}, {4, 0, 0}, 1.0f, {0.5f, 0.5f, 4.0f}},
        {"turned, left of centre", false, {0, 0, 0}, {0, 90, 0}, {4, 0, 4}, 1.0f, {0.0f, 0.5f, 4.0f}},
        {"behind", false, {0, 0, 0}, {0, 0, 0}, {0, 0, -3}, 1.0f, {0.5f, 0.5f, -3.0f}},
        {"orthographic", true, {0, 0, 0}, {0, 0, 0}, {5, -5, 20}, 1.0f, {1.0f, 0.0f, 20.0f}},
    };
    for (const Case& c : cases) {
        camera.orthographic = c.orthographic;
        // Half the height of the orthographic view, so the point (5, -5, 20) lands on the corner
        // (1, 0).
        camera.orthographicSize = 5.0f;
        camera.transform().SetPosition(c.cameraPosition);
        camera.transform().SetEulerAngles(c.cameraEuler);
        // The aspect is passed in, so no window is needed.
        const Vector3 v = camera.WorldToViewportPoint(c.point, c.aspect);
        EXPECT_NEAR(v.x, c.expected.x, 1e-4f) << c.name;
        EXPECT_NEAR(v.y, c.expected.y, 1e-4f) << c.name;
        EXPECT_NEAR(v.z, c.expected.z, 1e-4f) << c.name;
    }
}

// Showing a hidden renderer during play must not allocate, so the draw list has to make room for
// it while it is still hidden.
TEST(MeshRendererTest, RenderersMadeHiddenJoinTheDrawListWithoutAllocatingWhenShown) {
    World world;
    std::vector<GameObject*> hidden;
    for (int i = 0; i < 40; ++i) {
        GameObject::Create("Shown")->AddComponent<MeshRenderer>();
        GameObject* flame = GameObject::Create("Flame");
        // Switched off before the renderer is added, so the renderer starts out hidden and never
        // enters the list as a shown one.
        flame->SetActive(false);
        flame->AddComponent<MeshRenderer>();
        hidden.push_back(flame);
    }
    // one shown and hidden over and over, never drawn
    for (int i = 0; i < 200; ++i) hidden[0]->SetActive(i % 2 == 0);
    // The toggling must not use up the room kept for the others or leave duplicate entries behind.
    hidden[0]->SetActive(false);
    const long long before = test_support::AllocationCount().load();
    for (GameObject* flame : hidden) flame->SetActive(true);
    EXPECT_EQ(test_support::AllocationCount().load() - before, 0);
    // 40 shown plus 40 flames; the one toggled many times counts once.
    EXPECT_EQ(RenderRegistry::Of(world).meshRenderers.Count(), 80u);
}

TEST(CameraTest, TheMainCameraIsTheTaggedOneAndFindingItAllocatesNothing) {
    World world;
    GameObject::Create("Other")->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), nullptr);
    GameObject* tagged = GameObject::Create("Main");
    tagged->SetTag("MainCamera");
    Camera* main = tagged->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), main);
    // Read after main has been found once; the 50 lookups that follow must not allocate.
    const long long before = test_support::AllocationCount().load();
    for (int i = 0; i < 50; ++i) EXPECT_EQ(Camera::main(), main);
    EXPECT_EQ(test_support::AllocationCount().load() - before, 0);
    // Takes effect at once, so the next lookup must give null and not the destroyed camera,
    // although "Other" still exists.
    world.DestroyImmediate(tagged);
    EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
}  // namespace engine
