#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/input/Input.h"
#include "engine/math/Vector2.h"

union SDL_Event;
struct _SDL_GameController;

namespace engine {

/// Turns SDL2 events into the Input state and the Application's focus and
/// pause. The desktop loop calls Input::BeginFrame, then Handle for every
/// polled event, then runs the frame. Works on plain event records, so it
/// needs no window (tests feed it made-up events).
///
/// Gamepads: the triggers (right minus left) and the left stick's vertical
/// give "Vertical"; the shoulder buttons (right minus left) and the left
/// stick's horizontal give "Horizontal". Small stick deflections are dropped.
class SdlInputBackend {
public:
    /// Stick deflections below this (of full travel) read as none.
    static constexpr float StickDeadZone = 0.2f;
    /// Trigger pulls below this read as none.
    static constexpr float TriggerDeadZone = 0.05f;

    SdlInputBackend() = default;
    ~SdlInputBackend();
    SdlInputBackend(const SdlInputBackend&) = delete;
    SdlInputBackend& operator=(const SdlInputBackend&) = delete;

    /// True when the event meant something to the game.
    bool Handle(const SDL_Event& event);

    /// The window's size in pixels, for flipping y and scaling touches;
    /// kept up to date by the window's resize events.
    void SetViewportSize(int width, int height);
    int ViewportWidth() const { return width_; }
    int ViewportHeight() const { return height_; }

private:
    struct Pad {
        std::int32_t id = 0;
        float leftTrigger = 0, rightTrigger = 0, stickX = 0, stickY = 0;
        bool leftShoulder = false, rightShoulder = false;
    };

    bool HandleWindow(const SDL_Event& event);
    bool HandlePad(const SDL_Event& event);
    bool HandleFinger(const SDL_Event& event);
    Pad& PadOf(std::int32_t id);
    void UpdatePadAxes() const;
    /// Let go of everything: a window that loses the keyboard never hears the releases.
    void ReleaseAll();
    Vector2 FromWindow(float x, float y) const;
    int FingerSlot(std::int64_t sdlFinger, bool claim);

    int width_ = 1280;
    int height_ = 720;
    std::vector<Pad> pads_;
    std::vector<_SDL_GameController*> opened_;
    std::array<std::int64_t, Input::MaxTouches> fingers_{};
    std::array<bool, Input::MaxTouches> fingerUsed_{};
};

}  // namespace engine
