// The data the renderer draws from: fog and ambient rules, levels of detail,
// material numbers, render textures and quality presets.
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

#include "engine/graphics/GraphicsClasses.h"
#include "engine/graphics/LODGroup.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/QualitySettings.h"
#include "engine/graphics/RenderSettings.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/Texture2D.h"
#include "engine/scene/ClassRegistry.h"

namespace engine {
namespace {

// Fog runs from 0, clear, to 1, fully fogged, and is 0 at any distance when switched off.
TEST(RenderSettingsTest, FogAmountFollowsItsMode) {
    struct Case {
        const char* name;
        bool fog;
        FogMode mode;
        float density, start, end, distance, expected;
    };
    // Linear fog is the share of the way from start to end, clamped: (60 - 10) / (110 - 10) = 0.5.
    // Equal start and end would divide by zero, so fog jumps from 0 to 1 there instead. With start
    // 30 beyond end 20, distance 25 gives 1, not the 0.5 of the plain formula. Exponential fog
    // uses density times distance, 0.01 * 100 = 1; the squared mode squares it first, (0.01 *
    // 50)^2 = 0.25.
    const Case cases[] = {
        {"off", false, FogMode::Linear, 0.0f, 0.0f, 10.0f, 50.0f, 0.0f},
        {"linear before start", true, FogMode::Linear, 0.0f, 10.0f, 110.0f, 5.0f, 0.0f},
        {"linear half way", true, FogMode::Linear, 0.0f, 10.0f, 110.0f, 60.0f, 0.5f},
        {"linear past the end", true, FogMode::Linear, 0.0f, 10.0f, 110.0f, 500.0f, 1.0f},
        {"linear zero span is a wall, before", true, FogMode::Linear, 0.0f, 20.0f, 20.0f, 19.0f, 0.0f},
        {"linear zero span is a wall, after", true, FogMode::Linear, 0.0f, 20.0f, 20.0f, 21.0f, 1.0f},
        {"linear start beyond end", true, FogMode::Linear, 0.0f, 30.0f, 20.0f, 25.0f, 1.0f},
        {"exponential", true, FogMode::Exponential, 0.01f, 0.0f, 0.0f, 100.0f, 1.0f - std::exp(-1.0f)},
        {"exponential squared", true, FogMode::ExponentialSquared, 0.01f, 0.0f, 0.0f, 50.0f, 1.0f - std::exp(-0.25f)},
        {"at the eye", true, FogMode::Exponential, 0.5f, 0.0f, 0.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        // A new object each time, so no setting carries over from the case before.
        RenderSettings s;
        s.fog = c.fog;
        s.fogMode = c.mode;
        s.fogDensity = c.density;
        s.fogStartDistance = c.start;
        s.fogEndDistance = c.end;
        EXPECT_NEAR(s.FogAmount(c.distance), c.expected, 1e-5f) << c.name;
    }
}

// Pure red, green and blue for sky, equator and ground make the share of each readable straight
// from the result.
TEST(RenderSettingsTest, AmbientBlendsThreeColoursByFacingOrUsesTheFlatOne) {
    RenderSettings s;
    s.ambientSkyColor = Color(1.0f, 0.0f, 0.0f);
    s.ambientEquatorColor = Color(0.0f, 1.0f, 0.0f);
    s.ambientGroundColor = Color(0.0f, 0.0f, 1.0f);
    s.ambientLight = Color(0.2f, 0.2f, 0.2f);
    s.ambientIntensity = 1.0f;
    struct Case {
        AmbientMode mode;
        float up;
        Color expected;
    };
    // An up value of 0.5 is half way from equator to sky, giving half green and half red. A value
    // of 3 is clamped to 1, and the flat mode ignores the facing.
    const Case cases[] = {
        {AmbientMode::Trilight, 1.0f, {1.0f, 0.0f, 0.0f}},  {AmbientMode::Trilight, 0.0f, {0.0f, 1.0f, 0.0f}},
        {AmbientMode::Trilight, -1.0f, {0.0f, 0.0f, 1.0f}}, {AmbientMode::Trilight, 0.5f, {0.5f, 0.5f, 0.0f}},
        {AmbientMode::Trilight, 3.0f, {1.0f, 0.0f, 0.0f}},  {AmbientMode::Flat, -1.0f, {0.2f, 0.2f, 0.2f}},
    };
    for (const Case& c : cases) {
        s.ambientMode = c.mode;
        EXPECT_EQ(s.AmbientFor(c.up), c.expected) << "up " << c.up;
    }
    s.ambientIntensity = 2.0f;
    s.ambientMode = AmbientMode::Flat;
    // Intensity 2 doubles each channel of the flat colour from 0.2 to 0.4, while alpha is still 1.
    EXPECT_EQ(s.AmbientFor(0.0f), Color(0.4f, 0.4f, 0.4f, 1.0f));
}

// Current() is shared by the whole process, so the Reset also keeps these changes away from later
// tests.
TEST(RenderSettingsTest, ResetPutsTheCurrentSettingsBack) {
    RenderSettings::Current().fog = true;
    RenderSettings::Current().fogColor = Color::red();
    RenderSettings::Reset();
    EXPECT_FALSE(RenderSettings::Current().fog);
    // Compared with a newly made object, so the test holds even if the default colour changes.
    EXPECT_EQ(RenderSettings::Current().fogColor, RenderSettings{}.fogColor);
}

// The result is the object's size as a share of the view's height at that distance.
TEST(LODGroupTest, RelativeHeightShrinksWithDistance) {
    struct Case {
        float size, distance, fov;
        bool ortho;
        float orthoSize, expected;
    };
    // Half the 60 degree field of view. The visible height at distance d is 2 * d * tan(30).
    const float t30 = std::tan(30.0f * 3.14159265f / 180.0f);
    // Size 2 at distance 10 gives 2 / (20 * 0.577), about 0.173. At 90 degrees the tangent is 1,
    // so size 1 gives 1 / 20. Distance 0 would divide by zero and counts as 1. In the orthographic
    // case the view is 2 * 5 = 10 high, so size 2 gives 0.2.
    const Case cases[] = {
        {1.0f, 1.0f, 60.0f, false, 0.0f, 1.0f / (2.0f * t30)},
        {1.0f, 10.0f, 60.0f, false, 0.0f, 1.0f / (20.0f * t30)},
        {2.0f, 10.0f, 60.0f, false, 0.0f, 2.0f / (20.0f * t30)},
        {1.0f, 10.0f, 90.0f, false, 0.0f, 1.0f / 20.0f},
        {1.0f, 0.0f, 60.0f, false, 0.0f, 1.0f},  // at the eye it fills the screen
        {2.0f, 99.0f, 60.0f, true, 5.0f, 0.2f},  // orthographic: distance does not matter
    };
    for (const Case& c : cases)
        EXPECT_NEAR(LODGroup::RelativeHeight(c.size, c.distance, c.fov, c.ortho, c.orthoSize), c.expected, 1e-4f)
            << "size " << c.size << " distance " << c.distance;
}

// Levels are tried from the most detailed on, and the first whose height is reached wins. The
// thresholds here fall from one level to the next.
TEST(LODGroupTest, LevelForPicksTheFirstLevelReachedOrCulls) {
    LODGroup group;
    group.lods.resize(3);
    group.lods[0].screenRelativeTransitionHeight = 0.6f;
    group.lods[1].screenRelativeTransitionHeight = 0.3f;
    group.lods[2].screenRelativeTransitionHeight = 0.1f;
    // Thresholds are inclusive: exactly 0.6 is still level 0 and 0.59 is level 1. Below the last
    // one, 0.1, the answer is -1, meaning nothing is drawn.
    const std::pair<float, int> cases[] = {{1.0f, 0}, {0.6f, 0}, {0.59f, 1},  {0.3f, 1},
                                           {0.2f, 2}, {0.1f, 2}, {0.09f, -1}, {0.0f, -1}};
    for (const auto& [height, level] : cases) EXPECT_EQ(group.LevelFor(height), level) << "height " << height;
    // A group without levels gives -1 as well, so callers must check before using the result as an
    // index.
    EXPECT_EQ(LODGroup{}.LevelFor(0.5f), -1);
}

// A number that was never set reads as 0, so only HasProperty can tell it from one set to 0.
TEST(MaterialTest, NamedNumbersAreSetOnceAndReadBack) {
    Material m;
    EXPECT_FALSE(m.HasProperty(Material::kOffsetProperty));
    EXPECT_EQ(m.GetFloat(Material::kOffsetProperty), 0.0f);
    m.SetFloat(Material::kOffsetProperty, 0.25f);
    m.SetFloat(Material::kOffsetProperty, -1.5f);
    m.SetFloat(Material::kBlendProperty, 1.0f);
    // The literal names pin down the constants: kOffsetProperty is "_Offset" and kBlendProperty is
    // "_LerpValue".
    EXPECT_TRUE(m.HasProperty("_Offset"));
    EXPECT_EQ(m.GetFloat("_Offset"), -1.5f);
    EXPECT_EQ(m.GetFloat("_LerpValue"), 1.0f);
    // Three calls but two entries: setting _Offset again replaces its value instead of adding a
    // second one.
    EXPECT_EQ(m.floats.size(), 2u);
    EXPECT_FALSE(m.HasProperty("_offset"));  // names are exact
}

TEST(RenderTextureTest, SizesAndDepthAreKeptSane) {
    struct Case {
        int width, height, depth;
        int expectedWidth, expectedHeight, expectedDepth;
    };
    // Width and height are at least 1. Depth is rounded up to the next of 16, 24 and 32, so 12
    // becomes 16 and 20 becomes 24; 99 is cut to 32, and 0 stays 0.
    const Case cases[] = {
        {342, 256, 32, 342, 256, 32}, {0, -5, 24, 1, 1, 24}, {8, 8, 0, 8, 8, 0},
        {8, 8, 12, 8, 8, 16},         {8, 8, 20, 8, 8, 24},  {8, 8, 99, 8, 8, 32},
    };
    for (const Case& c : cases) {
        RenderTexture t(c.width, c.height, c.depth);
        EXPECT_EQ(t.Width(), c.expectedWidth);
        EXPECT_EQ(t.Height(), c.expectedHeight);
        EXPECT_EQ(t.DepthBits(), c.expectedDepth) << "asked " << c.depth;
    }
    RenderTexture t(4, 4);
    // Resizing must change the version, so that whoever remembered the old number can notice. Only
    // the difference matters, not its direction.
    const auto before = t.Version();
    t.Resize(8, 8);
    EXPECT_NE(t.Version(), before);
}

TEST(Texture2DTest, EveryTextureHasItsOwnId) {
    auto a = std::make_unique<Texture2D>(2, 2);
    const auto first = a->Id();
    // Freed before the second texture is made, so an id derived from the address could repeat
    // here.
    a.reset();
    auto b = std::make_unique<Texture2D>(2, 2);  // may reuse a's memory, never its id
    EXPECT_NE(b->Id(), first);
    EXPECT_NE(Texture2D().Id(), Texture2D().Id());
}

// The quality level is shared by the whole process. The test expects to start at the highest
// level, and puts the level back at the end for the tests that follow.
TEST(QualitySettingsTest, LevelsAreClampedAndScaleTheLodBias) {
    const int before = QualitySettings::GetQualityLevel();
    EXPECT_EQ(before, static_cast<int>(QualitySettings::Levels().size()) - 1);
    EXPECT_EQ(QualitySettings::LodBias(), 1.0f);
    // Out-of-range levels go to the nearest end: -3 becomes 0 and 99 becomes the last level.
    QualitySettings::SetQualityLevel(-3);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
    // The lowest level must shrink the bias below the 1.0 seen at the highest one.
    EXPECT_LT(QualitySettings::LodBias(), 1.0f);
    QualitySettings::SetQualityLevel(99);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), static_cast<int>(QualitySettings::Levels().size()) - 1);
    QualitySettings::SetQualityLevel(before);
}

TEST(GraphicsClassesTest, DataFilesCanNameEveryGraphicsClass) {
    // Has to run before the lookups, since they search only what has been registered.
    GraphicsClasses::Register();
    for (const char* name : {"Camera", "Material", "Texture2D", "MeshFilter", "MeshRenderer", "Light", "LODGroup",
                             "ParticleSystemRenderer", "RenderTexture"})
        EXPECT_NE(ClassRegistry::Find(name), nullptr) << name;
    // Saved fields are listed, so a scene can set them.
    const ClassInfo* light = ClassRegistry::Find("Light");
    ASSERT_NE(light, nullptr);
    EXPECT_NE(light->FindField("range"), nullptr);
    EXPECT_NE(ClassRegistry::Find("Material")->FindField("floats"), nullptr);
}

}  // namespace
}  // namespace engine
