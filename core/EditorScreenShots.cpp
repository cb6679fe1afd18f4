/*
 * Renders this object's camera off screen into a square texture and saves it as a PNG.
 * TakeScreenShot gets the picture from Screenshot, asks ScreenshotFiles for a path and writes
 * through IRenderCapture. Screenshot changes the camera for the one render and then puts its clear
 * flags, background and culling mask back.
 */
#include "core/EditorScreenShots.h"

#include <algorithm>
#include <string>

#include "core/GameLayers.h"
#include "core/IRenderCapture.h"
#include "core/ScreenshotFiles.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/Texture2D.h"
#include "engine/runtime/Log.h"
#include "engine/scene/Transform.h"

std::shared_ptr<engine::Texture2D> EditorScreenShots::Screenshot() {
    engine::Camera* camera = GetComponent<engine::Camera>();
    IRenderCapture* capture = IRenderCapture::Instance;
    if (!camera || !capture) {
        engine::Log::Warning(camera ? "EditorScreenShots: no window, so no picture"
                                    : "EditorScreenShots: no camera on " + gameObject().Name());
        return nullptr;
    }
    // The copied place and lens stay on this camera after the picture. The copy comes before the
    // settings are saved below, so what is restored later is the main camera's flags, background
    // and mask.
    if (const engine::Camera* main = engine::Camera::main(); followMainCamera && main && main != camera) {
        camera->transform().SetPositionAndRotation(main->transform().Position(), main->transform().Rotation());
        camera->fieldOfView = main->fieldOfView;
        camera->nearClipPlane = main->nearClipPlane;
        camera->farClipPlane = main->farClipPlane;
        camera->orthographic = main->orthographic;
        camera->orthographicSize = main->orthographicSize;
        camera->cullingMask = main->cullingMask;
        camera->clearFlags = main->clearFlags;
        camera->backgroundColor = main->backgroundColor;
    }
    // The multiplier is held to 1 to 8: 3 gives 1536 pixels a side, and 20 counts as 8 and gives
    // 4096.
    const int side = kSide * std::clamp(ScaleMultiplier, 1, kMaxScale);
    const engine::CameraClearFlags clearFlags = camera->clearFlags;
    const engine::Color background = camera->backgroundColor;
    const int cullingMask = camera->cullingMask;
    // Clearing to a colour with zero alpha leaves undrawn pixels transparent; the Backdrop layer's
    // bit is taken out of the mask so that it doesn't fill them.
    if (AlphaBackground) {
        camera->clearFlags = engine::CameraClearFlags::SolidColor;
        camera->backgroundColor = engine::Color(0, 0, 0, 0);
        camera->cullingMask &= ~(1 << GameLayers::Backdrop);
    }
    camera->targetTexture.Set(std::make_shared<engine::RenderTexture>(side, side, 24));
    auto picture = std::make_shared<engine::Texture2D>(side, side);
    std::string error;
    const bool drawn = capture->RenderCamera(*camera, *picture, error);
    // The camera is restored before the result is checked, so a failed render leaves it in the
    // same state as a good one.
    camera->targetTexture.Set(nullptr);
    camera->clearFlags = clearFlags;
    camera->backgroundColor = background;
    camera->cullingMask = cullingMask;
    if (!drawn) {
        engine::Log::Error("EditorScreenShots: " + error);
        return nullptr;
    }
    return picture;
}

void EditorScreenShots::TakeScreenShot() {
    const std::shared_ptr<engine::Texture2D> picture = Screenshot();
    if (!picture) return;
    const std::filesystem::path file = ScreenshotFiles::Next();
    if (file.empty()) return;
    std::string error;
    // Instance needs no null check here: Screenshot returns a picture only when it is set.
    if (!IRenderCapture::Instance->WritePng(file.string(), *picture, error)) {
        engine::Log::Error("EditorScreenShots: " + error);
        return;
    }
    engine::Log::Info("Camera picture " + file.string());
}
