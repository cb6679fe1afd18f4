// The helix road, the terrain patch and the road-prop records.
#include <gtest/gtest.h>
#include <memory>

#include "engine/data/AssetDatabase.h"
#include "engine/data/JsonValues.h"
#include "engine/data/LoadContext.h"
#include "engine/graphics/MeshFilter.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/scene/ClassRegistry.h"
#include "engine/scene/World.h"
#include "level/CreateLoopMesh.h"
#include "level/RoadCreator.h"
#include "level/TerrainCreator.h"
#include "support/TestSession.h"

namespace {

using engine::Vector3;

// The world belongs to the session and is only borrowed here, so session has to stay declared
// before world. Physics is on, and no assets are loaded.
class HelixRoadTest : public ::testing::Test {
protected:
    void Frames(int n) {
        // Frames have a fixed length, so the results do not depend on the speed of the machine.
        for (int i = 0; i < n; ++i) world.Tick(engine::FrameLoop::HeadlessFrameSeconds);
    }
    app::GameSession session{test_support::TestSession{.physics = true, .assets = false}};
    engine::World& world = session.World();
};

TEST_F(HelixRoadTest, EveryTurnHasAThousandRowsAndClimbsItsRaise) {
    struct Case {
        int loops;
        float raise;
    } cases[] = {{10, 15}, {1, 15}, {3, 4}};
    for (const Case& c : cases) {
        engine::GameObject* go = engine::GameObject::Create("Helix");
        go->transform().SetPosition(Vector3(5, 2, -3));
        // Switching the object on builds the mesh, so the loops and the raise have to be set while
        // it is still off.
        go->SetActive(false);
        auto* helix = go->AddComponent<CreateLoopMesh>();
        helix->Loops = c.loops;
        helix->LoopRaise = c.raise;
        go->SetActive(true);  // builds on creation
        const engine::Mesh& mesh = *go->GetComponent<engine::MeshFilter>()->sharedMesh;
        // A turn has 1000 rows of two vertices, hence 2000 vertices, and six indices a row, hence
        // 6000.
        ASSERT_EQ(mesh.VertexCount(), c.loops * 2000) << c.loops;
        EXPECT_EQ(static_cast<int>(mesh.Triangles().size()), c.loops * 6000) << c.loops;
        const auto& v = mesh.Vertices();
        const float top = v.back().y - v.front().y;
        // The last row lies a thousandth of a turn short of the full climb: ten loops of 15 reach
        // 15 * 9.999 = 149.985, not 150.
        EXPECT_NEAR(top, c.raise * (static_cast<float>(c.loops) - 0.001f), 1e-3f) << c.loops;
        // The six index slots of the last row stay 0.
        for (std::size_t i = mesh.Triangles().size() - 6; i < mesh.Triangles().size(); ++i)
            EXPECT_EQ(mesh.Triangles()[i], 0);
        EXPECT_NE(go->GetComponent<engine::MeshCollider>(), nullptr);
        // Each case removes its helix at once, so no earlier road is left in the world when the
        // next is built.
        world.DestroyImmediate(go);
    }
}

TEST_F(HelixRoadTest, TheRoadStartsAtTheObjectAcrossItsRightAxisAndFacesUp) {
    engine::GameObject* go = engine::GameObject::Create("Helix");
    go->transform().SetPosition(Vector3(5, 2, -3));
    go->transform().SetEulerAngles(Vector3(0, 90, 0));  // right axis is world -z
    go->SetActive(false);
    go->AddComponent<CreateLoopMesh>()->Loops = 1;
    go->SetActive(true);
    const engine::Mesh& mesh = *go->GetComponent<engine::MeshFilter>()->sharedMesh;
    const engine::Transform& t = go->transform();
    // The road is 3 m wide and centred on the object. With the right axis along world -z, the
    // edges lie 1.5 m to either side of z = -3, at -1.5 and -4.5, and the inner edge comes first
    // in each row.
    EXPECT_LT(Vector3::Distance(t.TransformPoint(mesh.Vertices()[0]), Vector3(5, 2, -1.5f)), 1e-3f);  // inner edge
    EXPECT_LT(Vector3::Distance(t.TransformPoint(mesh.Vertices()[1]), Vector3(5, 2, -4.5f)), 1e-3f);  // outer edge
    // A quarter turn on, the road has come round the axis 30 m to the left of the start.
    const Vector3 quarter = t.TransformPoint((mesh.Vertices()[500] + mesh.Vertices()[501]) / 2.0f);
    // Vertices 500 and 501 form row 250 of 1000, a quarter turn, and their mean is the middle of
    // the road. The axis stands at z = -3 + 30 = 27, so the road has come 30 m forward in x and
    // climbed 15 / 4 = 3.75.
    EXPECT_LT(Vector3::Distance(quarter, Vector3(5 + 30, 2 + 3.75f, 27)), 1e-2f);
    // The normals point straight up even though the road climbs.
    for (const Vector3& n : mesh.Normals()) EXPECT_EQ(n, Vector3::up());
    const auto& tris = mesh.Triangles();
    const Vector3 a = mesh.Vertices()[static_cast<std::size_t>(tris[0])];
    const Vector3 b = mesh.Vertices()[static_cast<std::size_t>(tris[1])];
    const Vector3 c = mesh.Vertices()[static_cast<std::size_t>(tris[2])];
    // The order of a triangle's corners decides which side it faces, so a swapped pair would turn
    // this sign.
    EXPECT_GT(Vector3::Cross(b - a, c - a).y, 0.0f);  // drivable side up
}

TEST_F(HelixRoadTest, ATerrainTakesTheLowerOfItsTwoCurves) {
    struct Case {
        float x, z;  // curve values
        // The height is 10 times the smaller curve value: 0.5 and 1 give 5, and 1 and 0.2 give 2.
        float height;
    } cases[] = {{1, 1, 10}, {0.5f, 1, 5}, {1, 0.2f, 2}};
    for (const Case& c : cases) {
        engine::GameObject* go = engine::GameObject::Create("Terrain");
        go->transform().SetPosition(Vector3(1, 1, 1));
        auto* terrain = go->AddComponent<TerrainCreator>();
        // Constant curves make the whole patch flat, so one height holds for every vertex.
        terrain->XCurve = engine::AnimationCurve::Constant(0, 1, c.x);
        terrain->ZCurve = engine::AnimationCurve::Constant(0, 1, c.z);
        // Unlike the helix, the terrain is added to an active object, and its curves are set
        // before this frame, which has to run before the mesh is read.
        Frames(1);
        const engine::Mesh& mesh = *go->GetComponent<engine::MeshFilter>()->sharedMesh;
        // The patch is a grid of 20 by 20 points.
        ASSERT_EQ(mesh.VertexCount(), 400);
        EXPECT_EQ(mesh.Triangles().size(), 20u * 19u * 6u);
        for (const Vector3& v : mesh.Vertices()) EXPECT_NEAR(v.y, c.height, 1e-4f);
        // The far edges stop one step short of the size.
        EXPECT_NEAR(mesh.Vertices().back().x, 10.0f * 19.0f / 20.0f, 1e-4f);
        // The last point sits at 19 of 20 steps, so a depth of 5 ends at 4.75 and a width of 10 at
        // 9.5.
        EXPECT_NEAR(mesh.Vertices().back().z, 5.0f * 19.0f / 20.0f, 1e-4f);
        world.DestroyImmediate(go);
    }
}

TEST_F(HelixRoadTest, RoadPropsStoredWithoutScalesReadBackWithScaleOne) {
    struct Case {
        const char* json;
        float x, y, z;
    } cases[] = {
        {R"({"Objects": [{"TemplateScalesX": 0, "TemplateScalesY": 0, "TemplateScalesZ": 0}]})", 1, 1, 1},
        {R"({"Objects": [{"TemplateScalesX": 0.0005, "TemplateScalesY": 3, "TemplateScalesZ": 0}]})", 1, 1, 1},
        {R"({"Objects": [{"TemplateScalesX": 2, "TemplateScalesY": 0, "TemplateScalesZ": 4}]})", 2, 0, 4},
    };
    // In the second row an X of 0.0005 counts as no scale, and the Y of 3 gives way to 1 as well.
    // In the third, X and Z are set, so the Y of 0 is kept as stored.
    for (const Case& c : cases) {
        engine::GameObject* go = engine::GameObject::Create("Road");
        go->SetActive(false);
        auto* road = go->AddComponent<RoadCreator>();
        engine::LoadContext context("test", nullptr);
        // The record is read through the class's registered fields while the object is off, so the
        // road starts up with its props already loaded.
        engine::JsonValues::ReadFields(engine::ClassRegistry::Find("RoadCreator")->fields,
                                       nlohmann::json::parse(c.json), road, context);
        ASSERT_FALSE(context.HasErrors()) << context.JoinedErrors();
        go->SetActive(true);
        ASSERT_EQ(road->GetRoadObjects().size(), 1u);
        const RoadCreator::RoadObject& o = road->GetRoadObjects()[0];
        EXPECT_FLOAT_EQ(o.TemplateScalesX, c.x);
        EXPECT_FLOAT_EQ(o.TemplateScalesY, c.y);
        EXPECT_FLOAT_EQ(o.TemplateScalesZ, c.z);
        // The records do not mention this field, so the check covers the default that a prop gets
        // when it is left out.
        EXPECT_TRUE(o.IsFallable);
        world.DestroyImmediate(go);
    }
}

}  // namespace
