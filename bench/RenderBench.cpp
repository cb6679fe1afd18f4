// One rendered 1280x720 frame of a scene with a few hundred meshes: lit
// boxes over a ground, some transparent, a particle system and the sky.
// Needs a display (run under xvfb-run where there is none).
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/Camera.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/MeshFilter.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/RenderSettings.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/GlWindow.h"
#include "engine/scene/Mesh.h"
#include "engine/scene/World.h"

namespace {

using namespace engine;

// Each of the six faces gets four vertices of its own, 24 in all with 36 indices. As no vertex is
// shared between faces, RecalculateNormals cannot blend the normals of neighbouring sides.
std::shared_ptr<Mesh> Cube() {
    auto mesh = std::make_shared<Mesh>();
    std::vector<Vector3> v;
    std::vector<int> t;
    const Vector3 normals[6] = {Vector3::right(), Vector3::left(),    Vector3::up(),
                                Vector3::down(),  Vector3::forward(), Vector3::back()};
    for (const Vector3& n : normals) {
        // The first edge direction must not be parallel to the normal, or the cross product below
        // is zero and the face collapses to a line. The squared y is 1 for up and down, which take
        // right, and 0 for the other four, which take up.
        const Vector3 a = n.y * n.y > 0.25f ? Vector3::right() : Vector3::up();
        const Vector3 b = Vector3::Cross(n, a);
        // Taken before the insert, so it is the index of this face's first vertex: the third face
        // starts at 8 and adds triangles 8, 10, 9 and 8, 11, 10.
        const auto base = static_cast<int>(v.size());
        const Vector3 c = n * 0.5f;
        v.insert(v.end(),
                 {c - a * 0.5f - b * 0.5f, c + a * 0.5f - b * 0.5f, c + a * 0.5f + b * 0.5f, c - a * 0.5f + b * 0.5f});
        t.insert(t.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
    }
    mesh->SetVertices(std::move(v));
    mesh->SetTriangles(std::move(t));
    mesh->RecalculateNormals();
    return mesh;
}

struct Scene {
    World world;
    std::vector<std::shared_ptr<Material>> materials;

    Scene(int meshes, bool isStatic) {
        // Render settings are reached through static calls, so they are reset first to keep an
        // earlier run's values out of this one.
        RenderSettings::Reset();
        RenderSettings::Current().fog = true;
        auto cube = Cube();
        for (int i = 0; i < 8; ++i) {
            auto m = std::make_shared<Material>();
            m->color = Color::HSVToRGB(static_cast<float>(i) / 8.0f, 0.7f, 0.9f);
            // Only the last of the eight materials is transparent. Boxes take materials in turn,
            // so box 7, 15, 23 and so on are see-through: 37 of 300.
            m->transparent = i == 7;
            if (m->transparent) m->color.a = 0.5f;
            materials.push_back(m);
        }
        for (int i = 0; i < meshes; ++i) {
            GameObject* go = GameObject::Create("Box");
            // Fills rows of 40, ten rows to a layer. Box 85 is column 5, row 2, layer 0, so it
            // stands at (-22.5, 3, 0); 300 boxes fit in one layer.
            go->transform().SetPosition({static_cast<float>(i % 40) * 1.5f - 30.0f,
                                         static_cast<float>((i / 40) % 10) * 1.5f, static_cast<float>(i / 400) * 3.0f});
            go->AddComponent<MeshFilter>()->SetSharedMesh(cube);
            auto* r = go->AddComponent<MeshRenderer>();
            r->sharedMaterials.emplace_back(materials[static_cast<std::size_t>(i) % materials.size()]);
            r->isStatic = isStatic;
        }
        GameObject* sun = GameObject::Create("Sun");
        sun->transform().SetEulerAngles({50.0f, 30.0f, 0.0f});
        sun->AddComponent<Light>();
        GameObject* cam = GameObject::Create("Camera");
        cam->transform().SetPosition({0.0f, 7.0f, -40.0f});
        cam->AddComponent<Camera>()->clearFlags = CameraClearFlags::Skybox;
        auto* ps = GameObject::Create("Smoke")->AddComponent<ParticleSystem>();
        // With no emission over time, the one burst below sets the particle count, and each frame
        // draws the same load.
        ps->emission.rateOverTime = 0.0f;
        ps->Emit(200);
    }
};

// The window opens on the first call and is kept for later runs. Once an error text is set, no
// further attempt is made and callers get an empty pointer, which they must test.
std::unique_ptr<GlWindow>& Window() {
    static std::unique_ptr<GlWindow> window;
    static std::string error;
    if (!window && error.empty()) window = GlWindow::Open("render bench", 1280, 720, error, true);
    return window;
}

void BM_RenderFrame(benchmark::State& state) {
    auto& window = Window();
    if (!window) {
        state.SkipWithError("no GL window (run under xvfb-run when there is no display)");
        return;
    }
    Scene scene(static_cast<int>(state.range(0)), state.range(1) != 0);
    Renderer& renderer = window->GetRenderer();
    for (int i = 0; i < 3; ++i) {  // warm the caches and batches
        renderer.BeginFrame(1280, 720);
        renderer.RenderWorld(scene.world);
        glFinish();
    }
    for (auto _ : state) {
        renderer.BeginFrame(1280, 720);
        renderer.RenderWorld(scene.world);
        glFinish();  // count the GPU's work, not only its queueing
    }
    state.counters["draw_calls"] = renderer.Stats().drawCalls;
    state.counters["triangles"] = renderer.Stats().triangles;
}

// Both runs draw 300 boxes and differ only in the static flag, so the gap between their times is
// what that flag changes.
BENCHMARK(BM_RenderFrame)
    ->Args({300, 0})
    ->Args({300, 1})
    ->ArgNames({"meshes", "static"})
    ->Unit(benchmark::kMillisecond);

}  // namespace
