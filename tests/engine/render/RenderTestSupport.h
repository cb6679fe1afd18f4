#pragma once

#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "GlDriverPin.h"
#include "XvfbDisplay.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/MeshFilter.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/RenderSettings.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/Texture2D.h"
#include "engine/math/Mathf.h"
#include "engine/render/GlWindow.h"
#include "engine/scene/Mesh.h"
#include "engine/scene/World.h"

namespace engine::test {

/// A unit cube centred on the origin with hard edges (24 vertices).
inline std::shared_ptr<Mesh> MakeCube() {
    auto mesh = std::make_shared<Mesh>();
    std::vector<Vector3> v;
    std::vector<Vector3> n;
    std::vector<Vector2> uv;
    std::vector<int> t;
    // Each face: normal, and two axes so that (a x b) points along the normal
    // in our left-handed cross, which makes the corners run clockwise seen from outside.
    const Vector3 normals[6] = {Vector3::right(), Vector3::left(),    Vector3::up(),
                                Vector3::down(),  Vector3::forward(), Vector3::back()};
    for (const Vector3& normal : normals) {
        const Vector3 a = std::fabs(normal.y) > 0.5f ? Vector3::right() : Vector3::up();
        const Vector3 b = Vector3::Cross(normal, a);
        const auto base = static_cast<int>(v.size());
        const Vector3 c = normal * 0.5f;
        v.push_back(c - a * 0.5f - b * 0.5f);
        v.push_back(c + a * 0.5f - b * 0.5f);
        v.push_back(c + a * 0.5f + b * 0.5f);
        v.push_back(c - a * 0.5f + b * 0.5f);
        for (int k = 0; k < 4; ++k) n.push_back(normal);
        uv.insert(uv.end(), {{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}});  // u along b, v along a
        // Pick the winding whose face normal points outwards.
        const Vector3 face = Vector3::Cross(v[base + 1] - v[base], v[base + 2] - v[base]);
        if (Vector3::Dot(face, normal) > 0.0f) {
            t.insert(t.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        } else {
            t.insert(t.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
        }
    }
    mesh->SetVertices(std::move(v));
    mesh->SetNormals(std::move(n));
    mesh->SetUv(std::move(uv));
    mesh->SetTriangles(std::move(t));
    return mesh;
}

inline std::shared_ptr<Material> MakeMaterial(Color color, bool unlit = true) {
    auto m = std::make_shared<Material>();
    m->color = color;
    m->unlit = unlit;
    return m;
}

/// Opens one hidden GL window for the suite; skips only when Xvfb is missing.
class RenderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string why;
        status_ = XvfbDisplay::Ensure(why);
        if (status_ == XvfbDisplay::Status::Ready) {
            // Software GL draws on this thread: no driver threads for the
            // leak checker to trip over at exit, and pictures this small gain nothing.
            setenv("LP_NUM_THREADS", "0", 0);
            window_ = GlWindow::Open("render test", kWidth, kHeight, why, true);
            if (!window_) status_ = XvfbDisplay::Status::Failed;
            GlDriverPin::PinLoaded();
        }
        why_ = why;
    }
    static void TearDownTestSuite() { window_.reset(); }

    void SetUp() override {
        if (status_ == XvfbDisplay::Status::NoXvfb) GTEST_SKIP() << why_;
        ASSERT_TRUE(window_) << "no GL window: " << why_;
        RenderSettings::Reset();
    }
    void TearDown() override { RenderSettings::Reset(); }

    Renderer& renderer() { return window_->GetRenderer(); }

    GameObject* Box(const std::shared_ptr<Mesh>& mesh, const std::shared_ptr<Material>& material, Vector3 position,
                    Vector3 scale = Vector3::one(), bool isStatic = false) {
        GameObject* go = GameObject::Create("Box");
        go->transform().SetPosition(position);
        go->transform().SetLocalScale(scale);
        go->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
        auto* r = go->AddComponent<MeshRenderer>();
        r->sharedMaterials.emplace_back(material);
        r->isStatic = isStatic;
        return go;
    }

    /// A camera at `position` looking along +z into a render texture.
    Camera* MakeCamera(Vector3 position, const std::shared_ptr<RenderTexture>& target) {
        GameObject* go = GameObject::Create("Camera");
        go->transform().SetPosition(position);
        auto* cam = go->AddComponent<Camera>();
        cam->clearFlags = CameraClearFlags::SolidColor;
        cam->backgroundColor = Color::black();
        cam->targetTexture.Set(target);
        return cam;
    }

    /// Renders a frame and reads the texture back.
    Texture2D Draw(const std::shared_ptr<RenderTexture>& target) {
        renderer().BeginFrame(kWidth, kHeight);
        renderer().RenderWorld(world);
        Texture2D out;
        EXPECT_TRUE(renderer().ReadPixels(*target, out));
        return out;
    }

    static constexpr int kWidth = 320;
    static constexpr int kHeight = 240;
    static inline std::unique_ptr<GlWindow> window_;
    static inline XvfbDisplay::Status status_ = XvfbDisplay::Status::Failed;
    static inline std::string why_;
    World world;
};

/// Channels within `tolerance` of the expected colour.
inline ::testing::AssertionResult Near(Color32 actual, Color32 expected, int tolerance = 6) {
    auto close = [&](int a, int b) { return std::abs(a - b) <= tolerance; };
    if (close(actual.r, expected.r) && close(actual.g, expected.g) && close(actual.b, expected.b))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b)
                                         << ") expected (" << int(expected.r) << ", " << int(expected.g) << ", "
                                         << int(expected.b) << ")";
}

}  // namespace engine::test
