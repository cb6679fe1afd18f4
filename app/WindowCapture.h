#pragma once

#include <string>
#include <vector>

#include "core/IRenderCapture.h"
#include "engine/graphics/Texture2D.h"

namespace engine {
class GlWindow;
class World;
}  // namespace engine

namespace app {

/// The window's renderer as the game core asks for it (IRenderCapture): it
/// fills the slot while it lives. Screens asked for are read back after the
/// session draws a frame, before the window shows it.
class WindowCapture final : public IRenderCapture {
public:
    WindowCapture(engine::GlWindow& window, engine::World& world);
    ~WindowCapture();
    WindowCapture(const WindowCapture&) = delete;
    WindowCapture& operator=(const WindowCapture&) = delete;

    bool RenderCamera(engine::Camera& camera, engine::Texture2D& out, std::string& error) override;
    void CaptureScreen(ScreenCallback done) override;
    bool WritePng(const std::string& path, const engine::Texture2D& picture, std::string& error) override;

    /// Hands the drawn frame to whoever asked since the last one.
    void FrameDrawn();
    /// Someone waits for the next drawn frame.
    bool Waiting() const { return !waiting_.empty() || !serving_.empty(); }

private:
    engine::GlWindow& window_;
    engine::World& world_;
    std::vector<ScreenCallback> waiting_;
    std::vector<ScreenCallback> serving_;
    engine::Texture2D screen_;
};

}  // namespace app
