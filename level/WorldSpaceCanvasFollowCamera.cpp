/*
 * Keeps a panel at a chosen point of the screen by moving it through the world. ScreenPoint turns
 * the authored offsets into pixels and a depth; LateUpdate converts that to a world point through
 * the main camera and moves and turns the panel part of the way there. The camera is looked up
 * once in Start, and without it the panel stays where it is.
 */
#include "level/WorldSpaceCanvasFollowCamera.h"

#include "engine/graphics/Camera.h"
#include "engine/math/Quaternion.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiScreen.h"

void WorldSpaceCanvasFollowCamera::Describe(engine::Fields<WorldSpaceCanvasFollowCamera>& f) {
    f("rotationOffset", &WorldSpaceCanvasFollowCamera::rotationOffset);
    f("positionOffset", &WorldSpaceCanvasFollowCamera::positionOffset);
    f("relativePositionOffset", &WorldSpaceCanvasFollowCamera::relativePositionOffset);
    f("anchorToLeftSideOfScreen", &WorldSpaceCanvasFollowCamera::anchorToLeftSideOfScreen);
    f("useRelativePositionOffset", &WorldSpaceCanvasFollowCamera::useRelativePositionOffset);
}

void WorldSpaceCanvasFollowCamera::Start() {
    mainCam = engine::Camera::main();
    rectTransform = gameObject().GetComponent<engine::RectTransform>();
}

engine::Vector3 WorldSpaceCanvasFollowCamera::ScreenPoint() const {
    const engine::Rect safe = engine::UiScreen::SafeArea();
    const float w = safe.width;
    const float h = safe.height;
    const float fromRight = anchorToLeftSideOfScreen ? 0.0f : w;
    // Offsets count from the top edge, and from the right unless the left anchor is set, so
    // negative values move inward. In a 1000 by 500 safe area a relative offset of (-0.1, -0.2)
    // gives (900, 400); absolute offsets of (-100, -100) give the same point.
    if (useRelativePositionOffset) {
        return {relativePositionOffset.x * w + fromRight, relativePositionOffset.y * h + h,
                relativePositionOffset.z + kExtraDepth};
    }
    return {positionOffset.x + fromRight, h + positionOffset.y, positionOffset.z + kExtraDepth};
}

void WorldSpaceCanvasFollowCamera::LateUpdate() {
    if (!mainCam) return;
    const engine::Vector3 screen = ScreenPoint();
    const engine::Vector2 size = engine::UiScreen::Size();
    // Both sizes are divisors below, so an empty screen skips the frame.
    if (size.x <= 0 || size.y <= 0) return;
    const engine::Vector3 world =
        mainCam->ViewportToWorldPoint({screen.x / size.x, screen.y / size.y, screen.z}, size.x / size.y);
    engine::Transform& t = transform();
    // Half of the remaining gap closes on each call: 8 units become 4, then 2, then 1. The step is
    // not scaled by frame time, so a higher frame rate catches up sooner.
    t.SetPosition(engine::Vector3::LerpUnclamped(t.Position(), world, kFollowShare));
    const engine::Quaternion aim = engine::Quaternion::Euler(mainCam->transform().EulerAngles() + rotationOffset);
    t.SetRotation(engine::Quaternion::Slerp(t.Rotation(), aim, kFollowShare));
}
