/*
 * Opens an SDL window with its renderer, passes window events on to the application and paints a
 * plain frame. Only a fully built object leaves Open, so PumpEvents and Present use the handles
 * without checking them.
 */
#include "app/DesktopWindow.h"

#include <SDL.h>

#include "engine/runtime/Application.h"

namespace app {

std::unique_ptr<DesktopWindow> DesktopWindow::Open(const std::string& title, int width, int height,
                                                   std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    // From here the object owns the SDL subsystems too, so each early return below releases them
    // through the destructor. When the initialisation above fails, no object exists and nothing is
    // released.
    std::unique_ptr<DesktopWindow> w(new DesktopWindow());
    w->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                  SDL_WINDOW_RESIZABLE);
    if (!w->window_) {
        error = SDL_GetError();
        return nullptr;
    }
    w->renderer_ = SDL_CreateRenderer(w->window_, -1, 0);
    if (!w->renderer_) {
        error = SDL_GetError();
        return nullptr;
    }
    return w;
}

DesktopWindow::~DesktopWindow() {
    // The renderer goes before the window it draws to. Either pointer may be null when Open
    // stopped halfway.
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool DesktopWindow::PumpEvents() {
    SDL_Event e;
    bool open = true;
    while (SDL_PollEvent(&e)) {
        // A quit only clears the flag; the loop still drains the queue, so focus and pause changes
        // queued behind it are reported.
        if (e.type == SDL_QUIT) open = false;
        if (e.type != SDL_WINDOWEVENT) continue;
        switch (e.window.event) {
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                engine::Application::ReportFocus(true);
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                engine::Application::ReportFocus(false);
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
                engine::Application::ReportPause(true);
                break;
            case SDL_WINDOWEVENT_RESTORED:
                engine::Application::ReportPause(false);
                break;
            default:
                break;
        }
    }
    return open;
}

void DesktopWindow::Present() {
    // A plain sky until the renderer draws the world.
    SDL_SetRenderDrawColor(renderer_, 120, 180, 230, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderPresent(renderer_);
}

}  // namespace app
