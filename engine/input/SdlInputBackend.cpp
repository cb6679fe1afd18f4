/*
 * Sorts SDL events by type and turns them into calls on Input and Application. Two kinds of state
 * last between events: the slot of each finger that is down, and the latest reading of each pad's
 * controls, from which both gamepad axes are summed afresh after a change. Mouse and finger
 * positions share the stored viewport size, so it must be right before their events arrive. Losing
 * focus, being minimised or going to the background clears held input first and only then tells
 * Application.
 */
#include "engine/input/SdlInputBackend.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/runtime/Application.h"

namespace engine {
namespace {

// None stands for a key without a mapping, and Handle drops such an event before it reaches Input.
// A key added to KeyCode needs a case here to be heard.
KeyCode KeyOf(SDL_Scancode code) {
    // Scancodes, so that WASD sit where they are on any keyboard layout.
    switch (code) {
        case SDL_SCANCODE_W:
            return KeyCode::W;
        case SDL_SCANCODE_A:
            return KeyCode::A;
        case SDL_SCANCODE_S:
            return KeyCode::S;
        case SDL_SCANCODE_D:
            return KeyCode::D;
        case SDL_SCANCODE_UP:
            return KeyCode::UpArrow;
        case SDL_SCANCODE_DOWN:
            return KeyCode::DownArrow;
        case SDL_SCANCODE_LEFT:
            return KeyCode::LeftArrow;
        case SDL_SCANCODE_RIGHT:
            return KeyCode::RightArrow;
        case SDL_SCANCODE_SPACE:
            return KeyCode::Space;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            return KeyCode::Return;
        case SDL_SCANCODE_ESCAPE:
            return KeyCode::Escape;
        case SDL_SCANCODE_BACKSPACE:
            return KeyCode::Backspace;
        case SDL_SCANCODE_Q:
            return KeyCode::Q;
        case SDL_SCANCODE_Z:
            return KeyCode::Z;
        case SDL_SCANCODE_X:
            return KeyCode::X;
        case SDL_SCANCODE_B:
            return KeyCode::B;
        case SDL_SCANCODE_N:
            return KeyCode::N;
        case SDL_SCANCODE_M:
            return KeyCode::M;
        case SDL_SCANCODE_R:
            return KeyCode::R;
        default:
            return KeyCode::None;
    }
}

// SDL counts left, middle, right as 1, 2, 3 while Input counts left, right, middle as 0, 1, 2, so
// subtracting one would swap the right and middle buttons. Other buttons give -1, which Handle
// ignores.
int ButtonOf(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

// The raw range is lopsided: -32768 / 32767 falls just below -1, and the clamp cuts that off.
// Values past the dead zone are not rescaled, so a raw 6553 gives 0 and 6554 gives about 0.2 at
// once.
float Stick(Sint16 raw) {
    const float v = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
    return std::fabs(v) < SdlInputBackend::StickDeadZone ? 0.0f : v;
}

// A trigger has no negative side, so the clamp starts at 0. With a dead zone of 0.05, a raw 1638
// gives 0 and 1639 is the first to count.
float Trigger(Sint16 raw) {
    const float v = std::clamp(static_cast<float>(raw) / 32767.0f, 0.0f, 1.0f);
    return v < SdlInputBackend::TriggerDeadZone ? 0.0f : v;
}

}  // namespace

// A removal takes its handle out of opened_, so these are the pads still plugged in. SDL's
// controller subsystem must still be running here.
SdlInputBackend::~SdlInputBackend() {
    for (SDL_GameController* pad : opened_) SDL_GameControllerClose(pad);
}

void SdlInputBackend::SetViewportSize(int width, int height) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
}

// SDL measures y down from the top. At a height of 720, a y of 0 becomes 720 and a y of 700
// becomes 20.
Vector2 SdlInputBackend::FromWindow(float x, float y) const { return {x, static_cast<float>(height_) - y}; }

bool SdlInputBackend::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const KeyCode key = KeyOf(e.key.keysym.scancode);
            if (key == KeyCode::None) return false;
            Input::SetKey(key, e.type == SDL_KEYDOWN);
            return true;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // A finger on a touch screen also arrives as a mouse click; the finger events carry it.
            if (e.button.which == SDL_TOUCH_MOUSEID) return false;
            const int button = ButtonOf(e.button.button);
            if (button < 0) return false;
            Input::SetMouseButton(button, e.type == SDL_MOUSEBUTTONDOWN,
                                  FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            return true;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
            Input::SetMousePosition(FromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            return true;
        case SDL_MOUSEWHEEL:
            if (e.wheel.which == SDL_TOUCH_MOUSEID) return false;
            Input::AddMouseScroll(e.wheel.preciseY);
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            return HandleFinger(e);
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_CONTROLLERAXISMOTION:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            return HandlePad(e);
        case SDL_WINDOWEVENT:
            return HandleWindow(e);
        case SDL_APP_WILLENTERBACKGROUND:
            ReleaseAll();
            Application::ReportPause(true);
            return true;
        case SDL_APP_DIDENTERFOREGROUND:
            Application::ReportPause(false);
            return true;
        case SDL_QUIT:
            Application::Quit();
            return true;
        default:
            return false;
    }
}

bool SdlInputBackend::HandleWindow(const SDL_Event& e) {
    switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            Application::ReportFocus(true);
            return true;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            ReleaseAll();
            Application::ReportFocus(false);
            return true;
        case SDL_WINDOWEVENT_MINIMIZED:
            ReleaseAll();
            Application::ReportPause(true);
            return true;
        case SDL_WINDOWEVENT_RESTORED:
            // Also sent when a maximised window is made smaller; unpausing then changes nothing.
            Application::ReportPause(false);
            return true;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            SetViewportSize(e.window.data1, e.window.data2);
            return true;
        default:
            return false;
    }
}

// Swaps SDL's finger id for an index into fingers_, which is below MaxTouches and so never equals
// MouseFingerId. Only a finger-down claims a slot; a motion or lift without one gives -1, as does
// an eleventh finger while ten are down. Known fingers are looked up first, so a repeated down
// event keeps its slot.
int SdlInputBackend::FingerSlot(std::int64_t sdlFinger, bool claim) {
    for (std::size_t i = 0; i < fingers_.size(); ++i)
        if (fingerUsed_[i] && fingers_[i] == sdlFinger) return static_cast<int>(i);
    if (!claim) return -1;
    for (std::size_t i = 0; i < fingers_.size(); ++i) {
        if (fingerUsed_[i]) continue;
        fingerUsed_[i] = true;
        fingers_[i] = sdlFinger;
        return static_cast<int>(i);
    }
    return -1;
}

bool SdlInputBackend::HandleFinger(const SDL_Event& e) {
    const int slot = FingerSlot(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
    if (slot < 0) return false;
    // Finger coordinates are fractions of the window, y down.
    const Vector2 at = FromWindow(e.tfinger.x * static_cast<float>(width_), e.tfinger.y * static_cast<float>(height_));
    if (e.type == SDL_FINGERDOWN) {
        Input::TouchDown(slot, at);
    } else if (e.type == SDL_FINGERMOTION) {
        Input::TouchMove(slot, at);
    } else {
        Input::TouchUp(slot, at);
        fingerUsed_[static_cast<std::size_t>(slot)] = false;
    }
    return true;
}

// A record is made at a pad's first axis or button event, not when it is plugged in, so events
// from a pad that was never opened work too. The reference holds only until pads_ next grows or
// shrinks.
SdlInputBackend::Pad& SdlInputBackend::PadOf(std::int32_t id) {
    for (Pad& p : pads_)
        if (p.id == id) return p;
    pads_.push_back(Pad{});
    pads_.back().id = id;
    return pads_.back();
}

bool SdlInputBackend::HandlePad(const SDL_Event& e) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // `which` is a device index here; the other events name the instance id.
            if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) opened_.push_back(pad);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED: {
            const std::int32_t id = e.cdevice.which;
            // This is null for a pad that was never opened; its stored readings are dropped either
            // way. The handle leaves opened_ before it is closed, or the destructor would close it
            // again.
            if (SDL_GameController* pad = SDL_GameControllerFromInstanceID(id)) {
                std::erase(opened_, pad);
                SDL_GameControllerClose(pad);
            }
            std::erase_if(pads_, [id](const Pad& p) { return p.id == id; });
            // Without a new sum, a trigger held at the moment of unplugging would keep driving its
            // axis.
            UpdatePadAxes();
            return true;
        }
        case SDL_CONTROLLERAXISMOTION: {
            Pad& p = PadOf(e.caxis.which);
            switch (e.caxis.axis) {
                case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
                    p.leftTrigger = Trigger(e.caxis.value);
                    break;
                case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
                    p.rightTrigger = Trigger(e.caxis.value);
                    break;
                case SDL_CONTROLLER_AXIS_LEFTX:
                    p.stickX = Stick(e.caxis.value);
                    break;
                // The stick reads positive when pushed down.
                case SDL_CONTROLLER_AXIS_LEFTY:
                    p.stickY = -Stick(e.caxis.value);
                    break;
                default:
                    return false;
            }
            UpdatePadAxes();
            return true;
        }
        default: {
            const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
            Pad& p = PadOf(e.cbutton.which);
            if (e.cbutton.button == SDL_CONTROLLER_BUTTON_LEFTSHOULDER) {
                p.leftShoulder = down;
            } else if (e.cbutton.button == SDL_CONTROLLER_BUTTON_RIGHTSHOULDER) {
                p.rightShoulder = down;
            } else {
                return false;
            }
            UpdatePadAxes();
            return true;
        }
    }
}

// All pads add into one pair of axes, so opposite pushes on two pads cancel. The clamp comes after
// the sum: a held right shoulder with the stick at 0.5 makes 1.5 and sends 1, and holding the left
// shoulder as well brings it to 0.5.
void SdlInputBackend::UpdatePadAxes() const {
    float horizontal = 0;
    float vertical = 0;
    for (const Pad& p : pads_) {
        horizontal += (p.rightShoulder ? 1.0f : 0.0f) - (p.leftShoulder ? 1.0f : 0.0f) + p.stickX;
        vertical += p.rightTrigger - p.leftTrigger + p.stickY;
    }
    Input::SetGamepadAxis("Horizontal", std::clamp(horizontal, -1.0f, 1.0f));
    Input::SetGamepadAxis("Vertical", std::clamp(vertical, -1.0f, 1.0f));
}

// Each pad keeps its id while its readings go back to zero; otherwise the next stick movement
// would sum in a trigger whose release was never heard. Fingers lose their slots as well, so one
// still on the screen is ignored until it goes down anew.
void SdlInputBackend::ReleaseAll() {
    Input::Reset();
    for (Pad& p : pads_) {
        const std::int32_t id = p.id;
        p = Pad{};
        p.id = id;
    }
    fingerUsed_.fill(false);
}

}  // namespace engine
