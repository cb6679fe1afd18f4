#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/render/Renderer.h"

struct SDL_Window;
union SDL_Event;

namespace engine {

/// A desktop window with an OpenGL 3.3 core context and the renderer that
/// draws into it. It reports focus and minimising to the application as
/// focus and pause, and closing as quit.
class GlWindow {
public:
    /// Null with a message when there is no display or no OpenGL 3.3.
    /// A hidden window still renders (into render textures, or its back
    /// buffer for screenshots).
    static std::unique_ptr<GlWindow> Open(const std::string& title, int width, int height, std::string& error,
                                          bool visible = true);
    ~GlWindow();
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    /// Handles pending window events; false once the window was closed.
    /// The hook, when set, sees every event first (input, for one).
    bool PumpEvents();
    void SetEventHook(std::function<void(const SDL_Event&)> hook) { hook_ = std::move(hook); }
    /// Shows the drawn frame, waiting for the display only while the
    /// application asks for vertical sync (Application::VSyncCount).
    void Swap();
    /// The size in pixels of what is drawn into.
    int DrawableWidth() const;
    int DrawableHeight() const;
    Renderer& GetRenderer() { return *renderer_; }

private:
    GlWindow() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
    std::function<void(const SDL_Event&)> hook_;
    int swapInterval_ = -1;
};

}  // namespace engine
