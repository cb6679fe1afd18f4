/*
 * Holds the state of keyboard, mouse, touches and gamepad axes in one process-wide record. The
 * setters feed events into it and the getters read it. BeginFrame closes a frame: it copies the
 * held keys and buttons as the previous ones, clears the wheel and drops finished touches. It has
 * to run before the new frame's events are fed, or a press would be copied as already held and
 * GetKeyDown would miss it.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <array>

namespace engine {
namespace {

constexpr int kKeys = static_cast<int>(KeyCode::Count);
constexpr int kButtons = 3;
// Fingers plus the mouse.
constexpr int kTouchSlots = Input::MaxTouches + 1;

// The held arrays are the latest state and the previous ones the state at the last BeginFrame; a
// key or button went down or up this frame where the two differ.
struct State {
    std::array<bool, kKeys> held{};
    std::array<bool, kKeys> previous{};
    float padHorizontal = 0;
    float padVertical = 0;
    // Listed touches, in the order they went down.
    std::array<Touch, kTouchSlots> touches{};
    int touchTotal = 0;
    std::array<bool, kButtons> buttons{};
    std::array<bool, kButtons> previousButtons{};
    Vector2 mouse;
    // Wheel steps since the frame began (up positive).
    float scroll = 0;
};

// Made on first use, so input can be fed or read during static initialisation too.
State& S() {
    static State s;
    return s;
}

// Maps a key outside the table to 0, which callers treat as no key.
int Index(KeyCode key) {
    int i = static_cast<int>(key);
    return (i > 0 && i < kKeys) ? i : 0;
}

bool ValidButton(int button) { return button >= 0 && button < kButtons; }

// Opposite keys cancel to 0, and holding both keys of one direction still counts as 1.
float KeyAxis(KeyCode positive, KeyCode altPositive, KeyCode negative, KeyCode altNegative) {
    float v = 0;
    if (Input::GetKey(positive) || Input::GetKey(altPositive)) v += 1;
    if (Input::GetKey(negative) || Input::GetKey(altNegative)) v -= 1;
    return v;
}

// The listed touch with this id that has not ended yet.
Touch* LiveTouch(int fingerId) {
    State& s = S();
    for (int i = 0; i < s.touchTotal; ++i) {
        Touch& t = s.touches[static_cast<std::size_t>(i)];
        // Ended touches stay listed until the next BeginFrame, so a finger that lifts and lands
        // within a frame has two entries with one id. Skipping the ended one keeps later events on
        // the new touch.
        if (t.fingerId == fingerId && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) return &t;
    }
    return nullptr;
}

void Begin(int fingerId, Vector2 position) {
    if (fingerId < 0 || fingerId > Input::MouseFingerId) return;
    if (Touch* live = LiveTouch(fingerId)) {
        // A missed release: the finger is simply down again where it is now.
        live->deltaPosition = live->deltaPosition + (position - live->position);
        live->position = position;
        return;
    }
    State& s = S();
    // Entries that ended this frame still take up slots; when the list is full a new touch is
    // dropped, and its later moves find no entry and are ignored.
    if (s.touchTotal >= kTouchSlots) return;
    s.touches[static_cast<std::size_t>(s.touchTotal++)] = Touch{fingerId, position, Vector2::zero(), TouchPhase::Began};
}

void Move(int fingerId, Vector2 position) {
    Touch* t = LiveTouch(fingerId);
    if (!t) return;
    // Movement adds up over the frame: moves from 10 to 13 and then to 18 give a delta of 8.
    t->deltaPosition = t->deltaPosition + (position - t->position);
    t->position = position;
    // A touch that moves in its first frame stays Began, so readers that poll once a frame still
    // see it start.
    if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
}

void End(int fingerId, Vector2 position, TouchPhase phase) {
    Touch* t = LiveTouch(fingerId);
    if (!t) return;
    t->deltaPosition = t->deltaPosition + (position - t->position);
    t->position = position;
    t->phase = phase;
}

}  // namespace

bool Input::GetKey(KeyCode key) {
    int i = Index(key);
    return i != 0 && S().held[i];
}

bool Input::GetKeyDown(KeyCode key) {
    int i = Index(key);
    return i != 0 && S().held[i] && !S().previous[i];
}

bool Input::GetKeyUp(KeyCode key) {
    int i = Index(key);
    return i != 0 && !S().held[i] && S().previous[i];
}

// Adds keys and gamepad and then clamps: D held with the stick at 0.5 gives 1.5, returned as 1.
// Unknown names give 0.
float Input::GetAxis(std::string_view name) {
    if (name == "Horizontal")
        return std::clamp(KeyAxis(KeyCode::D, KeyCode::RightArrow, KeyCode::A, KeyCode::LeftArrow) + S().padHorizontal,
                          -1.0f, 1.0f);
    if (name == "Vertical")
        return std::clamp(KeyAxis(KeyCode::W, KeyCode::UpArrow, KeyCode::S, KeyCode::DownArrow) + S().padVertical,
                          -1.0f, 1.0f);
    return 0;
}

int Input::touchCount() { return S().touchTotal; }

Touch Input::GetTouch(int index) {
    // An index past the list gives a default touch, not a stale slot.
    if (index < 0 || index >= S().touchTotal) return Touch{};
    return S().touches[static_cast<std::size_t>(index)];
}

bool Input::GetMouseButton(int button) { return ValidButton(button) && S().buttons[button]; }

bool Input::GetMouseButtonDown(int button) {
    return ValidButton(button) && S().buttons[button] && !S().previousButtons[button];
}

bool Input::GetMouseButtonUp(int button) {
    return ValidButton(button) && !S().buttons[button] && S().previousButtons[button];
}

Vector2 Input::mousePosition() { return S().mouse; }

void Input::SetKey(KeyCode key, bool down) {
    int i = Index(key);
    if (i != 0) S().held[i] = down;
}

// The value holds across frames until it is set again or Reset runs. Names other than the two axes
// are ignored.
void Input::SetGamepadAxis(std::string_view name, float value) {
    if (name == "Horizontal") S().padHorizontal = value;
    if (name == "Vertical") S().padVertical = value;
}

// Replaces the whole list, a mouse touch included, with resting touches numbered from 0. They skip
// the Began phase.
void Input::SetTouchCount(int count) {
    State& s = S();
    s.touchTotal = std::clamp(count, 0, MaxTouches);
    for (int i = 0; i < s.touchTotal; ++i)
        s.touches[static_cast<std::size_t>(i)] = Touch{i, Vector2::zero(), Vector2::zero(), TouchPhase::Stationary};
}

// Ids from MaxTouches up are refused here, as in the other finger events.
void Input::TouchDown(int fingerId, Vector2 position) {
    if (fingerId < MaxTouches) Begin(fingerId, position);
}

void Input::TouchMove(int fingerId, Vector2 position) {
    if (fingerId < MaxTouches) Move(fingerId, position);
}

void Input::TouchUp(int fingerId, Vector2 position) {
    if (fingerId < MaxTouches) End(fingerId, position, TouchPhase::Ended);
}

void Input::TouchCancel(int fingerId) {
    if (fingerId >= MaxTouches) return;
    // A cancel brings no position, so the touch ends where it was last seen and its delta gains
    // nothing.
    if (Touch* t = LiveTouch(fingerId)) End(fingerId, t->position, TouchPhase::Canceled);
}

// The first button also acts as a finger, so code that reads touches works with a mouse. The other
// buttons change just the button state.
void Input::SetMouseButton(int button, bool down, Vector2 position) {
    if (!ValidButton(button)) return;
    S().buttons[button] = down;
    S().mouse = position;
    if (button != 0) return;
    if (down) {
        Begin(MouseFingerId, position);
    } else {
        End(MouseFingerId, position, TouchPhase::Ended);
    }
}

void Input::SetMousePosition(Vector2 position) {
    S().mouse = position;
    // Does nothing while no mouse touch is live, so hovering creates no touch.
    Move(MouseFingerId, position);
}

// Touches that ended last frame are removed and the rest are packed to the front in their old
// order. Writing in place is fine because kept never passes i.
void Input::BeginFrame() {
    State& s = S();
    s.previous = s.held;
    s.previousButtons = s.buttons;
    s.scroll = 0;
    int kept = 0;
    for (int i = 0; i < s.touchTotal; ++i) {
        Touch t = s.touches[static_cast<std::size_t>(i)];
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) continue;
        // The finger rests until a move arrives this frame, which turns the phase to Moved.
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vector2::zero();
        s.touches[static_cast<std::size_t>(kept++)] = t;
    }
    s.touchTotal = kept;
}

// Clears the previous state along with the held one, so keys down at that moment report no
// release.
void Input::Reset() { S() = State{}; }

float Input::mouseScrollDelta() { return S().scroll; }

// Several wheel events in one frame add up; BeginFrame sets the sum back to 0.
void Input::AddMouseScroll(float steps) { S().scroll += steps; }

}  // namespace engine
