/*
 * Checks what gives a level its air: fog zones, atmosphere, sky backdrop, time of day and lights.
 * EnvironmentTest puts a tagged camera and the global render settings into a known state, and the
 * sky and clock fixtures build on it. Fades advance with simulated frames of 1/60 s, while the
 * backdrop and the clock follow the player's car, so tests either step time or move the car and
 * then run a frame. Several tests also end or undo an effect and check that the earlier values
 * return. The last one runs fog, sky and clock together and counts allocations.
 */
#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include "LevelFixture.h"
#include "core/GameManager.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/MeshFilter.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/RenderSettings.h"
#include "engine/scene/AssetRef.h"
#include "level/Curve.h"
#include "level/FogChanger.h"
#include "level/FogParameters.h"
#include "level/LevelLight.h"
#include "level/LightingAdjust.h"
#include "level/SkyboxManager.h"
#include "level/TimeController.h"
#include "support/CountingAllocator.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::RenderSettings;
using engine::Vector3;

// Alpha is not compared, so a wrong alpha would go unnoticed here.
void ExpectColor(const Color& actual, const Color& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.r, expected.r, tolerance);
    EXPECT_NEAR(actual.g, expected.g, tolerance);
    EXPECT_NEAR(actual.b, expected.b, tolerance);
}

class EnvironmentTest : public leveltest::LevelFixture {
protected:
    EnvironmentTest() {
        GameObject* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        camera = cam->AddComponent<engine::Camera>();
        // Camera and fog start from the same black, so a later check can tell whether a fade has
        // touched the background.
        camera->backgroundColor = kStartColor;
        // Render settings are global, so the fields that the fades start from are set afresh for
        // each test.
        RenderSettings& rs = RenderSettings::Current();
        rs.fog = true;
        rs.fogMode = engine::FogMode::Linear;
        rs.fogColor = kStartColor;
        rs.fogStartDistance = 10;
        rs.fogEndDistance = 100;
    }

    // The fields are set before the first frame, so the zone starts up with them. With a fade of
    // one second and InQuad easing, the blend after t seconds is t squared.
    FogChanger* Zone() {
        auto* zone = GameObject::Create("FogZone")->AddComponent<FogChanger>();
        zone->fogColor = kZoneColor;
        zone->startDistance = 50;
        zone->endDistance = 200;
        zone->transitionTimeInSeconds = 1;
        zone->Easing = engine::Ease::InQuad;
        Frames(1);
        return zone;
    }

    // From black, each colour channel of a blend is simply the fraction times the zone's channel,
    // which keeps the expected values easy to work out.
    static constexpr Color kStartColor{0, 0, 0, 1};
    static constexpr Color kZoneColor{1, 0.8f, 0.4f, 1};
    engine::Camera* camera = nullptr;
};

TEST_F(EnvironmentTest, FogZoneFadesInAlongItsCurveAndSetsTheBackgroundAtTheEnd) {
    FogChanger* zone = Zone();
    zone->CarEntered();
    Seconds(0.5);
    const RenderSettings& rs = RenderSettings::Current();
    // Half a second in, the blend is 0.5 squared, or 0.25: red 0.25, green 0.25 * 0.8 = 0.2 and
    // blue 0.25 * 0.4 = 0.1. The distances follow to 20 and 125.
    ExpectColor(rs.fogColor, {0.25f, 0.2f, 0.1f, 1});
    EXPECT_NEAR(rs.fogStartDistance, 10 + 0.25f * 40, 1e-3f);
    EXPECT_NEAR(rs.fogEndDistance, 100 + 0.25f * 100, 1e-3f);
    ExpectColor(camera->backgroundColor, kStartColor);  // only at the end of a fade

    // If this entry restarted the fade, the next half second would end at a partial blend instead
    // of the zone's full colour.
    zone->CarEntered();  // a second entry without leaving
    Seconds(0.5);
    Frames(1);  // sixty frames of 1/60 s add up to a hair under a second
    ExpectColor(rs.fogColor, kZoneColor);
    EXPECT_NEAR(rs.fogEndDistance, 200, 1e-3f);
    ExpectColor(camera->backgroundColor, kZoneColor);
}

TEST_F(EnvironmentTest, LeavingHalfwayFadesBackFromTheZoneValues) {
    FogChanger* zone = Zone();
    zone->CarEntered();
    Seconds(0.5);
    // The way back starts from the zone's full values although the fade in had reached only a
    // quarter. One frame later the blend is (1/60) squared, about 0.0003, so red stands near
    // 0.9997.
    zone->CarLeft();
    Frames(1);
    const RenderSettings& rs = RenderSettings::Current();
    // One frame into the way back: almost the zone's values, not the quarter blend.
    ExpectColor(rs.fogColor, Color::Lerp(kZoneColor, kStartColor, (1 / 60.0f) * (1 / 60.0f)));
    zone->CarLeft();  // leaving twice does not restart
    // With the frame above this makes a little more than the one second the way back needs. A
    // restart by the second CarLeft would leave it a frame short.
    Seconds(1);
    ExpectColor(rs.fogColor, kStartColor);
    EXPECT_NEAR(rs.fogStartDistance, 10, 1e-3f);
    ExpectColor(camera->backgroundColor, kStartColor);
}

TEST_F(EnvironmentTest, ReviveInAFogZonePutsTheOldFogBackAndFlashesOnce) {
    FogChanger* zone = Zone();
    // The zone's colour is now there as soon as the car enters, without a frame in between.
    zone->inTransitionImmediate = true;
    zone->CarEntered();
    ExpectColor(RenderSettings::Current().fogColor, kZoneColor);
    // The checkpoint event restores the old fog at once, again without a frame. The next frame
    // jumps back to almost the zone's colour, because the fade out begins there, and a second
    // later the old fog is back for good.
    level->OnCheckpointActivated.Invoke();
    ExpectColor(RenderSettings::Current().fogColor, kStartColor);
    // The fade back still runs once from the zone's values.
    Frames(1);
    EXPECT_GT(RenderSettings::Current().fogColor.r, 0.99f);
    Seconds(1);
    ExpectColor(RenderSettings::Current().fogColor, kStartColor);
    EXPECT_FALSE(zone->alreadyInFog);
}

TEST_F(EnvironmentTest, LevelAtmosphereSetsFogCameraAndSunAndPutsTheSunBack) {
    GameObject* sunObject = GameObject::Create(FogParameters::kSunName);
    // The test hands the component no light, so the sun's name is the only link between the two.
    auto* sun = sunObject->AddComponent<engine::Light>();
    sun->color = Color::white();
    sun->intensity = 0.85f;
    // The starting 0.2 differs from both the level's 0.25 and the brightened 0.5, so the last
    // check can tell a real restore from a leftover.
    RenderSettings::Current().ambientSkyColor = {0.2f, 0.2f, 0.2f, 1};
    GameObject* levelAir = GameObject::Create("Atmosphere");
    auto* air = levelAir->AddComponent<FogParameters>();
    air->fogColor = {0.5f, 0.6f, 0.7f, 1};
    air->fogmode = engine::FogMode::ExponentialSquared;
    air->fogdensity = 0.01f;
    air->useDefinedEnvColors = true;
    air->directionalLightColor = {1, 0.5f, 0.2f, 1};
    air->directionalLightIntensity = 1.4f;
    air->ambientSkyColor = {0.25f, 0.25f, 0.25f, 1};
    // Each stop doubles the colour, so 0.25 * 2 gives the 0.5 expected below.
    air->ambientSkyColorIntensity = 1;  // one stop brighter
    Frames(1);
    const RenderSettings& rs = RenderSettings::Current();
    EXPECT_EQ(rs.fogMode, engine::FogMode::ExponentialSquared);
    EXPECT_FLOAT_EQ(rs.fogDensity, 0.01f);
    ExpectColor(camera->backgroundColor, air->fogColor);
    EXPECT_FLOAT_EQ(sun->intensity, 1.4f);
    ExpectColor(rs.ambientSkyColor, {0.5f, 0.5f, 0.5f, 1});
    // Destroying the atmosphere object is what brings the sun and the ambient colour back; the
    // frame after it lets the destruction take effect.
    engine::World::Current().Destroy(levelAir);
    Frames(1);
    EXPECT_FLOAT_EQ(sun->intensity, 0.85f);
    ExpectColor(sun->color, Color::white());
    ExpectColor(rs.ambientSkyColor, {0.2f, 0.2f, 0.2f, 1});
}

// ---- the sky backdrop -----------------------------------------------------

class SkyboxTest : public EnvironmentTest {
protected:
    // The manager is given no reference to the backdrop, which it has to find by its tag. The test
    // keeps a share of the material on the renderer, so it can read the scroll offset that the
    // manager writes.
    SkyboxTest() {
        manager = GameObject::Create("SkyboxManager")->AddComponent<SkyboxManager>();
        backdrop = GameObject::Create("Backdrop");
        backdrop->SetTag(SkyboxManager::kSkyboxTag);
        backdrop->transform().SetPosition({0, 40, 300});
        backdrop->AddComponent<engine::MeshFilter>();
        auto* renderer = backdrop->AddComponent<engine::MeshRenderer>();
        material = std::make_shared<engine::Material>();
        engine::AssetRef<engine::Material> ref;
        ref.Set(material);
        renderer->sharedMaterials.push_back(ref);
    }

    SkyboxManager* manager = nullptr;
    GameObject* backdrop = nullptr;
    std::shared_ptr<engine::Material> material;
};

TEST_F(SkyboxTest, BackdropFollowsTheCarAndScrollsByItsX) {
    struct Case {
        bool curved;
        bool hasOffset;
    };
    for (const Case c : {Case{false, true}, Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(testing::Message() << "curved " << c.curved << " offset " << c.hasOffset);
        // Floats from the case before are dropped, so the case without the offset property can
        // show that the manager does not add one.
        material->floats.clear();
        if (c.hasOffset) material->SetFloat(engine::Material::kOffsetProperty, 0);
        path->Curves.clear();
        // A single Curve component in the path, with nothing set on it, is enough to make the
        // level count as curved.
        if (c.curved) path->Curves.emplace_back(root->AddComponent<Curve>());
        // The case before has moved the backdrop, so it goes back to its starting place before the
        // new level's distances are measured.
        backdrop->transform().SetPosition({0, 40, 300});
        manager->currentLoadedLevel = 1000;  // a new level
        CarController* car = Car(true, 10, 0);
        level->gameState = GameState::Running;
        // This frame measures the distances with the car at its starting place. Moving the car
        // first would measure them from (120, 6, 20) instead.
        Frames(1);
        car->transform().SetPosition({120, 6, 20});
        Frames(1);
        const Vector3 at = backdrop->transform().Position();
        EXPECT_FLOAT_EQ(at.x, 120);
        // The backdrop starts 39 above the car's height of 1, so with the car at 6 it belongs at
        // 45.
        EXPECT_FLOAT_EQ(at.y, 6 - (1 - 40));          // keeps its height to the car
        EXPECT_FLOAT_EQ(at.z, c.curved ? 320 : 300);  // straight: its own z; curved: its z distance
        EXPECT_EQ(material->HasProperty(engine::Material::kOffsetProperty), c.hasOffset);
        if (c.hasOffset) {
            // The scroll is the car's x times -0.001, here -0.12.
            EXPECT_FLOAT_EQ(material->GetFloat(engine::Material::kOffsetProperty), 120 * -0.001f);
        }
        NewRun();
    }
}

TEST_F(SkyboxTest, OffsetsAreMeasuredOncePerLevelAndTheScrollCanBeOverridden) {
    manager->currentLoadedLevel = 1000;
    material->SetFloat(engine::Material::kOffsetProperty, 0);
    CarController* car = Car(true, 0, 0);
    level->gameState = GameState::Running;
    Frames(1);
    // The stored distance is the car's height minus the backdrop's, so it is negative when the sky
    // stands higher.
    EXPECT_FLOAT_EQ(manager->skybox_y_distance, 1 - 40);
    // A respawn higher up measures nothing new.
    car->transform().SetPosition({50, 11, 0});
    // Measuring again here would give 11 - 40 = -29, and the sky would hang at a different height
    // after every respawn.
    level->OnPlayerCarSet.Invoke();
    EXPECT_FLOAT_EQ(manager->skybox_y_distance, 1 - 40);
    manager->SetSkyboxOverrided(true, 2);
    Seconds(0.5);
    // The override scrolls by time: half a second at speed 2 gives -1. The car's x of 50 would
    // have given only -0.05.
    EXPECT_NEAR(material->GetFloat(engine::Material::kOffsetProperty), -1, 1e-3f);
}

// ---- time of day ----------------------------------------------------------

class TimeOfDayTest : public EnvironmentTest {
protected:
    // Each call replaces sun, so after several clocks it is the light of the last one. The frame
    // at the end lets the clock take up its start hour before a test reads it.
    TimeController* Clock(float startHour, float sunset = 20) {
        GameObject* o = GameObject::Create("TimeController");
        sun = GameObject::Create("Sun")->AddComponent<engine::Light>();
        auto* clock = o->AddComponent<TimeController>();
        clock->timeMultiplier = 60;  // a metre is a minute
        clock->startHour = startHour;
        clock->sunriseHour = 6;
        clock->sunsetHour = sunset;
        // The two hours lie half before and half after the sunrise or sunset, so dawn runs from 5
        // to 7.
        clock->skyboxBlendTime = 2;
        clock->sunLight = sun;
        Frames(1);
        return clock;
    }
    /// Puts the car where the clock shows `hour` (a metre a minute from the start hour).
    void DriveTo(CarController* car, float startHour, float hour) {
        // This holds for a car that started at x = 0. From a start at 4:00, 5:30 lies at 1.5 * 60
        // = 90 m.
        car->transform().SetPosition({(hour - startHour) * 60, 1, 0});
        Frames(1);
    }
    engine::Light* sun = nullptr;
};

TEST_F(TimeOfDayTest, SkyBlendsToDayAtDawnAndToNightAtDusk) {
    TimeController* clock = Clock(4);
    EXPECT_FLOAT_EQ(clock->SkyBlend(), 1) << "4:00 is night";
    CarController* car = Car(true, 0);
    struct Row {
        float hour;
        float blend;
    };
    // A blend of 1 is night and 0 is day. At 5:30 a quarter of the dawn has passed, which leaves
    // 0.75. Noon still reads 0.25, because the car jumps there from 6:30 in one frame and outside
    // the two windows the blend keeps its last value. Dusk mirrors this from 19 to 21.
    for (const Row r : {Row{5.5f, 0.75f}, Row{6, 0.5f}, Row{6.5f, 0.25f}, Row{12, 0.25f}, Row{19.5f, 0.25f},
                        Row{20, 0.5f}, Row{20.5f, 0.75f}}) {
        DriveTo(car, 4, r.hour);
        EXPECT_NEAR(clock->Hour(), r.hour, 1e-3f);
        EXPECT_NEAR(clock->SkyBlend(), r.blend, 1e-3f) << r.hour << ":00";
    }
    // Driving back turns the clock back.
    DriveTo(car, 4, 6);
    EXPECT_NEAR(clock->Hour(), 6, 1e-3f);
    EXPECT_NEAR(clock->SkyBlend(), 0.5f, 1e-3f);
}

TEST_F(TimeOfDayTest, StartHourPicksTheLookAndTheSunTurnsWithTheClock) {
    EXPECT_FLOAT_EQ(Clock(22)->SkyBlend(), 1);
    EXPECT_FLOAT_EQ(Clock(12)->SkyBlend(), 0);
    // Sunset at 18 makes day and night twelve hours each, so noon is halfway through the day's 180
    // degrees, at 90, and midnight halfway through the night's, at 270. The helper's usual 20
    // would move both.
    TimeController* clock = Clock(12, 18);
    CarController* car = Car(true, 0);
    Frames(1);
    EXPECT_NEAR(clock->SunAngle(), 90, 1e-3f);
    EXPECT_NEAR(Vector3::Dot(sun->transform().Forward(), {0, -1, 0}), 1, 1e-4f) << "noon shines straight down";
    DriveTo(car, 12, 24);
    EXPECT_NEAR(clock->SunAngle(), 270, 1e-3f);
}

TEST_F(TimeOfDayTest, ReviveKeepsTheClock) {
    TimeController* clock = Clock(10);
    CarController* car = Car(true, 0);
    // Two hours after the start is 120 m down the road.
    DriveTo(car, 10, 12);
    // The revived car stands back at a checkpoint: the clock does not jump back.
    car->transform().SetPosition({30, 1, 0});
    // Without this event the car's place at 30 m would read as 10:30. The event makes the clock
    // carry on from the hour it had reached.
    level->OnPlayerCarSet.Invoke();
    Frames(1);
    EXPECT_NEAR(clock->Hour(), 12, 1e-3f);
}

// ---- lights ---------------------------------------------------------------

TEST_F(EnvironmentTest, LevelWithItsOwnSunLeavesEveryLightAsFound) {
    auto* game = GameObject::Create("GameManager")->AddComponent<GameManager>();
    std::vector<engine::Light*> lights;
    for (const char* name : {FogParameters::kSunName, "Fill Light"}) {
        GameObject* o = GameObject::Create(name);
        o->transform().SetEulerAngles({50, -30, 0});
        auto* light = o->AddComponent<engine::Light>();
        light->intensity = 0.8f;
        // The level components reach the base scene's lights through this list, so it is filled
        // before they are added.
        game->gameLights.emplace_back(o);
        lights.push_back(light);
    }
    GameObject* levelRoot = GameObject::Create("LevelLights");
    GameObject* direction = GameObject::Create("Direction");
    direction->transform().SetParent(&levelRoot->transform());
    // The lights stand at 50 degrees and this object at 20, so a rotation left over from it would
    // fail the last loop.
    direction->transform().SetEulerAngles({20, 40, 0});
    auto* adjust = levelRoot->AddComponent<LightingAdjust>();
    adjust->LightDirection = direction;
    adjust->lightIntensity = 1.3f;
    Frames(1);
    for (engine::Light* light : lights) EXPECT_FLOAT_EQ(light->intensity, 1.3f) << light->gameObject().Name();
    // The level's own sun turns the base scene's off.
    levelRoot->AddComponent<LevelLight>();
    Frames(1);
    // Only the light with the sun's name is checked for being switched off.
    EXPECT_FALSE(lights[0]->gameObject().ActiveSelf());
    // Both components sit on this object, so their changes have to be undone together: intensity,
    // angle and the switched off sun.
    engine::World::Current().Destroy(levelRoot);
    Frames(1);
    for (engine::Light* light : lights) {
        EXPECT_FLOAT_EQ(light->intensity, 0.8f) << light->gameObject().Name();
        EXPECT_NEAR(light->transform().EulerAngles().x, 50, 1e-3f) << light->gameObject().Name();
        EXPECT_TRUE(light->gameObject().ActiveSelf()) << light->gameObject().Name();
    }
}

// ---- steady frames --------------------------------------------------------

TEST_F(TimeOfDayTest, EnvironmentFramesAllocateNothing) {
    TimeController* clock = Clock(18);
    auto* manager = GameObject::Create("SkyboxManager")->AddComponent<SkyboxManager>();
    GameObject* backdrop = GameObject::Create("Backdrop");
    backdrop->SetTag(SkyboxManager::kSkyboxTag);
    backdrop->AddComponent<engine::MeshFilter>();
    auto* renderer = backdrop->AddComponent<engine::MeshRenderer>();
    auto material = std::make_shared<engine::Material>();
    // The manager scrolls only a material that already has this property, so without it the last
    // check could not pass.
    material->SetFloat(engine::Material::kOffsetProperty, 0);
    engine::AssetRef<engine::Material> ref;
    ref.Set(material);
    renderer->sharedMaterials.push_back(ref);
    // The clock and the sky manager work on the same renderer, so both are part of the
    // measurement.
    clock->skybox = renderer;
    manager->currentLoadedLevel = 1000;
    FogChanger* zone = Zone();
    // Zone sets one second, which would end the fade early. With ten, it still runs through all
    // 125 frames, about two seconds.
    zone->transitionTimeInSeconds = 10;
    CarController* car = Car(true, 0);
    level->gameState = GameState::Running;
    zone->CarEntered();
    // Allocations made while things start up fall into these frames, before the count begins.
    Frames(5);
    const long long before = test_support::AllocationCount().load();
    for (int i = 0; i < 120; ++i) {
        // A metre a frame keeps the clock and the scroll changing, so the count covers frames that
        // do real work.
        car->transform().SetPosition({static_cast<float>(i), 1, 0});
        Frames(1);
    }
    EXPECT_EQ(test_support::AllocationCount().load() - before, 0);
    // Zero allocations would prove nothing if the components stood idle, so the last two checks
    // show that fog and sky did move.
    EXPECT_GT(RenderSettings::Current().fogColor.r, 0) << "the fade ran";
    EXPECT_NE(material->GetFloat(engine::Material::kOffsetProperty), 0) << "the sky scrolled";
}

}  // namespace
