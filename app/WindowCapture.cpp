/*
 * Lets the game render a camera into a texture, write a picture as PNG and ask for a copy of the
 * screen. Screen requests queue up until FrameDrawn, which reads the screen once and hands the
 * same picture to all who waited.
 */
#include "app/WindowCapture.h"

#include "engine/graphics/Camera.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/render/GlWindow.h"
#include "engine/render/PngFile.h"
#include "engine/runtime/Log.h"
#include "engine/scene/World.h"

namespace app {

WindowCapture::WindowCapture(engine::GlWindow& window, engine::World& world) : window_(window), world_(world) {
    Instance = this;
}

WindowCapture::~WindowCapture() {
    // A newer capture may have taken the slot since; its pointer must stay.
    if (Instance == this) Instance = nullptr;
}

bool WindowCapture::RenderCamera(engine::Camera& camera, engine::Texture2D& out, std::string& error) {
    const engine::RenderTexture* target = camera.targetTexture.Get();
    if (!target) {
        error = "the camera has no target texture";
        return false;
    }
    engine::Renderer& renderer = window_.GetRenderer();
    renderer.RenderCamera(world_, camera);
    if (!renderer.ReadPixels(*target, out)) {
        error = "the camera's picture could not be read back";
        return false;
    }
    return true;
}

void WindowCapture::CaptureScreen(ScreenCallback done) {
    // An empty callback is dropped here because FrameDrawn calls them unchecked.
    if (done) waiting_.push_back(std::move(done));
}

bool WindowCapture::WritePng(const std::string& path, const engine::Texture2D& picture, std::string& error) {
    return engine::PngFile::Write(path, picture, error);
}

void WindowCapture::FrameDrawn() {
    if (waiting_.empty()) return;
    // Taken out first: a callback may ask for the next frame.
    serving_.swap(waiting_);
    if (window_.GetRenderer().ReadScreen(screen_)) {
        for (ScreenCallback& done : serving_) done(screen_);
    } else {
        engine::Log::Error("The screen could not be read back for a screenshot");
    }
    // Emptied so that Waiting turns false and the next swap gives waiting_ an empty list.
    serving_.clear();
}

}  // namespace app
