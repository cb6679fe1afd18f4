/*
 * Checks the small moving parts of a level's scenery against exact positions, material values and
 * rotations. The tests build their objects in the level fixture's world, set the component's
 * fields, step frames and read the result back from the transform or the material. The window test
 * also depends on the level's game state, and the panel and sign tests on a camera tagged
 * MainCamera. The sign's listener is checked by counting what is registered with the scene loader,
 * and the coin by comparing it with a twin that is turned by hand.
 */
#include <gtest/gtest.h>
#include <memory>

#include "LevelFixture.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Material.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UiScreen.h"
#include "level/CarWindowMaterialOffsetter.h"
#include "level/Coin.h"
#include "level/ParallaxMovement.h"
#include "level/RotateTowardsCamera.h"
#include "level/WorldSpaceCanvasFollowCamera.h"

namespace {

using engine::GameObject;
using engine::Vector3;

using DecorTest = leveltest::LevelFixture;

// Only x follows: the target's 100 times 0.5 gives 50, while the layer keeps its own height of 12
// and depth of 400 although the target also moved in y and z.
TEST_F(DecorTest, ParallaxLayerFollowsItsTargetByTheFactor) {
    GameObject* target = GameObject::Create("Camera");
    GameObject* layer = GameObject::Create("Hills");
    layer->transform().SetPosition({0, 12, 400});
    auto* parallax = layer->AddComponent<ParallaxMovement>();
    parallax->target = &target->transform();
    parallax->multiplier = 0.5f;
    target->transform().SetPosition({100, 3, 7});
    Frames(1);
    EXPECT_EQ(layer->transform().Position(), Vector3(50, 12, 400));
}

TEST_F(DecorTest, WindowReflectionScrollsOnlyDuringARun) {
    GameObject* glass = GameObject::Create("Glass");
    auto* offsetter = glass->AddComponent<CarWindowMaterialOffsetter>();
    auto material = std::make_shared<engine::Material>();
    offsetter->material.Set(material);
    struct Row {
        GameState state;
        float x;
        float offset;
    };
    // The rows run in order on one glass and one material. The -1 expected at x = 60 is therefore
    // what the running frame at x = 20 left behind; after the end of the game the material is not
    // written again.
    for (const Row r :
         {Row{GameState::NotStarted, 40, 0}, Row{GameState::Running, 20, -1}, Row{GameState::GameOver, 60, -1}}) {
        level->gameState = r.state;
        glass->transform().SetPosition({r.x, 0, 0});
        Frames(1);
        EXPECT_FLOAT_EQ(material->GetFloat(engine::Material::kOffsetProperty), r.offset) << r.x;
    }
}

TEST_F(DecorTest, PinnedPanelSitsUnderItsScreenPoint) {
    engine::UiScreen::SetSize(1920, 1080);
    GameObject* camObject = GameObject::Create("Main Camera");
    camObject->SetTag("MainCamera");
    auto* camera = camObject->AddComponent<engine::Camera>();
    camera->fieldOfView = 60;
    GameObject* panel = GameObject::Create("Panel");
    auto* pin = panel->AddComponent<WorldSpaceCanvasFollowCamera>();
    pin->positionOffset = Vector3(-100, -50, 10);
    // The offset counts from the far corner of the screen: 1920 - 100 = 1820 and 1080 - 50 = 1030.
    // The depth is the offset's 10 plus 5 from the component.
    EXPECT_EQ(pin->ScreenPoint(), Vector3(1820, 1030, 15));
    // Thirty halvings leave about a billionth of the starting gap, far below the tolerances that
    // follow.
    Frames(30);  // halfway each frame: there by now
    // Viewport coordinates run from 0 to 1, so they are multiplied by the screen size to get back
    // to pixels.
    const Vector3 view = camera->WorldToViewportPoint(panel->transform().Position(), 1920.0f / 1080.0f);
    EXPECT_NEAR(view.x * 1920, 1820, 0.05f);
    EXPECT_NEAR(view.y * 1080, 1030, 0.05f);
    EXPECT_NEAR(view.z, 15, 1e-3f);
    // The screen size is shared by the whole process, so it is put back for the tests that come
    // after.
    engine::UiScreen::Reset();
}

TEST_F(DecorTest, SignDropsItsSceneLoadListenerWhenSwitchedOffOrGone) {
    GameObject* sign = GameObject::Create("Sign");
    auto* face = sign->AddComponent<RotateTowardsCamera>();
    EXPECT_TRUE(face->ListensForSceneLoads());
    // The count is taken while the sign listens, and the checks are relative to it, so other
    // listeners in the world do not matter. Switching the sign on again must bring back exactly
    // this number, not one more.
    const std::size_t listening = world->Scenes().OnSceneLoaded().ListenerCount();
    face->SetEnabled(false);
    EXPECT_FALSE(face->ListensForSceneLoads());
    EXPECT_EQ(world->Scenes().OnSceneLoaded().ListenerCount(), listening - 1);
    face->SetEnabled(true);
    EXPECT_EQ(world->Scenes().OnSceneLoaded().ListenerCount(), listening);
    world->Destroy(sign);
    Frames(1);
    // The sign may be gone by now, so the check asks the scene manager and no longer touches face.
    EXPECT_EQ(world->Scenes().OnSceneLoaded().ListenerCount(), listening - 1);
}

TEST_F(DecorTest, SignTakesTheCamerasRotation) {
    GameObject* camObject = GameObject::Create("Main Camera");
    camObject->SetTag("MainCamera");
    camObject->AddComponent<engine::Camera>();
    camObject->transform().SetEulerAngles({10, 30, 0});
    GameObject* sign = GameObject::Create("Sign");
    sign->AddComponent<RotateTowardsCamera>();
    Frames(1);
    // The sign copies the camera's rotation; it does not turn to look at the camera's position.
    EXPECT_NEAR(engine::Quaternion::Angle(sign->transform().Rotation(), camObject->transform().Rotation()), 0, 1e-3f);
}

}  // namespace

TEST_F(DecorTest, ACoinTurnsAsRotateAboutTheWorldAxesWouldAsItsAnglesChange) {
    // Under a turned parent, so that the turn goes through the parent's rotation.
    GameObject* holder = GameObject::Create("Holder");
    holder->transform().SetRotation(engine::Quaternion::Euler(0, 30, 10));
    GameObject* coinObject = GameObject::Create("Coin");
    coinObject->transform().SetParent(&holder->transform(), false);
    auto* coin = coinObject->AddComponent<Coin>();
    GameObject* twin = GameObject::Create("Twin");
    // The twin joins the same parent without keeping its world pose, so both start from the same
    // local rotation.
    twin->transform().SetParent(&holder->transform(), false);
    coin->yAngle = 3;
    // Angles repeat and then change, so a turn still held over from the previous row would show up
    // at once.
    const Vector3 angles[] = {{0, 3, 0}, {0, 3, 0}, {1.5f, -2, 0}, {1.5f, -2, 0}, {0, 0, 7}};
    for (const Vector3& a : angles) {
        coin->xAngle = a.x;
        coin->yAngle = a.y;
        coin->zAngle = a.z;
        Frames(1);
        // The twin turns once for each frame of the coin, and small rounding differences would add
        // up over the five steps.
        twin->transform().Rotate(a, engine::Space::World);
        const engine::Quaternion got = coinObject->transform().LocalRotation();
        const engine::Quaternion want = twin->transform().LocalRotation();
        // The same numbers, not near ones: a level's coins must spin as they did.
        EXPECT_EQ(got.x, want.x);
        EXPECT_EQ(got.y, want.y);
        EXPECT_EQ(got.z, want.z);
        EXPECT_EQ(got.w, want.w);
    }
}
