#pragma once

#include <functional>
#include <string>

namespace engine {
class Camera;
class Texture2D;
}  // namespace engine

/// What the game core asks of the window's renderer, which only the windowed
/// executable has: a camera drawn once into its target texture and read back,
/// the next drawn frame of the screen, and pictures written as PNG files. The
/// game session fills the slot while its window is open; headless it stays empty.
class IRenderCapture {
public:
    using ScreenCallback = std::function<void(const engine::Texture2D& screen)>;

    /// The window's renderer, or none.
    static inline IRenderCapture* Instance = nullptr;

    /// Draws `camera` now into its target texture and copies the pixels into
    /// `out`; false (with `error`) without a target or when the driver fails.
    virtual bool RenderCamera(engine::Camera& camera, engine::Texture2D& out, std::string& error) = 0;
    /// Calls `done` with the screen as this frame draws it, UI included, before it is shown.
    virtual void CaptureScreen(ScreenCallback done) = 0;
    /// Writes the picture as a PNG file through a temporary file and a rename.
    virtual bool WritePng(const std::string& path, const engine::Texture2D& picture, std::string& error) = 0;

protected:
    ~IRenderCapture() = default;
};
