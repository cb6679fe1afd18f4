/*
 * Scales a rectangle by a factor that depends on the aspect ratio of the camera's view. Awake
 * stores the camera and the authored scale, and Start multiplies that scale by the result of
 * ScaleFor, so Awake has to run first.
 */
#include "ui/ScaleBasedOnAspectRatio.h"

#include "engine/graphics/Camera.h"
#include "engine/math/Mathf.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiScreen.h"

void ScaleBasedOnAspectRatio::Describe(engine::Fields<ScaleBasedOnAspectRatio>& f) {
    f("rectTransformToScale", &ScaleBasedOnAspectRatio::rectTransformToScale);
    f("minScale", &ScaleBasedOnAspectRatio::minScale);
    f("maxScale", &ScaleBasedOnAspectRatio::maxScale);
    f("minScaleAspect", &ScaleBasedOnAspectRatio::minScaleAspect);
    f("maxScaleAspect", &ScaleBasedOnAspectRatio::maxScaleAspect);
}

float ScaleBasedOnAspectRatio::ScaleFor(float aspect) const {
    const float span = maxScaleAspect - minScaleAspect;
    // With the default limits an aspect of 1.778 gives t of about 0.49 and a scale of about 1.25.
    // Without a positive span the division is avoided and the scale steps from minimum to maximum
    // at maxScaleAspect.
    const float t = span > 0 ? engine::Mathf::Clamp01((aspect - minScaleAspect) / span) : (aspect >= maxScaleAspect);
    return minScale + (maxScale - minScale) * t;
}

void ScaleBasedOnAspectRatio::Awake() {
    mainCam = engine::Camera::main();
    if (engine::RectTransform* rt = rectTransformToScale.Get()) originalScale = rt->transform().LocalScale();
}

void ScaleBasedOnAspectRatio::Start() {
    engine::RectTransform* rt = rectTransformToScale.Get();
    if (!rt) return;
    // The camera's part of the screen; the whole screen without a camera.
    engine::Vector2 size = engine::UiScreen::Size();
    if (const engine::Camera* cam = mainCam.Get()) size = {size.x * cam->rect.width, size.y * cam->rect.height};
    const float aspect = size.y > 0 ? size.x / size.y : 1.0f;
    rt->transform().SetLocalScale(originalScale * ScaleFor(aspect));
}
