// Whole scenes drawn into render textures and read back.
#include <cstdint>
#include <gtest/gtest.h>
#include <optional>

#include "RenderTestSupport.h"
#include "engine/graphics/LODGroup.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/LineRenderer.h"
#include "engine/particles/ParticleSystem.h"

namespace engine::test {
namespace {

// The 4:3 shape is built into the sample positions below. With the 60 degree vertical field of
// view the half height of 60 rows spans d tan 30 metres at distance d, so at 10 m one metre is
// about 10.4 pixels in both directions. Literal positions such as 38, 48, 101 and 81 come from
// this and must be worked out again if either size changes.
constexpr int kW = 160;
constexpr int kH = 120;

// googletest builds a new fixture for every TEST_F, so each test starts with its own target and
// cube. A test fills the world through the base class's helpers, draws it into the target and
// checks single pixels. Row 0 of the image read back is the bottom one.
class RenderSceneTest : public RenderTest {
protected:
    std::shared_ptr<RenderTexture> target = std::make_shared<RenderTexture>(kW, kH);
    std::shared_ptr<Mesh> cube = MakeCube();
};

// The scene is arranged so that four samples each hit a different thing: sky at the top edge,
// ground at the bottom edge, the cube in the centre and the particle to its left.
TEST_F(RenderSceneTest, SkyGroundCubeAndParticlesLandWhereTheyShould) {
    RenderSettings& rs = RenderSettings::Current();
    rs.skyTopColor = Color(0.0f, 0.0f, 1.0f);
    rs.skyHorizonColor = Color(1.0f, 1.0f, 1.0f);
    rs.skyBottomColor = Color(0.0f, 0.0f, 0.0f);
    Camera* cam = MakeCamera({0.0f, 1.0f, -10.0f}, target);
    cam->clearFlags = CameraClearFlags::Skybox;
    Box(cube, MakeMaterial(Color(0.0f, 0.5f, 0.0f)), {0.0f, -1.5f, 0.0f}, {40.0f, 1.0f, 40.0f});  // top at y = -1
    Box(cube, MakeMaterial(Color::red()), {0.0f, 1.0f, 0.0f}, {2.0f, 2.0f, 2.0f});

    GameObject* fx = GameObject::Create("Sparks");
    fx->transform().SetPosition({-4.0f, 1.0f, 0.0f});
    auto* ps = fx->AddComponent<ParticleSystem>();
    // With no shape, no emission over time and no start speed, the single particle from Emit stays
    // at the object's own position. The pixel worked out below depends on that.
    ps->shape.enabled = false;
    ps->emission.rateOverTime = 0.0f;
    ps->main.startSpeed = 0.0f;
    ps->main.startSize = 2.0f;
    ps->main.startColor = Color(1.0f, 1.0f, 0.0f);
    ps->Emit(1);
    // An assertion rather than an expectation, because without exactly one particle the yellow
    // sample further down would say nothing about drawing.
    ASSERT_EQ(ps->particleCount(), 1);

    const Texture2D image = Draw(target);
    // Half the vertical field of view up from the horizon the sky is half way to its top colour.
    EXPECT_TRUE(Near(image.GetPixel(kW / 2, kH - 1), Color32(128, 128, 255, 255), 8));
    // The lowest row looks 30 degrees down from y = 1 and meets the ground's top, 2 m lower, about
    // 3.5 m ahead at z = -6.5. That is well inside the slab, whose near edge is at z = -20.
    EXPECT_TRUE(Near(image.GetPixel(kW / 2, 0), Color32(0, 128, 0, 255)));
    EXPECT_TRUE(Near(image.GetPixel(kW / 2, kH / 2), Color32(255, 0, 0, 255)));
    // (-4, 1, 0) seen from 10 m away lands at x = (1 - 4 / (10 tan 30 * 4/3)) / 2 of the width.
    EXPECT_TRUE(Near(image.GetPixel(38, kH / 2), Color32(255, 255, 0, 255)));
    // Beside the particle, above the ground, is sky.
    EXPECT_FALSE(Near(image.GetPixel(10, kH - 10), Color32(255, 255, 0, 255)));
}

// The line turns a right angle, so the test covers both an upright and a level stretch and checks
// that the corner between them is not filled in.
TEST_F(RenderSceneTest, ALineIsAStripOfItsWidthThroughItsPoints) {
    Camera* cam = MakeCamera({0.0f, 0.0f, -10.0f}, target);
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::black();
    GameObject* o = GameObject::Create("Rod");
    auto* line = o->AddComponent<LineRenderer>();
    line->sharedMaterials.emplace_back(MakeMaterial(Color::red()));
    // A width of 1 m at 10 m is about 10 pixels, so the upright covers roughly 5 pixels to each
    // side of the centre column. The sample 20 pixels to the right, about 1.9 m, is clear of it.
    line->widthMultiplier = 1.0f;
    // up the middle, then off to the right at the top
    line->positions = {{0.0f, -3.0f, 0.0f}, {0.0f, 2.0f, 0.0f}, {4.0f, 2.0f, 0.0f}};
    const Texture2D image = Draw(target);
    const Color32 red(255, 0, 0, 255);
    EXPECT_TRUE(Near(image.GetPixel(kW / 2, kH / 2), red));
    // A third of the way up is 20 rows below the centre, about y = -1.9, still above the line's
    // lower end at y = -3.
    EXPECT_TRUE(Near(image.GetPixel(kW / 2, kH / 3), red));
    // beside the upright, under the top bar, nothing
    EXPECT_FALSE(Near(image.GetPixel(kW / 2 + 20, kH / 2), red));
    // (2, 2, 0) seen from 10 m: x = (1 + 2 / (10 tan 30 * 4/3)) / 2 of the width, y = (1 + 2 / (10 tan 30)) / 2 of the
    // height
    EXPECT_TRUE(Near(image.GetPixel(101, 81), red));
    // The same scene drawn again must lose the line, which also shows that the target is cleared
    // between draws and does not keep the earlier strip.
    line->enabled = false;
    EXPECT_FALSE(Near(Draw(target).GetPixel(kW / 2, kH / 2), red));
}

// Each case sets every fog field, so nothing carries over from the case before. Red weighted by
// the fog factor f and blue by 1 - f give the expected far colour. Linear from 10 to 110 gives f =
// (110 - 60) / 100 = 0.5; exponential gives e^-1 = 0.368, so red is 94; squared gives
// e^-(60/120)^2 = 0.779, so red is 199.
TEST_F(RenderSceneTest, FogTurnsAFarObjectTowardTheFogColour) {
    struct Case {
        const char* name;
        bool fog;
        FogMode mode;
        float density, start, end;
        Color32 far;
    };
    // The far cube's face is 60 m away along the view axis.
    const Case cases[] = {
        {"off", false, FogMode::Linear, 0.0f, 10.0f, 110.0f, {255, 0, 0, 255}},
        {"linear half way", true, FogMode::Linear, 0.0f, 10.0f, 110.0f, {128, 0, 128, 255}},
        {"linear beyond the end", true, FogMode::Linear, 0.0f, 0.0f, 30.0f, {0, 0, 255, 255}},
        {"exponential", true, FogMode::Exponential, 1.0f / 60.0f, 0.0f, 0.0f, {94, 0, 161, 255}},
        {"exponential squared", true, FogMode::ExponentialSquared, 1.0f / 120.0f, 0.0f, 0.0f, {199, 0, 56, 255}},
    };
    MakeCamera({0.0f, 1.0f, -10.0f}, target);
    // Centred at z = 52 and 4 m deep, the cube has its face at z = 50, which is the 60 m from the
    // camera at z = -10 that the expected colours are worked out for.
    Box(cube, MakeMaterial(Color::red()), {0.0f, 1.0f, 52.0f}, {4.0f, 4.0f, 4.0f});
    // This cube's face is 9 m away and spans x from -4 to -2, so it leaves the centre free for the
    // far cube. Column 48 meets it at about x = -2.8.
    Box(cube, MakeMaterial(Color::red()), {-3.0f, 1.0f, 0.0f}, {2.0f, 2.0f, 2.0f});
    for (const Case& c : cases) {
        RenderSettings& rs = RenderSettings::Current();
        rs.fog = c.fog;
        rs.fogMode = c.mode;
        rs.fogColor = Color::blue();
        rs.fogDensity = c.density;
        rs.fogStartDistance = c.start;
        rs.fogEndDistance = c.end;
        const Texture2D image = Draw(target);
        EXPECT_TRUE(Near(image.GetPixel(kW / 2, kH / 2), c.far, 4)) << c.name;
        // Only the cases where linear fog starts at 10 m leave the near cube, 9 m away, untouched.
        // With a start of 0 and an end of 30 it would already be 9 / 30 fogged, and exponential
        // fog has no clear zone at all.
        if (c.mode == FogMode::Linear && c.start >= 10.0f) {
            EXPECT_TRUE(Near(image.GetPixel(48, kH / 2), Color32(255, 0, 0, 255))) << c.name << ": near cube";
        }
    }
}

// One white cube is lit by a different light in each case. White makes the expected pixel the
// light's strength times 255: ambient 0.2 gives 51, equator 0.4 gives 102, and the point light's
// 0.64 gives 163.
TEST_F(RenderSceneTest, LightsAndAmbientShadeALitFace) {
    struct Case {
        const char* name;
        LightType type;
        Vector3 lightPosition;
        Vector3 lightForward;
        AmbientMode ambient;
        Color ambientColor;
        Color32 expected;
    };
    // The cube's face toward the camera faces -z, sideways for the three-colour ambient.
    const Case cases[] = {
        {"sun straight on",
         LightType::Directional,
         {},
         Vector3::forward(),
         AmbientMode::Flat,
         Color::black(),
         {255, 255, 255, 255}},
        {"sun from the side",
         LightType::Directional,
         {},
         Vector3::right(),
         AmbientMode::Flat,
         Color::black(),
         {0, 0, 0, 255}},
        {"sun from the side, flat ambient",
         LightType::Directional,
         {},
         Vector3::right(),
         AmbientMode::Flat,
         Color(0.2f, 0.2f, 0.2f),
         {51, 51, 51, 255}},
        {"sun from the side, equator ambient",
         LightType::Directional,
         {},
         Vector3::right(),
         AmbientMode::Trilight,
         Color(0.0f, 0.4f, 0.0f),
         {0, 102, 0, 255}},
        // 2 m from a light of range 10: (1 - 0.2)^2 of its strength.
        {"point light in front",
         LightType::Point,
         {0.0f, 1.0f, -3.0f},
         Vector3::forward(),
         AmbientMode::Flat,
         Color::black(),
         {163, 163, 163, 255}},
    };
    MakeCamera({0.0f, 1.0f, -10.0f}, target);
    // The second argument is false here because this surface has to respond to lights and ambient,
    // while the other scenes want the plain material colour back.
    Box(cube, MakeMaterial(Color::white(), false), {0.0f, 1.0f, 0.0f}, {2.0f, 2.0f, 2.0f});
    for (const Case& c : cases) {
        GameObject* go = GameObject::Create("Light");
        go->transform().SetPosition(c.lightPosition);
        // The direction is the way the light travels. Forward is +z and meets the -z face head on,
        // for full strength; right runs along the face, so the light adds nothing and only ambient
        // is left.
        go->transform().SetForward(c.lightForward);
        auto* light = go->AddComponent<Light>();
        light->type = c.type;
        light->range = 10.0f;
        RenderSettings& rs = RenderSettings::Current();
        rs.ambientMode = c.ambient;
        rs.ambientLight = c.ambientColor;
        rs.ambientEquatorColor = c.ambientColor;
        // Black sky and ground colours leave the equator colour as the only source in the
        // three-colour case, so a sideways face that picked up either of the others would come out
        // too dark.
        rs.ambientSkyColor = Color::black();
        rs.ambientGroundColor = Color::black();
        const Texture2D image = Draw(target);
        EXPECT_TRUE(Near(image.GetPixel(kW / 2, kH / 2), c.expected, 4)) << c.name;
        // The light has to go before the next case, or its contribution would add to the one that
        // follows.
        world.DestroyImmediate(go);
    }
}

// With ambient black the light is the only source, so the centre turns from black to white with
// the enabled state alone. Toggling the same component between two draws also shows that the
// renderer reads the state afresh for each one.
TEST_F(RenderSceneTest, DisabledLightsDoNotShine) {
    MakeCamera({0.0f, 1.0f, -10.0f}, target);
    Box(cube, MakeMaterial(Color::white(), false), {0.0f, 1.0f, 0.0f}, {2.0f, 2.0f, 2.0f});
    RenderSettings::Current().ambientMode = AmbientMode::Flat;
    RenderSettings::Current().ambientLight = Color::black();
    GameObject* go = GameObject::Create("Sun");
    // The light keeps its default settings, so the white result further down also relies on a
    // default Light shining along +z at full strength.
    auto* light = go->AddComponent<Light>();
    light->SetEnabled(false);
    EXPECT_TRUE(Near(Draw(target).GetPixel(kW / 2, kH / 2), Color32(0, 0, 0, 255)));
    light->SetEnabled(true);
    EXPECT_TRUE(Near(Draw(target).GetPixel(kW / 2, kH / 2), Color32(255, 255, 255, 255)));
}

// Both cameras share one target and see no objects, so each contributes only its background colour
// and the pixels show whose clear came last.
TEST_F(RenderSceneTest, CamerasDrawInDepthOrderIntoTheirRects) {
    struct Case {
        float redDepth, blueDepth;
        Rect blueRect;
        Color32 left, right;
    };
    // The higher depth draws later and covers the other. In the last case blue draws second but
    // only into the right half, so its clear must stay inside its rect and leave red on the left.
    const Case cases[] = {
        {0.0f, 1.0f, {0.0f, 0.0f, 1.0f, 1.0f}, {0, 0, 255, 255}, {0, 0, 255, 255}},
        {1.0f, 0.0f, {0.0f, 0.0f, 1.0f, 1.0f}, {255, 0, 0, 255}, {255, 0, 0, 255}},
        {0.0f, 1.0f, {0.5f, 0.0f, 0.5f, 1.0f}, {255, 0, 0, 255}, {0, 0, 255, 255}},
    };
    Camera* red = MakeCamera({0.0f, 0.0f, -10.0f}, target);
    red->backgroundColor = Color::red();
    Camera* blue = MakeCamera({0.0f, 0.0f, -10.0f}, target);
    blue->backgroundColor = Color::blue();
    for (const Case& c : cases) {
        // Depths and rect are changed on live cameras between draws, so the order has to be worked
        // out again for every frame and cannot be fixed when a camera is created.
        red->depth = c.redDepth;
        blue->depth = c.blueDepth;
        blue->rect = c.blueRect;
        const Texture2D image = Draw(target);
        EXPECT_TRUE(Near(image.GetPixel(10, kH / 2), c.left)) << "red depth " << c.redDepth;
        EXPECT_TRUE(Near(image.GetPixel(kW - 10, kH / 2), c.right)) << "red depth " << c.redDepth;
    }
}

// The cube reaches from 9 to 11 m ahead, so a far plane at 5 m or a near plane at 12 m removes it
// entirely. At a 5 degree field of view the frame at the face is only 9 tan 2.5 = 0.39 m to each
// side vertically and 0.52 m horizontally, less than the cube's 1 m, so even the corner is red.
TEST_F(RenderSceneTest, ClipPlanesAndFieldOfViewFrameTheView) {
    struct Case {
        const char* name;
        float nearPlane, farPlane, fieldOfView;
        bool cubeAtCentre, cubeAtCorner;
    };
    // A 2 m cube 10 m ahead (its face 9 m away).
    const Case cases[] = {
        {"default", 0.3f, 1000.0f, 60.0f, true, false},
        {"beyond the far plane", 0.3f, 5.0f, 60.0f, false, false},
        {"inside the near plane", 12.0f, 1000.0f, 60.0f, false, false},
        {"narrow view fills the frame", 0.3f, 1000.0f, 5.0f, true, true},
    };
    Camera* cam = MakeCamera({0.0f, 1.0f, -10.0f}, target);
    Box(cube, MakeMaterial(Color::red()), {0.0f, 1.0f, 0.0f}, {2.0f, 2.0f, 2.0f});
    for (const Case& c : cases) {
        cam->nearClipPlane = c.nearPlane;
        cam->farClipPlane = c.farPlane;
        cam->fieldOfView = c.fieldOfView;
        const Texture2D image = Draw(target);
        const Color32 red(255, 0, 0, 255), black(0, 0, 0, 255);
        EXPECT_TRUE(Near(image.GetPixel(kW / 2, kH / 2), c.cubeAtCentre ? red : black)) << c.name;
        // Two pixels in from the corner is the sample that tells a cube filling the frame from one
        // that only covers the centre.
        EXPECT_TRUE(Near(image.GetPixel(2, 2), c.cubeAtCorner ? red : black)) << c.name;
    }
}

TEST_F(RenderSceneTest, OrthographicViewsKeepSizesAtAnyDistance) {
    // A view 4 m high centred on y = 1 shows the 2 m cube (y 0..2) over the middle half.
    Camera* cam = MakeCamera({}, target);
    cam->orthographic = true;
    // The size is half the view's height, so 2 shows y from -1 to 3.
    cam->orthographicSize = 2.0f;
    cam->clearFlags = CameraClearFlags::Skybox;
    // Top and horizon get the same colour, so the sky sample does not depend on where in the
    // gradient it falls.
    RenderSettings::Current().skyTopColor = Color::blue();
    RenderSettings::Current().skyHorizonColor = Color::blue();
    Box(cube, MakeMaterial(Color::red()), {0.0f, 1.0f, 0.0f}, {2.0f, 2.0f, 2.0f});
    for (const float distance : {5.0f, 100.0f}) {
        cam->transform().SetPosition({0.0f, 1.0f, -distance});
        const Texture2D image = Draw(target);
        EXPECT_TRUE(Near(image.GetPixel(kW / 2, kH / 2), Color32(255, 0, 0, 255))) << distance;
        // Row 84 of 120 is y = -1 + 0.7 * 4 = 1.8, just inside the cube's top at y = 2, and row
        // 108 is y = 2.6, just above it. In a perspective view the cube would be about one pixel
        // to each side of the centre at 100 m, and the first of these would miss it.
        EXPECT_TRUE(Near(image.GetPixel(kW / 2, kH * 7 / 10), Color32(255, 0, 0, 255))) << distance;
        EXPECT_TRUE(Near(image.GetPixel(kW / 2, kH * 9 / 10), Color32(0, 0, 255, 255))) << distance;
    }
}

TEST_F(RenderSceneTest, CullingMaskHidesLayers) {
    Camera* cam = MakeCamera({0.0f, 1.0f, -10.0f}, target);
    GameObject* box = Box(cube, MakeMaterial(Color::red()), {0.0f, 1.0f, 0.0f}, {2.0f, 2.0f, 2.0f});
    box->SetLayer(5);
    // The mask has one bit for each layer. All bits but 5 hides the box; bit 5 alone shows it.
    cam->cullingMask = ~(1 << 5);
    EXPECT_TRUE(Near(Draw(target).GetPixel(kW / 2, kH / 2), Color32(0, 0, 0, 255)));
    cam->cullingMask = 1 << 5;
    EXPECT_TRUE(Near(Draw(target).GetPixel(kW / 2, kH / 2), Color32(255, 0, 0, 255)));
    // An object moved to another layer between frames is culled by its new one, and back again.
    box->SetLayer(6);
    EXPECT_TRUE(Near(Draw(target).GetPixel(kW / 2, kH / 2), Color32(0, 0, 0, 255)));
    box->SetLayer(5);
    EXPECT_TRUE(Near(Draw(target).GetPixel(kW / 2, kH / 2), Color32(255, 0, 0, 255)));
}

// The order is checked for boxes that move and for static ones, since both must follow the order
// in which the materials were made and not the order of the boxes or of addresses.
TEST_F(RenderSceneTest, SurfacesAtOneDepthDrawInTheOrderTheirMaterialsWereMade) {
    // Both materials in one block, the one at the higher address made first: an order taken from the
    // addresses would draw them the other way round, and which is which changed from run to run.
    struct Two {
        // Members of one struct lie at rising addresses in the order they are declared, so low
        // comes before high in memory whatever order they are filled in. The optionals let the
        // test choose that order.
        std::optional<Material> low, high;
    };
    auto block = std::make_shared<Two>();
    block->high.emplace();
    block->low.emplace();
    // Both pointers share ownership of the whole block while pointing at a material inside it, so
    // the block lives until the last user of either material lets go.
    const std::shared_ptr<Material> madeFirst(block, &*block->high);
    const std::shared_ptr<Material> madeSecond(block, &*block->low);
    // These two assertions check the setup itself: address order and making order must disagree,
    // or the pixels below could not tell them apart.
    ASSERT_LT(madeSecond.get(), madeFirst.get());
    ASSERT_LT(madeFirst->MadeAt(), madeSecond->MadeAt());
    madeFirst->color = Color::red();
    madeSecond->color = Color::blue();
    madeFirst->unlit = madeSecond->unlit = true;

    MakeCamera({0.0f, 1.0f, -10.0f}, target);
    // One pair of the same box in the same place moving, one pair static (merged by material); the
    // later material's box is made first. Equal depths pass the depth test, so the last drawn shows.
    struct Case {
        const char* name;
        float x;
        bool isStatic;
    };
    // The pairs stand 1.5 m to the left and right of the centre. On faces 9 m away that is about
    // 17 pixels, the offset used for the samples.
    const Case cases[] = {{"moving", -1.5f, false}, {"static", 1.5f, true}};
    for (const Case& c : cases) {
        Box(cube, madeSecond, {c.x, 1.0f, 0.0f}, {2.0f, 2.0f, 2.0f}, c.isStatic);
        Box(cube, madeFirst, {c.x, 1.0f, 0.0f}, {2.0f, 2.0f, 2.0f}, c.isStatic);
    }
    // The second frame shows that the order also holds once the renderer has already drawn these
    // objects.
    for (int frame = 0; frame < 2; ++frame) {
        const Texture2D shot = Draw(target);
        EXPECT_TRUE(Near(shot.GetPixel(kW / 2 - 17, kH / 2), Color32(0, 0, 255, 255))) << cases[0].name;
        EXPECT_TRUE(Near(shot.GetPixel(kW / 2 + 17, kH / 2), Color32(0, 0, 255, 255))) << cases[1].name;
    }
}

// A copy is a new material and gets a place of its own after all earlier ones. Assignment takes
// over the other's settings but not its place, so a material in use does not change its drawing
// order when it is assigned to.
TEST(MaterialTest, ACopyIsMadeAfterItsOriginalAndAnAssignedOneKeepsItsPlace) {
    Material original;
    Material later;
    EXPECT_LT(original.MadeAt(), later.MadeAt());
    const Material copy = original;
    EXPECT_GT(copy.MadeAt(), later.MadeAt());
    const std::uint64_t kept = later.MadeAt();
    later = original;
    EXPECT_EQ(later.MadeAt(), kept);
}

// The group picks the first level whose transition height its screen share still reaches: 0.58 is
// above 0.5 and gives the red cube, 0.22 is between 0.5 and 0.1 and gives the green one, 0.04 is
// below both and gives nothing.
TEST_F(RenderSceneTest, LevelsOfDetailSwitchByDistance) {
    struct Case {
        float distance;
        Color32 expected;
    };
    // A 1 m group covers 1 / (2 d tan 30) of the screen height: 0.58 at 1.5 m, 0.22 at 4 m, 0.04 at 20 m.
    const Case cases[] = {
        {1.5f, {255, 0, 0, 255}},
        {4.0f, {0, 255, 0, 255}},
        {20.0f, {0, 0, 0, 255}},
    };
    GameObject* detailed = Box(cube, MakeMaterial(Color::red()), {0.0f, 1.0f, 0.0f});
    GameObject* coarse = Box(cube, MakeMaterial(Color::green()), {0.0f, 1.0f, 0.0f});
    // This cube belongs to no level and stands far off to the side, so it stays out of the centre
    // pixel until the camera moves in front of it at the end.
    Box(cube, MakeMaterial(Color::blue()), {20.0f, 1.0f, 30.0f});
    auto* group = GameObject::Create("Group")->AddComponent<LODGroup>();
    group->transform().SetPosition({0.0f, 1.0f, 0.0f});
    LOD near;
    near.screenRelativeTransitionHeight = 0.5f;
    near.renderers.emplace_back(detailed->GetComponent<MeshRenderer>());
    LOD far;
    far.screenRelativeTransitionHeight = 0.1f;
    far.renderers.emplace_back(coarse->GetComponent<MeshRenderer>());
    // The levels go from most to least detailed, with falling transition heights.
    group->SetLODs({near, far});
    Camera* cam = MakeCamera({}, target);
    for (const Case& c : cases) {
        cam->transform().SetPosition({0.0f, 1.0f, -c.distance});
        const Texture2D image = Draw(target);
        EXPECT_TRUE(Near(image.GetPixel(kW / 2, kH / 2 + 1), c.expected)) << "distance " << c.distance;
    }
    // A renderer in no level always draws.
    cam->transform().SetPosition({20.0f, 1.0f, 25.0f});
    EXPECT_TRUE(Near(Draw(target).GetPixel(kW / 2, kH / 2), Color32(0, 0, 255, 255)));
}

TEST_F(RenderSceneTest, MaterialsTintByTextureVertexColourAndBlend) {
    MakeCamera({0.0f, 1.0f, -10.0f}, target);
    auto texture = std::make_shared<Texture2D>(2, 1);
    texture->SetPixel(0, 0, Color32(255, 0, 0, 255));
    texture->SetPixel(1, 0, Color32(0, 0, 255, 255));
    // Without smoothing each half of the face has one flat colour, so the sample need not hit a
    // texel's centre.
    texture->filterSmooth = false;
    // A cube of its own, so the colours painted on it do not reach the mesh the other cases share.
    auto painted = MakeCube();
    painted->SetColors(std::vector<Color>(static_cast<std::size_t>(painted->VertexCount()), Color(1.0f, 1.0f, 0.0f)));

    struct Case {
        const char* name;
        std::shared_ptr<Material> material;
        bool paintedMesh;
        Color32 expected;  // at a quarter of the face's width from its left edge
    };
    auto textured = MakeMaterial(Color::white());
    textured->mainTexture.Set(texture);
    auto scrolled = MakeMaterial(Color::white());
    scrolled->mainTexture.Set(texture);
    // Half a texture to the right moves the sample from u = 0.25 to 0.75, out of the red texel and
    // into the blue.
    scrolled->SetFloat(Material::kOffsetProperty, 0.5f);
    auto vertexColoured = MakeMaterial(Color::white());
    vertexColoured->vertexColors = true;
    auto glass = MakeMaterial(Color(0.0f, 1.0f, 0.0f, 0.5f));
    glass->transparent = true;
    auto ignoresPaint = MakeMaterial(Color::white());
    auto night = std::make_shared<Texture2D>(1, 1);
    night->SetPixel(0, 0, Color32(0, 0, 0, 255));
    auto halfNight = MakeMaterial(Color::white());
    halfNight->mainTexture.Set(texture);
    halfNight->blendTexture.Set(night);
    halfNight->SetFloat(Material::kBlendProperty, 0.5f);
    // Has both textures like the material before it but never sets the blend number, so the blend
    // texture must have no effect and the red stays whole.
    auto noBlendNumber = MakeMaterial(Color::white());
    noBlendNumber->mainTexture.Set(texture);
    noBlendNumber->blendTexture.Set(night);
    const Case cases[] = {
        {"texture", textured, false, {255, 0, 0, 255}},
        {"texture scrolled by _Offset", scrolled, false, {0, 0, 255, 255}},
        {"vertex colours", vertexColoured, true, {255, 255, 0, 255}},
        {"vertex colours off", ignoresPaint, true, {255, 255, 255, 255}},
        {"alpha over black", glass, false, {0, 128, 0, 255}},
        {"half way to the blend texture", halfNight, false, {128, 0, 0, 255}},
        {"blend texture without _LerpValue", noBlendNumber, false, {255, 0, 0, 255}},
    };
    for (const Case& c : cases) {
        GameObject* box = Box(c.paintedMesh ? painted : cube, c.material, {0.0f, 1.0f, 0.0f}, {4.0f, 4.0f, 4.0f});
        const Texture2D image = Draw(target);
        // The face toward the camera runs -x to +x with u; 1 m left of centre is u = 0.25.
        const int x =
            kW / 2 - static_cast<int>(kW / 2 * (1.0f / (8.0f * std::tan(30.0f * Mathf::Deg2Rad) * 4.0f / 3.0f)));
        EXPECT_TRUE(Near(image.GetPixel(x, kH / 2), c.expected)) << c.name;
        // Each case puts its box in the same place, so the last one has to be removed before the
        // next is drawn.
        world.DestroyImmediate(box);
    }
}

TEST_F(RenderSceneTest, EditedMeshesUploadAgainAndOthersDoNot) {
    MakeCamera({0.0f, 1.0f, -10.0f}, target);
    auto mesh = MakeCube();
    Box(mesh, MakeMaterial(Color::red()), {0.0f, 1.0f, 0.0f}, {2.0f, 2.0f, 2.0f});
    Draw(target);
    // Counted after the first draw, which uploads the mesh. From here on a change in the count can
    // only come from a repeated upload.
    const int warm = renderer().MeshUploads();
    Draw(target);
    EXPECT_EQ(renderer().MeshUploads(), warm);
    // Moving every vertex 3 m to the right empties the centre.
    std::vector<Vector3> moved = mesh->Vertices();
    for (Vector3& v : moved) v.x += 3.0f;
    mesh->SetVertices(moved);
    const Texture2D image = Draw(target);
    // Exactly one more: the edit must reach the graphics card, but only once.
    EXPECT_EQ(renderer().MeshUploads(), warm + 1);
    EXPECT_TRUE(Near(image.GetPixel(kW / 2, kH / 2), Color32(0, 0, 0, 255)));
}

// The farther colour is laid down at half strength and halved again by the nearer: 255 * 0.5 =
// 128, then 64. The nearer one keeps 128.
TEST_F(RenderSceneTest, TransparentSurfacesBlendFarthestFirst) {
    struct Case {
        float redZ, blueZ;
        Color32 expected;
    };
    // Half-transparent over black: the nearer one ends up with the larger share.
    const Case cases[] = {
        {-2.0f, 2.0f, {128, 0, 64, 255}},
        {2.0f, -2.0f, {64, 0, 128, 255}},
    };
    MakeCamera({0.0f, 1.0f, -10.0f}, target);
    auto red = MakeMaterial(Color(1.0f, 0.0f, 0.0f, 0.5f));
    red->transparent = true;
    auto blue = MakeMaterial(Color(0.0f, 0.0f, 1.0f, 0.5f));
    blue->transparent = true;
    // Thin slabs, so each covers the centre once.
    GameObject* r = Box(cube, red, {}, {3.0f, 3.0f, 0.1f});
    GameObject* b = Box(cube, blue, {}, {3.0f, 3.0f, 0.1f});
    for (const Case& c : cases) {
        r->transform().SetPosition({0.0f, 1.0f, c.redZ});
        b->transform().SetPosition({0.0f, 1.0f, c.blueZ});
        EXPECT_TRUE(Near(Draw(target).GetPixel(kW / 2, kH / 2), c.expected, 8)) << "red at " << c.redZ;
    }
}

// A front face is told by its winding. A negative scale on one axis reverses the winding, so the
// mirrored cube is seen from outside only if the renderer allows for that.
TEST_F(RenderSceneTest, OnlyFrontFacesDrawUnlessDoubleSided) {
    struct Case {
        const char* name;
        Vector3 scale;
        bool doubleSided;
        Vector3 camera;
        bool seen;
    };
    // In the last two cases the camera sits at the centre of a 20 m cube and sees nothing but the
    // backs of its faces.
    const Case cases[] = {
        {"from outside", {2.0f, 2.0f, 2.0f}, false, {0.0f, 1.0f, -10.0f}, true},
        {"mirrored, from outside", {-2.0f, 2.0f, 2.0f}, false, {0.0f, 1.0f, -10.0f}, true},
        {"from inside", {20.0f, 20.0f, 20.0f}, false, {0.0f, 1.0f, 0.0f}, false},
        {"from inside, double sided", {20.0f, 20.0f, 20.0f}, true, {0.0f, 1.0f, 0.0f}, true},
    };
    Camera* cam = MakeCamera({}, target);
    for (const Case& c : cases) {
        auto material = MakeMaterial(Color::red());
        material->doubleSided = c.doubleSided;
        GameObject* box = Box(cube, material, {0.0f, 1.0f, 0.0f}, c.scale);
        cam->transform().SetPosition(c.camera);
        const Color32 expected = c.seen ? Color32(255, 0, 0, 255) : Color32(0, 0, 0, 255);
        EXPECT_TRUE(Near(Draw(target).GetPixel(kW / 2, kH / 2), expected)) << c.name;
        world.DestroyImmediate(box);
    }
}

TEST_F(RenderSceneTest, ADisabledCameraDrawsOnlyWhenAskedTo) {
    // The way a photo is taken: a camera kept off, rendered once on request.
    Camera* cam = MakeCamera({0.0f, 1.0f, -10.0f}, target);
    cam->backgroundColor = Color::blue();
    Box(cube, MakeMaterial(Color::red()), {0.0f, 1.0f, 0.0f}, {2.0f, 2.0f, 2.0f});
    cam->SetEnabled(false);
    // The frame is run by hand here, because the test needs the camera count after the world pass
    // and before the camera is rendered on its own.
    renderer().BeginFrame(kWidth, kHeight);
    renderer().RenderWorld(world);
    EXPECT_EQ(renderer().Stats().cameras, 0);
    // Naming the camera directly draws it in spite of its disabled state, which the world pass has
    // just respected.
    renderer().RenderCamera(world, *cam);
    Texture2D photo;
    // Reading back gives the image the target's size, which the empty Texture2D passed in did not
    // have.
    ASSERT_TRUE(renderer().ReadPixels(*target, photo));
    EXPECT_EQ(photo.Width(), kW);
    EXPECT_EQ(photo.Height(), kH);
    EXPECT_TRUE(Near(photo.GetPixel(kW / 2, kH / 2), Color32(255, 0, 0, 255)));
    EXPECT_TRUE(Near(photo.GetPixel(2, 2), Color32(0, 0, 255, 255)));
    // A texture no camera drew into has nothing to read.
    RenderTexture unused(8, 8);
    EXPECT_FALSE(renderer().ReadPixels(unused, photo));
}

}  // namespace
}  // namespace engine::test
