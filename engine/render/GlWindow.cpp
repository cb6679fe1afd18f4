/*
 * Opens an SDL window with an OpenGL context and a renderer, turns its events into application
 * focus and pause, and presents finished frames. Open builds in a fixed order: SDL, window,
 * context, renderer; the destructor undoes it in reverse. The object is created early, so a step
 * that fails only sets the error and returns, and the destructor clears up what was already made.
 * After that, a frame loop calls PumpEvents until it returns false and Swap once a frame is drawn.
 */
#include "engine/render/GlWindow.h"

#include <SDL.h>

#include "engine/runtime/Application.h"

namespace engine {

std::unique_ptr<GlWindow> GlWindow::Open(const std::string& title, int width, int height, std::string& error,
                                         bool visible) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    // Made only after SDL's start succeeded, so the destructor's SDL_QuitSubSystem has a matching
    // start on each path.
    std::unique_ptr<GlWindow> w(new GlWindow());
    // SDL reads these attributes while creating the window and its context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | (visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN);
    w->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!w->window_) {
        error = SDL_GetError();
        return nullptr;
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GL_MakeCurrent(w->window_, w->context_);
    w->renderer_ = std::make_unique<Renderer>();
    if (!w->renderer_->Init(error)) return nullptr;
    return w;
}

// Also runs for a window that Open gave up on, where the renderer, context or window may still be
// null.
GlWindow::~GlWindow() {
    renderer_.reset();  // its GL objects go while the context still lives
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    // The last user of SDL lets it release what it holds process-wide.
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

bool GlWindow::PumpEvents() {
    SDL_Event e;
    bool open = true;
    while (SDL_PollEvent(&e)) {
        if (hook_) hook_(e);
        // A quit does not end the loop: the rest of the queue is still drained, so the hook and
        // the focus reports miss nothing.
        if (e.type == SDL_QUIT) open = false;
        if (e.type != SDL_WINDOWEVENT) continue;
        switch (e.window.event) {
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                Application::ReportFocus(true);
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                Application::ReportFocus(false);
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
                Application::ReportPause(true);
                break;
            case SDL_WINDOWEVENT_RESTORED:
                Application::ReportPause(false);
                break;
            default:
                break;
        }
    }
    return open;
}

void GlWindow::Swap() {
    // Off unless asked for: the game paces itself, and waiting for the
    // display would halve the rate of frames that just miss it.
    const int wanted = Application::VSyncCount() > 0 ? 1 : 0;
    // The interval starts at -1, which matches neither 0 nor 1, so the first frame sets it; later
    // frames call SDL only on a change. A count of 2 still gives interval 1.
    if (wanted != swapInterval_) {
        SDL_GL_SetSwapInterval(wanted);
        swapInterval_ = wanted;
    }
    SDL_GL_SwapWindow(window_);
}

int GlWindow::DrawableWidth() const {
    int w = 0, h = 0;
    // Asked anew on each call because the user can resize the window.
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}

int GlWindow::DrawableHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

}  // namespace engine
