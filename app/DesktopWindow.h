#pragma once

#include <memory>
#include <string>

struct SDL_Window;
struct SDL_Renderer;

namespace app {

/// The game's window on a desktop. It reports focus and minimising to the
/// application as focus and pause, and closing as quit.
class DesktopWindow {
public:
    /// Null with a message when there is no display to open a window on.
    static std::unique_ptr<DesktopWindow> Open(const std::string& title, int width, int height, std::string& error);
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    /// Handles pending window events; false once the window was closed.
    bool PumpEvents();
    /// Shows the frame.
    void Present();

private:
    DesktopWindow() = default;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

}  // namespace app
