// Filters that name a built-in shape draw it, and static ones of one
// material share a batch like meshes of their own.
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/graphics/PrimitiveMeshes.h"

namespace engine::test {
namespace {

class PrimitiveRenderTest : public RenderTest {
protected:
    GameObject* Shape(PrimitiveType type, const std::shared_ptr<Material>& material, Vector3 position,
                      bool isStatic = false) {
        GameObject* go = GameObject::Create("Shape");
        go->transform().SetPosition(position);
        go->AddComponent<MeshFilter>()->primitive = type;
        auto* r = go->AddComponent<MeshRenderer>();
        r->sharedMaterials.emplace_back(material);
        r->isStatic = isStatic;
        return go;
    }
    Texture2D Frame() {
        renderer().BeginFrame(kWidth, kHeight);
        renderer().RenderWorld(world);
        Texture2D screen;
        EXPECT_TRUE(renderer().ReadScreen(screen));
        return screen;
    }
    Camera* WindowCamera(Vector3 position) {
        Camera* cam = MakeCamera(position, nullptr);
        cam->targetTexture = {};
        return cam;
    }
};

TEST_F(PrimitiveRenderTest, EachShapeDrawsWhereItStands) {
    Camera* cam = WindowCamera({0.0f, 0.0f, -3.0f});
    const PrimitiveType types[] = {PrimitiveType::Cube, PrimitiveType::Sphere, PrimitiveType::Cylinder,
                                   PrimitiveType::Quad, PrimitiveType::Capsule};
    for (const PrimitiveType type : types) {
        GameObject* go = Shape(type, MakeMaterial(Color::green()), Vector3::zero());
        const Texture2D screen = Frame();
        SCOPED_TRACE(static_cast<int>(type));
        EXPECT_TRUE(Near(screen.GetPixel(kWidth / 2, kHeight / 2), Color32(0, 255, 0, 255)));
        // 0.5 m off centre at 3 m is outside every shape's side but the capsule's height.
        EXPECT_TRUE(Near(screen.GetPixel(kWidth / 2 + kHeight / 4, kHeight / 2), Color32(0, 0, 0, 255)));
        EXPECT_EQ(renderer().Stats().drawCalls, 1);
        world.DestroyImmediate(go);
    }
    // With neither a mesh nor a shape nothing draws.
    GameObject* none = Shape(PrimitiveType::None, MakeMaterial(Color::green()), Vector3::zero());
    Frame();
    EXPECT_EQ(renderer().Stats().drawCalls, 0);
    world.DestroyImmediate(none);
    world.DestroyImmediate(&cam->gameObject());
}

TEST_F(PrimitiveRenderTest, StaticShapesOfOneMaterialShareOneBatch) {
    WindowCamera({0.0f, 0.0f, -30.0f});
    auto material = MakeMaterial(Color::red());
    for (int i = 0; i < 30; ++i)
        Shape(i % 2 ? PrimitiveType::Cube : PrimitiveType::Sphere, material,
              {static_cast<float>(i % 10) * 2.0f - 9.0f, static_cast<float>(i / 10) * 2.0f - 2.0f, 0.0f}, true);
    // One of its own, moving, stays out.
    Shape(PrimitiveType::Cube, material, {0.0f, 5.0f, 0.0f});
    const Texture2D screen = Frame();
    EXPECT_EQ(renderer().Stats().drawCalls, 2);
    EXPECT_EQ(renderer().Stats().staticBatches, 1);
    EXPECT_TRUE(Near(screen.GetPixel(kWidth / 2, kHeight / 2), Color32(0, 0, 0, 255)));  // the gap at x = 0
    // The shared shape itself is never changed by batching.
    EXPECT_EQ(PrimitiveMeshes::Get(PrimitiveType::Cube)->GetBounds().size(), Vector3::one());
}

}  // namespace
}  // namespace engine::test
