// Frames into the window: batching, draw-call counts, the UI on top,
// screenshots, and steady frames that allocate nothing.
#include <SDL.h>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <png.h>
#include <span>

#include "RenderTestSupport.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/QualitySettings.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/io/AtomicFile.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/PngFile.h"
#include "engine/runtime/Application.h"
#include "engine/ui/UiDrawList.h"
#include "support/CountingAllocator.h"

namespace engine::test {
namespace {

class RenderFrameTest : public RenderTest {
protected:
    std::shared_ptr<Mesh> cube = MakeCube();

    Camera* WindowCamera(Vector3 position) {
        Camera* cam = MakeCamera(position, nullptr);
        cam->targetTexture = {};
        return cam;
    }
    /// Particles that stand where they are emitted, at `at`, until they are old.
    static ParticleSystem* StillParticles(const char* name, Vector3 at, float size, float lifetime) {
        GameObject* go = GameObject::Create(name);
        go->transform().SetPosition(at);
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->main.startSpeed = 0.0f;
        ps->main.startSize = size;
        ps->main.startLifetime = lifetime;
        ps->main.simulationSpace = ParticleSimulationSpace::World;
        ps->emission.rateOverTime = 0.0f;
        ps->shape.enabled = false;
        return ps;
    }
    void Frame(const UiDrawList* ui = nullptr) {
        renderer().BeginFrame(kWidth, kHeight);
        renderer().RenderWorld(world);
        if (ui) renderer().DrawUi(*ui);
    }
    /// One change to the scene and the triangles the frame after it must draw.
    struct TriangleStep {
        const char* what;
        std::function<void()> change;
        int triangles;
    };
    /// Makes each change, runs `beforeFrame`, draws a frame and checks its triangles.
    void ExpectTrianglesAfterEach(std::span<const TriangleStep> steps, const std::function<void()>& beforeFrame,
                                  const char* how) {
        for (const TriangleStep& step : steps) {
            step.change();
            beforeFrame();
            Frame();
            EXPECT_EQ(renderer().Stats().triangles, step.triangles) << step.what << how;
        }
    }
    static std::string TempPath(const char* name) {
        return (std::filesystem::temp_directory_path() / (std::to_string(getpid()) + "_" + name)).string();
    }
};

TEST_F(RenderFrameTest, BoxesOfOneMaterialDrawInOneCall) {
    // Static boxes share a batch built once; small moving ones are moved on the
    // CPU and drawn together while they share a material.
    struct Case {
        bool isStatic;
        bool ownMaterials;
        int drawCalls;
        int staticBatches;
        int dynamicBatches;
    };
    const Case cases[] = {{true, false, 1, 1, 0}, {false, false, 1, 0, 1}, {false, true, 50, 0, 0}};
    for (const Case& c : cases) {
        auto shared = MakeMaterial(Color::red());
        std::vector<GameObject*> made{&WindowCamera({0.0f, 0.0f, -30.0f})->gameObject()};
        for (int i = 0; i < 50; ++i)
            made.push_back(
                Box(cube, c.ownMaterials ? MakeMaterial(Color::red()) : shared,
                    {static_cast<float>(i % 10) * 2.0f - 9.0f, static_cast<float>(i / 10) * 2.0f - 4.0f, 0.0f},
                    Vector3::one(), c.isStatic));
        Frame();
        EXPECT_EQ(renderer().Stats().drawCalls, c.drawCalls) << (c.isStatic ? "static" : "moving");
        EXPECT_EQ(renderer().Stats().staticBatches, c.staticBatches);
        EXPECT_EQ(renderer().Stats().dynamicBatches, c.dynamicBatches);
        Texture2D screen;
        ASSERT_TRUE(renderer().ReadScreen(screen));
        // The box at (-9, -4) and a gap between boxes.
        const float scale = kHeight / 2 / (30.0f * std::tan(30.0f * Mathf::Deg2Rad));
        EXPECT_TRUE(Near(screen.GetPixel(kWidth / 2 + static_cast<int>(-9.0f * scale),
                                         kHeight / 2 + static_cast<int>(-4.0f * scale)),
                         Color32(255, 0, 0, 255)));
        EXPECT_TRUE(
            Near(screen.GetPixel(kWidth / 2 + static_cast<int>(-8.0f * scale), kHeight / 2), Color32(0, 0, 0, 255)));
        for (GameObject* go : made) world.DestroyImmediate(go);
    }
}

TEST_F(RenderFrameTest, AMovedStaticBoxRebuildsItsBatchOnce) {
    auto material = MakeMaterial(Color::red());
    WindowCamera({0.0f, 0.0f, -30.0f});
    GameObject* first = nullptr;
    for (int i = 0; i < 5; ++i) {
        GameObject* b = Box(cube, material, {static_cast<float>(i) * 2.0f, 0.0f, 0.0f}, Vector3::one(), true);
        if (!first) first = b;
    }
    Frame();
    EXPECT_EQ(renderer().Stats().batchBuilds, 1);
    Frame();
    EXPECT_EQ(renderer().Stats().batchBuilds, 0);
    first->transform().SetPosition({-6.0f, 0.0f, 0.0f});
    Frame();
    EXPECT_EQ(renderer().Stats().batchBuilds, 1);
    Texture2D screen;
    ASSERT_TRUE(renderer().ReadScreen(screen));
    const float scale = kHeight / 2 / (30.0f * std::tan(30.0f * Mathf::Deg2Rad));
    EXPECT_TRUE(
        Near(screen.GetPixel(kWidth / 2 + static_cast<int>(-6.0f * scale), kHeight / 2), Color32(255, 0, 0, 255)));
    EXPECT_TRUE(Near(screen.GetPixel(kWidth / 2, kHeight / 2), Color32(0, 0, 0, 255)));
    // Destroying a member rebuilds too, and its box is gone.
    world.DestroyImmediate(first);
    Frame();
    EXPECT_EQ(renderer().Stats().batchBuilds, 1);
    ASSERT_TRUE(renderer().ReadScreen(screen));
    EXPECT_TRUE(
        Near(screen.GetPixel(kWidth / 2 + static_cast<int>(-6.0f * scale), kHeight / 2), Color32(0, 0, 0, 255)));
}

TEST_F(RenderFrameTest, AMovingRenderersBoxFollowsItsTransformAndMeshFromFrameToFrame) {
    // A renderer's box in the world is kept between frames while nothing it depends on changes: each step
    // changes one thing and the frame after must cull by the new box (a cube is 12 triangles, none when out).
    // Once with the changed transforms left for the renderer to bring up to date, once with them read
    // before the frame, as the game's own reads do.
    for (const bool readFirst : {false, true}) {
        auto material = MakeMaterial(Color::red());
        Camera* camera = WindowCamera({0.0f, 0.0f, -30.0f});
        GameObject* holder = GameObject::Create("Holder");
        GameObject* box = Box(cube, material, Vector3::zero());
        box->transform().SetParent(&holder->transform(), false);
        const auto shifted = [](float x) {
            auto mesh = MakeCube();
            std::vector<Vector3> v(mesh->Vertices().begin(), mesh->Vertices().end());
            for (Vector3& p : v) p.x += x;
            mesh->SetVertices(std::move(v));
            return mesh;
        };
        auto other = shifted(100.0f);
        const auto far = shifted(-100.0f);
        const std::vector<Vector3> farVertices(far->Vertices().begin(), far->Vertices().end());
        const TriangleStep steps[] = {
            {"in view", [] {}, 12},
            {"standing still", [] {}, 12},
            {"moved out",
             [&] {
                 box->transform().SetLocalPosition({100.0f, 0.0f, 0.0f});
             },
             0},
            {"moved back", [&] { box->transform().SetLocalPosition(Vector3::zero()); }, 12},
            {"its parent moved out",
             [&] {
                 holder->transform().SetPosition({0.0f, 100.0f, 0.0f});
             },
             0},
            {"its parent moved back", [&] { holder->transform().SetPosition(Vector3::zero()); }, 12},
            {"another mesh, lying out of view", [&] { box->GetComponent<MeshFilter>()->SetSharedMesh(other); }, 0},
            {"that mesh edited into view",
             [&] { other->SetVertices(std::vector<Vector3>(cube->Vertices().begin(), cube->Vertices().end())); }, 12},
            {"that mesh edited out again", [&] { other->SetVertices(farVertices); }, 0},
            {"the renderer gone, another in its place out of view",
             [&] {
                 world.DestroyImmediate(box);
                 box = Box(cube, material, {0.0f, -100.0f, 0.0f});
             },
             0},
            {"that one in view", [&] { box->transform().SetPosition(Vector3::zero()); }, 12},
        };
        ExpectTrianglesAfterEach(
            steps,
            [&] {
                if (readFirst) box->transform().LocalToWorldMatrix();
            },
            readFirst ? ", read first" : "");
        for (GameObject* go : {&camera->gameObject(), holder, box}) world.DestroyImmediate(go);
    }
}

TEST_F(RenderFrameTest, ARendererDrawsThroughTheMeshFilterItHasNow) {
    // Which mesh filter each renderer draws through is kept between frames; every step changes the filters
    // or the renderers drawn, and the frame after draws what the scene holds (a cube is 12 triangles, the
    // other object's mesh 4).
    auto material = MakeMaterial(Color::red());
    WindowCamera({0.0f, 0.0f, -30.0f});
    GameObject* box = Box(cube, material, Vector3::zero());
    GameObject* bare = GameObject::Create("Bare");
    bare->transform().SetPosition({3.0f, 0.0f, 0.0f});
    bare->AddComponent<MeshRenderer>()->sharedMaterials.emplace_back(material);
    auto part = MakeCube();
    part->SetTriangles(std::vector<int>(part->Triangles().begin(), part->Triangles().begin() + 12));
    const TriangleStep steps[] = {
        {"one box", [] {}, 12},
        {"its filter destroyed", [&] { world.DestroyImmediate(box->GetComponent<MeshFilter>()); }, 0},
        {"a filter added again", [&] { box->AddComponent<MeshFilter>()->SetSharedMesh(cube); }, 12},
        {"a filter given to the renderer that had none", [&] { bare->AddComponent<MeshFilter>()->SetSharedMesh(part); },
         16},
        {"the box switched off", [&] { box->SetActive(false); }, 4},
        {"and on again", [&] { box->SetActive(true); }, 16},
        {"the box's renderer disabled", [&] { box->GetComponent<MeshRenderer>()->enabled = false; }, 4},
        {"the other object destroyed", [&] { world.DestroyImmediate(bare); }, 0},
        {"the renderer enabled again", [&] { box->GetComponent<MeshRenderer>()->enabled = true; }, 12},
    };
    ExpectTrianglesAfterEach(
        steps, [] {}, "");
}

TEST_F(RenderFrameTest, UiDrawsOnTopInWindowPixelsWithClipping) {
    WindowCamera({0.0f, 0.0f, -10.0f})->backgroundColor = Color::blue();
    UiDrawList ui;
    auto quad = [&](float x0, float y0, float x1, float y1, Color32 c) {
        const auto base = static_cast<std::uint32_t>(ui.vertices.size());
        ui.vertices.push_back({{x0, y0}, {0, 0}, c});
        ui.vertices.push_back({{x0, y1}, {0, 1}, c});
        ui.vertices.push_back({{x1, y1}, {1, 1}, c});
        ui.vertices.push_back({{x1, y0}, {1, 0}, c});
        ui.indices.insert(ui.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    };
    auto texture = std::make_shared<Texture2D>(1, 1);
    texture->SetPixel(0, 0, Color32(0, 255, 0, 255));
    quad(10, 10, 50, 30, Color32(255, 255, 255, 255));
    ui.batches.push_back({nullptr, 0, 6, false, {}});
    quad(100, 100, 200, 200, Color32(255, 255, 255, 255));
    ui.batches.push_back({texture.get(), 6, 6, true, Rect(100, 100, 20, 20)});
    Frame(&ui);
    EXPECT_EQ(renderer().Stats().drawCalls, 2);
    Texture2D screen;
    ASSERT_TRUE(renderer().ReadScreen(screen));
    struct Probe {
        int x, y;
        Color32 expected;
    };
    // The origin is the bottom left, as in the texture's rows.
    const Probe probes[] = {
        {20, 20, {255, 255, 255, 255}}, {20, 40, {0, 0, 255, 255}}, {110, 110, {0, 255, 0, 255}},
        {150, 150, {0, 0, 255, 255}},   {60, 20, {0, 0, 255, 255}},
    };
    for (const Probe& p : probes) EXPECT_TRUE(Near(screen.GetPixel(p.x, p.y), p.expected)) << p.x << "," << p.y;
    window_->Swap();
}

TEST_F(RenderFrameTest, ScreenshotRoundTripsThroughPng) {
    Camera* full = WindowCamera({});
    full->backgroundColor = Color::red();
    Camera* corner = WindowCamera({});
    corner->backgroundColor = Color::blue();
    corner->depth = 1.0f;
    corner->rect = Rect(0.0f, 0.0f, 0.5f, 0.5f);
    Frame();
    const std::string path = TempPath("shot.png");
    std::string error;
    ASSERT_TRUE(renderer().SaveScreenshot(path, error)) << error;
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));

    Texture2D back;
    ASSERT_TRUE(PngFile::Read(path, back, error)) << error;
    ASSERT_EQ(back.Width(), kWidth);
    ASSERT_EQ(back.Height(), kHeight);
    EXPECT_TRUE(Near(back.GetPixel(10, 10), Color32(0, 0, 255, 255)));
    EXPECT_TRUE(Near(back.GetPixel(10, kHeight - 10), Color32(255, 0, 0, 255)));
    EXPECT_TRUE(Near(back.GetPixel(kWidth - 10, 10), Color32(255, 0, 0, 255)));

    // In the file itself the first row is the top of the screen.
    png_image raw{};
    raw.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&raw, path.c_str()));
    raw.format = PNG_FORMAT_RGBA;
    std::vector<unsigned char> rows(PNG_IMAGE_SIZE(raw));
    ASSERT_TRUE(png_image_finish_read(&raw, nullptr, rows.data(), 0, nullptr));
    EXPECT_EQ(rows[0], 255);  // top left: red
    EXPECT_EQ(rows[2], 0);
    const std::size_t bottomLeft = static_cast<std::size_t>(kHeight - 1) * kWidth * 4;
    EXPECT_EQ(rows[bottomLeft], 0);  // bottom left: blue
    EXPECT_EQ(rows[bottomLeft + 2], 255);
    std::filesystem::remove(path);
}

TEST_F(RenderFrameTest, PngFailuresReportAndLeaveNoFile) {
    std::string error;
    Texture2D picture(4, 4);
    const std::string missingDir = TempPath("no-such-dir") + "/shot.png";
    EXPECT_FALSE(PngFile::Write(missingDir, picture, error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(std::filesystem::exists(missingDir));

    const std::string notPng = TempPath("not.png");
    if (FILE* f = std::fopen(notPng.c_str(), "wb")) {
        std::fputs("this is no picture", f);
        std::fclose(f);
    }
    Texture2D kept(2, 2);
    error.clear();
    EXPECT_FALSE(PngFile::Read(notPng, kept, error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(kept.Width(), 2);  // untouched
    std::filesystem::remove(notPng);
}

TEST_F(RenderFrameTest, AFailedPictureWriteKeepsTheOldPicture) {
    const std::string path = TempPath("kept.png");
    Texture2D old(3, 2);
    old.SetPixel(0, 0, Color32(10, 20, 30, 255));
    std::string error;
    ASSERT_TRUE(PngFile::Write(path, old, error)) << error;
    Texture2D replacement(5, 5);
    // The disk fills up half way through the new picture.
    AtomicFile::FailNextWriteAt(40);
    EXPECT_FALSE(PngFile::Write(path, replacement, error));
    EXPECT_FALSE(error.empty());
    Texture2D back;
    ASSERT_TRUE(PngFile::Read(path, back, error)) << error;
    EXPECT_EQ(back.Width(), 3);
    EXPECT_EQ(back.GetPixel(0, 0), Color32(10, 20, 30, 255));
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(path).parent_path()))
        EXPECT_EQ(entry.path().filename().string().find("kept.png."), std::string::npos) << entry.path();
    std::filesystem::remove(path);
}

TEST_F(RenderFrameTest, WindowEventsReachTheHookAndTheApplication) {
    struct Case {
        std::uint8_t windowEvent;  // 0: a quit request instead
        bool stillOpen;
        bool focused;
        bool paused;
    };
    const Case cases[] = {
        {SDL_WINDOWEVENT_FOCUS_LOST, true, false, false},
        {SDL_WINDOWEVENT_FOCUS_GAINED, true, true, false},
        {SDL_WINDOWEVENT_MINIMIZED, true, true, true},
        {SDL_WINDOWEVENT_RESTORED, true, true, false},
        {0, false, true, false},
    };
    int seen = 0;
    window_->SetEventHook([&](const SDL_Event&) { ++seen; });
    window_->PumpEvents();  // what the window system queued before
    Application::ReportFocus(true);
    Application::ReportPause(false);
    for (const Case& c : cases) {
        SDL_Event e{};
        if (c.windowEvent) {
            e.type = SDL_WINDOWEVENT;
            e.window.event = c.windowEvent;
        } else {
            e.type = SDL_QUIT;
        }
        ASSERT_EQ(SDL_PushEvent(&e), 1);
        seen = 0;
        EXPECT_EQ(window_->PumpEvents(), c.stillOpen) << int(c.windowEvent);
        EXPECT_GE(seen, 1);
        EXPECT_EQ(Application::IsFocused(), c.focused) << int(c.windowEvent);
        EXPECT_EQ(Application::IsPaused(), c.paused) << int(c.windowEvent);
    }
    window_->SetEventHook(nullptr);
}

TEST_F(RenderFrameTest, ParticlesAreSoftRoundSpotsThatFadeOverTheirLife) {
    auto target = std::make_shared<RenderTexture>(kWidth, kHeight);
    MakeCamera({0.0f, 0.0f, -10.0f}, target);
    ParticleSystem* ps = StillParticles("Puff", Vector3::zero(), 4.0f, 1.0f);
    ps->colorOverLifetime.enabled = true;
    ps->colorOverLifetime.start = ps->colorOverLifetime.middle = Color::white();
    ps->colorOverLifetime.end = Color(1, 1, 1, 0);
    ps->Emit(1);
    // 4 m at 10 m through a 60 degree lens: about 83 pixels across, in the middle of the picture.
    const Texture2D fresh = Draw(target);
    const int cx = kWidth / 2, cy = kHeight / 2, half = 41;
    EXPECT_GT(fresh.GetPixel(cx, cy).r, 220) << "opaque at the heart";
    const int mid = fresh.GetPixel(cx + half / 2, cy).r;
    EXPECT_GT(mid, 80) << "soft towards the rim";
    EXPECT_LT(mid, 220);
    for (const auto& [dx, dy] : {std::pair{1, 1}, std::pair{-1, 1}, std::pair{1, -1}, std::pair{-1, -1}})
        EXPECT_LT(fresh.GetPixel(cx + dx * half * 9 / 10, cy + dy * half * 9 / 10).r, 20) << "round: no square corners";
    ps->Simulate(0.75f);
    const Texture2D faded = Draw(target);
    EXPECT_LT(faded.GetPixel(cx, cy).r, fresh.GetPixel(cx, cy).r * 6 / 10) << "fading out with its age";
}

TEST_F(RenderFrameTest, SpritesOutsideTheViewAreLeftOutAndSpritesAtOneDepthLieInTheOrderTheyCame) {
    auto target = std::make_shared<RenderTexture>(kWidth, kHeight);
    MakeCamera({0.0f, 0.0f, -10.0f}, target);
    const auto still = [](const char* name, Vector3 at) { return StillParticles(name, at, 2.0f, 100.0f); };
    // Forty red sprites on one spot and a green one last: all at one depth, so the green lies on top. More
    // sprites than a sort takes one by one, so an order kept by chance would not do.
    ParticleSystem* near = still("Near", Vector3::zero());
    ParticleSystem::EmitParams red, green;
    red.startColor = Color::red();
    green.startColor = Color::green();
    near->Emit(red, 40);
    near->Emit(green, 1);
    // Sprites of the same look at the same depth, far off to the side, and one behind the camera.
    ParticleSystem* aside = still("Aside", {500.0f, 0.0f, 0.0f});
    aside->Emit(red, 30);
    ParticleSystem* behind = still("Behind", {0.0f, 0.0f, -30.0f});
    behind->Emit(red, 5);

    const Texture2D withOthers = Draw(target);
    const int triangles = renderer().Stats().triangles;
    const Color32 heart = withOthers.GetPixel(kWidth / 2, kHeight / 2);
    EXPECT_GT(heart.g, 200) << "the last sprite on top";
    EXPECT_LT(heart.r, 60);
    EXPECT_EQ(triangles, 41 * 2) << "only the sprites in view are written";

    aside->Clear();
    behind->Clear();
    const Texture2D alone = Draw(target);
    EXPECT_EQ(renderer().Stats().triangles, triangles);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) ASSERT_EQ(withOthers.GetPixel(x, y), alone.GetPixel(x, y)) << x << "," << y;
}

TEST_F(RenderFrameTest, ShadowsDarkenOnlyWhatReceivesThem) {
    struct Case {
        const char* name;
        int shadows;  // the light's: 1 hard, 2 soft
        bool receive;
        int underBox;  // the ground's brightness in the box's shadow
        bool glassBox = false;
    };
    // A lit white ground under a sun straight above: full light, or what a shadow of strength 0.65 leaves.
    // A box of glass casts none.
    const Case cases[] = {
        {"hard", 1, true, 89},
        {"soft", 2, true, 89},
        {"soft, not received", 2, false, 255},
        {"hard, not received", 1, false, 255},
        {"hard, glass box", 1, true, 255, true},
    };
    QualitySettings::SetQualityLevel(2);
    RenderSettings::Current().ambientMode = AmbientMode::Flat;
    RenderSettings::Current().ambientLight = Color::black();
    WindowCamera({0.0f, 1.0f, -10.0f});
    auto white = MakeMaterial(Color::white(), false);
    auto glass = MakeMaterial(Color::white(), false);
    glass->transparent = true;
    GameObject* ground = Box(cube, white, {0.0f, -0.5f, 0.0f}, {40.0f, 1.0f, 40.0f});  // top at y = 0
    GameObject* box = Box(cube, white, {0.0f, 3.0f, 0.0f}, {2.0f, 2.0f, 2.0f});
    GameObject* sun = GameObject::Create("Sun");
    sun->transform().SetForward(Vector3::down());
    auto* light = sun->AddComponent<Light>();
    Texture2D image;
    for (const Case& c : cases) {
        light->shadows = c.shadows;
        ground->GetComponent<MeshRenderer>()->receiveShadows = c.receive;
        box->GetComponent<MeshRenderer>()->sharedMaterials.assign(1, AssetRef<Material>(c.glassBox ? glass : white));
        Frame();
        ASSERT_TRUE(renderer().ReadScreen(image));
        // The ground below the box, 10 m ahead and 1 m down, is 21 rows under the middle; 6 m aside it lies in the sun.
        const int row = kHeight / 2 - 21;
        const int gray = c.underBox;
        EXPECT_TRUE(Near(image.GetPixel(kWidth / 2, row), Color32(gray, gray, gray, 255), 8)) << c.name;
        EXPECT_TRUE(Near(image.GetPixel(kWidth / 2 + 125, row), Color32(255, 255, 255, 255), 8)) << c.name;
    }
    // Every variant those frames asked for is built: drawing them again builds none.
    const int built = renderer().SurfaceVariants();
    for (const Case& c : cases) {
        light->shadows = c.shadows;
        ground->GetComponent<MeshRenderer>()->receiveShadows = c.receive;
        Frame();
    }
    EXPECT_EQ(renderer().SurfaceVariants(), built);
    QualitySettings::Reset();
}

TEST_F(RenderFrameTest, SteadyFramesAllocateNothing) {
    auto red = MakeMaterial(Color::red(), false);
    auto glass = MakeMaterial(Color(0.0f, 1.0f, 0.0f, 0.5f));
    glass->transparent = true;
    auto textured = MakeMaterial(Color::white());
    textured->mainTexture.Set(std::make_shared<Texture2D>(4, 4));
    Camera* cam = WindowCamera({0.0f, 2.0f, -20.0f});
    cam->clearFlags = CameraClearFlags::Skybox;
    for (int i = 0; i < 30; ++i)
        Box(cube, red, {static_cast<float>(i % 6) * 2.0f - 5.0f, static_cast<float>(i / 6), 0.0f}, Vector3::one(),
            true);
    for (int i = 0; i < 10; ++i) Box(cube, i % 2 ? glass : textured, {static_cast<float>(i) - 5.0f, -2.0f, -3.0f});
    GameObject::Create("Sun")->AddComponent<Light>();
    GameObject* lamp = GameObject::Create("Lamp");
    lamp->AddComponent<Light>()->type = LightType::Point;
    auto* ps = GameObject::Create("Smoke")->AddComponent<ParticleSystem>();
    ps->emission.rateOverTime = 0.0f;
    ps->Emit(50);
    UiDrawList ui;
    ui.vertices = {{{0, 0}, {0, 0}, {}}, {{0, 9}, {0, 1}, {}}, {{9, 9}, {1, 1}, {}}};
    ui.indices = {0, 1, 2};
    ui.batches.push_back({nullptr, 0, 3, true, Rect(0, 0, 5, 5)});

    for (int i = 0; i < 5; ++i) Frame(&ui);
    const long long before = test_support::AllocationCount();
    for (int i = 0; i < 30; ++i) {
        lamp->transform().SetPosition({static_cast<float>(i % 5), 1.0f, -2.0f});  // moving things need no new memory
        Frame(&ui);
    }
    EXPECT_EQ(test_support::AllocationCount() - before, 0);
    // Everything was drawn: the static batch, the glass one by one, the textured boxes together.
    EXPECT_GE(renderer().Stats().drawCalls, 10);
    EXPECT_GE(renderer().Stats().dynamicBatches, 1);
}

}  // namespace
}  // namespace engine::test
